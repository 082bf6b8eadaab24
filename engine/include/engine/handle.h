// Generational handles: the only way one piece of the scene refers to another.
//
// A handle is an index into a slot table plus the generation the slot had when the handle was
// made. Destroying the target bumps the slot's generation, so every handle to it reads as
// absent from then on; a reused slot never resurrects an old handle. The tables live for the
// whole process (they are never torn down), which keeps a handle safe to test even after the
// engine that made it is gone.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class GameObject;
class Behaviour;

namespace detail {

template <class T>
class SlotTable {
public:
    struct Id {
        uint32_t index = 0;
        uint32_t generation = 0;  // 0 never names a live slot
        friend bool operator==(Id, Id) = default;
    };

    Id add(T* item) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.push_back({});
        }
        Slot& s = slots_[index];
        s.item = item;
        if (s.generation == 0) s.generation = 1;
        return {index, s.generation};
    }

    void remove(Id id) {
        if (get(id) == nullptr) return;
        Slot& s = slots_[id.index];
        s.item = nullptr;
        ++s.generation;
        if (s.generation == 0) s.generation = 1;
        free_.push_back(id.index);
    }

    T* get(Id id) const {
        if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.item : nullptr;
    }

    static SlotTable& instance() {
        static SlotTable* table = new SlotTable();  // never destroyed: handles outlive engines
        return *table;
    }

private:
    struct Slot {
        T* item = nullptr;
        uint32_t generation = 0;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

using ObjectId = SlotTable<GameObject>::Id;
using ComponentId = SlotTable<Behaviour>::Id;

GameObject* resolveObject(ObjectId id);
Behaviour* resolveComponent(ComponentId id);

}  // namespace detail
}  // namespace engine
