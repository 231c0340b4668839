/*
 * Gives each living object a slot in one table, with the slot's index and generation as its
 * handle. Construction reuses a freed slot or appends one; destruction clears the slot and raises
 * its generation, which is what makes old handles fail in Resolve. The table has no lock.
 */
#include "engine/base/Object.h"

#include <vector>

namespace Engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so that {0, 0} is null
    std::vector<std::uint32_t> free;
    std::size_t live = 0;
};

// Never destroyed: objects may still die during static destruction at exit.
Table& ObjectTable() {
    static Table* table = new Table;
    return *table;
}

}  // namespace

Object::Object() {
    Table& table = ObjectTable();
    std::uint32_t index;
    if (table.free.empty()) {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.push_back({});
    } else {
        index = table.free.back();
        table.free.pop_back();
    }
    table.slots[index].object = this;
    m_handle = {index, table.slots[index].generation};
    ++table.live;
}

Object::~Object() {
    Table& table = ObjectTable();
    Slot& slot = table.slots[m_handle.index];
    slot.object = nullptr;
    // Generation 0 belongs to the null handle, so a counter that wraps goes on from 1.
    if (++slot.generation == 0) {
        slot.generation = 1;
    }
    table.free.push_back(m_handle.index);
    --table.live;
}

Object* Object::Resolve(Handle handle) {
    const Table& table = ObjectTable();
    if (handle.index == 0 || handle.index >= table.slots.size()) {
        return nullptr;
    }
    const Slot& slot = table.slots[handle.index];
    // After the object in slot 5, generation 3, dies, the slot's next object is {5, 4} and {5, 3}
    // gives null.
    return slot.generation == handle.generation ? slot.object : nullptr;
}

std::size_t Object::LiveCount() {
    return ObjectTable().live;
}

}  // namespace Engine
