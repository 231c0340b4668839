#pragma once

namespace Net {

/// Describes the message channels' and peers' types; once, at start.
void RegisterNetworkTypes();

}  // namespace Net
