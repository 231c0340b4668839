// Frames of the TCP stream from a peer, read as the receive thread reads them.
#include <cstring>

#include "FuzzSupport.h"
#include "net/channel/ChannelLink.h"
#include "net/channel/ProtocolChannel.h"

namespace {

/// A channel whose stream is the fuzzer's input.
class InputChannel : public Net::ProtocolChannel {
public:
    InputChannel(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    void ReadAll() {
        Net::ChannelLink link(-1);
        for (std::size_t before = m_size + 1; m_at < m_size && m_at != before;) {
            before = m_at;
            ReadFrame(&link);
        }
    }

protected:
    bool RecvBuffer(Net::ChannelLink*, std::uint8_t* target, int count) override {
        if (m_size - m_at < static_cast<std::size_t>(count)) {
            return false;
        }
        std::memcpy(target, m_data + m_at, static_cast<std::size_t>(count));
        m_at += static_cast<std::size_t>(count);
        return true;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputChannel channel(data, size);
    channel.ReadAll();
    return 0;
}
