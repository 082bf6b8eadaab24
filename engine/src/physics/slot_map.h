// Storage behind generational handles: objects live in numbered slots, and each slot counts how
// many objects it has held so that a handle to a destroyed object is recognised as stale.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics_types.h"

namespace engine::physics {

template <class T, class Handle>
class SlotMap {
public:
    // Objects are kept behind unique_ptr so their addresses stay fixed; Bullet objects point
    // back at them.
    Handle insert(std::unique_ptr<T> value) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.push_back({});
        }
        slots_[index].value = std::move(value);
        return Handle{index, slots_[index].generation};
    }

    T* find(Handle handle) const {
        if (!handle || handle.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[handle.index];
        return slot.generation == handle.generation ? slot.value.get() : nullptr;
    }

    // Takes the object out and makes every handle to it stale.
    std::unique_ptr<T> remove(Handle handle) {
        if (!find(handle)) return nullptr;
        Slot& slot = slots_[handle.index];
        std::unique_ptr<T> value = std::move(slot.value);
        slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
        free_.push_back(handle.index);
        return value;
    }

    // Visits the live objects in slot order, which keeps iteration deterministic.
    template <class F>
    void forEach(F&& visit) const {
        for (const Slot& slot : slots_)
            if (slot.value) visit(*slot.value);
    }

private:
    struct Slot {
        std::unique_ptr<T> value;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

}  // namespace engine::physics
