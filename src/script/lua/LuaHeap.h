#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace Script {

/// The memory of one interpreter. Small blocks (tables, their slots, strings,
/// closures) come from size classes carved out of large chunks, so that what
/// scripts make together lies together: a tick that walks thousands of script
/// objects then reads memory in order instead of wherever the host's own
/// allocations left room. Freed blocks go back to their class, and the chunks
/// to the system when the heap goes. Larger blocks use the system allocator.
/// One thread at a time, like the interpreter.
class LuaHeap {
public:
    LuaHeap() = default;
    ~LuaHeap();
    LuaHeap(const LuaHeap&) = delete;
    LuaHeap& operator=(const LuaHeap&) = delete;

    /// The interpreter's allocation function; `heap` is the LuaHeap.
    static void* Allocate(void* heap, void* block, std::size_t oldSize, std::size_t newSize);

private:
    static constexpr std::size_t kGrain = 16;
    static constexpr std::size_t kLargestSmall = 256;
    static constexpr std::size_t kChunkBytes = 64 * 1024;

    static bool IsSmall(std::size_t size) { return size > 0 && size <= kLargestSmall; }
    static std::size_t ClassOf(std::size_t size) { return (size - 1) / kGrain; }
    void* TakeSmall(std::size_t size);
    void GiveSmall(void* block, std::size_t size);

    struct FreeBlock {
        FreeBlock* next;
    };
    std::array<FreeBlock*, kLargestSmall / kGrain> m_free{};
    std::vector<std::unique_ptr<std::byte[]>> m_chunks;
    std::byte* m_next = nullptr;
    std::byte* m_end = nullptr;
};

}  // namespace Script
