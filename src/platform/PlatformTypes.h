#pragma once

namespace Oru {

/// Registers the platform services' components: the hub, ads and analytics.
void RegisterPlatformTypes();

}  // namespace Oru
