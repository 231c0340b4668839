#pragma once

namespace Net {

/// Describes the network types scripts use and provides the message and
/// protocol adaptors to the script host.
void RegisterNetTypes();

}  // namespace Net
