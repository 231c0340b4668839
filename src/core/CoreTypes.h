#pragma once

namespace Oru {

/// Describes the framework core's components and records.
void RegisterCoreTypes();

}  // namespace Oru
