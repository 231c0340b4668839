#pragma once

namespace Oru {

/// Registers the book level's components and records: steps, the level
/// service, the director and the result presentation.
void RegisterLevelTypes();

}  // namespace Oru
