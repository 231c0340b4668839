#pragma once

#include "net/channel/ProtocolChannel.h"

namespace Net {

/// Frames over a TCP stream: blocking reads on the receive thread, blocking
/// sends on the caller's thread (SendMessage).
class TcpChannel : public ProtocolChannel {
public:
    int Protocol() const override;
    int Way() const override;

protected:
    void OnThreadUpdate(ChannelLink* link) override { ReadFrame(link); }
    /// Reads in pieces of at most the scratch buffer's size. The peer closing
    /// closes the channel quietly; a failed read reports RecvError and closes.
    bool RecvBuffer(ChannelLink* link, std::uint8_t* target, int count) override;
};

}  // namespace Net
