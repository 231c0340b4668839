/*
 * Enters the shop's records and components in the engine's type registry, each under a string
 * equal to its C++ class name.
 */
#include "level/shop/ShopTypes.h"

#include "engine/reflect/TypeBuilder.h"
#include "level/shop/Decorationl.h"
#include "level/shop/LoginCtl.h"

namespace Oru {

void RegisterShopTypes() {
    Engine::Types::Register<DecorationlData>("DecorationlData");
    Engine::Types::Register<DecorationlLevel>("DecorationlLevel");
    Engine::Types::Register<Decorationl>("Decorationl");
    Engine::Types::Register<LoginCtl>("LoginCtl");
}

}  // namespace Oru
