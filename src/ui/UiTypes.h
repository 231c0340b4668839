#pragma once

namespace Ui {

/// Describes the presentation kit's types: input relays, sound, cameras,
/// views, screen fitting and the widget kit.
void RegisterUiTypes();

}  // namespace Ui
