#pragma once

namespace Oru {

/// Registers the hot update's components.
void RegisterUpdateTypes();

}  // namespace Oru
