#pragma once

namespace Ui {

/// Describes the widget kit, the coin-collect effect and the HUD markers.
void RegisterWidgetTypes();

}  // namespace Ui
