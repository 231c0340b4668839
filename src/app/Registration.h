#pragma once

namespace Folio {

/// Describes every type of the engine and the game, once per process.
void RegisterAllTypes();

}  // namespace Folio
