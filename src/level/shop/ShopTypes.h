#pragma once

namespace Oru {

/// Registers the shop's components and records: the customer visits and the decorations.
void RegisterShopTypes();

}  // namespace Oru
