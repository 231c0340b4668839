#pragma once

namespace Ui {

/// Registers the presentation kit's components.
void RegisterUiTypes();

}  // namespace Ui
