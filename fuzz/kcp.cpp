// KCP segments from a peer, after a message of our own is on its way.
#include "net/kcp/Kcp.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint32_t now = 0;
    Net::Kcp kcp(
        0x11223344, [](const std::uint8_t*, int) {}, [&now] { return now; });
    kcp.SetNoDelay(true, 10, 2, true);
    const std::uint8_t hello[] = {1, 2, 3, 4, 5};
    kcp.Send(hello, sizeof hello);
    kcp.Update(now);
    // The input in pieces of up to 255 bytes, the first byte of each its length.
    for (std::size_t at = 0; at < size;) {
        const std::size_t piece = std::min<std::size_t>(data[at], size - at - 1);
        kcp.Input(data + at + 1, static_cast<int>(piece), true, at % 2 == 0);
        at += piece + 1;
        now += 17;
        kcp.Update(now);
        std::uint8_t buffer[4096];
        while (kcp.PeekSize() > 0 && kcp.Receive(buffer, sizeof buffer) > 0) {
        }
    }
    return 0;
}
