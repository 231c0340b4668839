#pragma once

namespace Oru {

/// Registers the platform services: the hub, ads, analytics, haptics and the publisher bridge.
void RegisterPlatformTypes();

}  // namespace Oru
