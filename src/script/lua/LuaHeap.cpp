#include "script/lua/LuaHeap.h"

#include <cstdlib>
#include <cstring>

namespace Script {

LuaHeap::~LuaHeap() = default;

void* LuaHeap::TakeSmall(std::size_t size) {
    std::size_t sizeClass = ClassOf(size);
    if (FreeBlock* block = m_free[sizeClass]) {
        m_free[sizeClass] = block->next;
        return block;
    }
    std::size_t bytes = (sizeClass + 1) * kGrain;
    if (static_cast<std::size_t>(m_end - m_next) < bytes) {
        m_chunks.push_back(std::make_unique<std::byte[]>(kChunkBytes));
        m_next = m_chunks.back().get();
        m_end = m_next + kChunkBytes;
    }
    void* block = m_next;
    m_next += bytes;
    return block;
}

void LuaHeap::GiveSmall(void* block, std::size_t size) {
    std::size_t sizeClass = ClassOf(size);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = m_free[sizeClass];
    m_free[sizeClass] = freed;
}

// The interpreter always tells a block's size when it hands the block back,
// so blocks carry no header. For a new block `oldSize` is a type tag instead.
void* LuaHeap::Allocate(void* heap, void* block, std::size_t oldSize, std::size_t newSize) {
    auto& self = *static_cast<LuaHeap*>(heap);
    if (!block) {
        oldSize = 0;
    }
    if (newSize == 0) {
        if (IsSmall(oldSize)) {
            self.GiveSmall(block, oldSize);
        } else {
            std::free(block);
        }
        return nullptr;
    }
    if (!IsSmall(oldSize) && !IsSmall(newSize)) {
        return std::realloc(block, newSize);  // null on failure leaves the block as it was
    }
    if (IsSmall(oldSize) && IsSmall(newSize) && ClassOf(oldSize) == ClassOf(newSize)) {
        return block;
    }
    void* moved = IsSmall(newSize) ? self.TakeSmall(newSize) : std::malloc(newSize);
    if (!moved) {
        return nullptr;
    }
    if (block) {
        std::memcpy(moved, block, oldSize < newSize ? oldSize : newSize);
        if (IsSmall(oldSize)) {
            self.GiveSmall(block, oldSize);
        } else {
            std::free(block);
        }
    }
    return moved;
}

}  // namespace Script
