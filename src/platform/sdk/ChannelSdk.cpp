/*
 * Hands both calls to one PortSlot, which is typed with LocalChannelSdk as the SDK to fall back
 * on.
 */
#include "platform/sdk/ChannelSdk.h"

#include "platform/PortSlot.h"
#include "platform/sdk/local/LocalChannelSdk.h"

namespace Oru {

using ChannelSlot = PortSlot<ChannelSdk, LocalChannelSdk>;

ChannelSdk& ChannelSdk::Current() {
    return ChannelSlot::Current();
}

void ChannelSdk::Use(std::shared_ptr<ChannelSdk> sdk) {
    ChannelSlot::Use(std::move(sdk));
}

}  // namespace Oru
