#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace Net {

/// One connection of a channel: its socket and what the threads serving it
/// share. The channel, its connect thread and its receive thread each hold
/// the link; `Close` shuts the socket down and lets go, and the descriptor is
/// closed only when the last holder lets go, so a thread still blocked on it
/// never reads a descriptor that was closed and reused.
class ChannelLink {
public:
    static constexpr int kScratchSize = 1024;

    /// Takes ownership of `descriptor` (-1 for none).
    explicit ChannelLink(int descriptor) : m_descriptor(descriptor) {}
    virtual ~ChannelLink();
    ChannelLink(const ChannelLink&) = delete;
    ChannelLink& operator=(const ChannelLink&) = delete;

    int Descriptor() const { return m_descriptor; }
    bool IsConnected() const { return m_connected.load(std::memory_order_acquire); }
    void SetConnected(bool connected) { m_connected.store(connected, std::memory_order_release); }
    /// Set while the receive thread may deliver; cleared by Close.
    bool IsReceiving() const { return m_receiving.load(std::memory_order_acquire); }
    void SetReceiving(bool receiving) { m_receiving.store(receiving, std::memory_order_release); }
    bool IsClosed() const { return m_closed.load(std::memory_order_acquire); }
    /// Ends traffic both ways and wakes any thread blocked on the socket; the
    /// descriptor itself stays open until the link dies.
    void Shutdown();

    /// The receive thread's read buffer and frame header; no other thread touches them.
    std::array<std::uint8_t, kScratchSize> scratch{};
    std::array<std::uint8_t, 4> header{};

private:
    int m_descriptor;
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_receiving{false};
    std::atomic<bool> m_closed{false};
};

}  // namespace Net
