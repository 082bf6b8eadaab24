// Short labels shown while an object is pointed at: ItemInfo for objects at the desk (read by
// the desk ray), GlobalItemInfo for objects of the town (read by the world ray). An empty
// string shows nothing. Writers set the string; readers copy it into their info label.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace game {

class ItemInfo : public engine::Behaviour {
public:
    std::string itemInfo;

    static void describe(engine::TypeBuilder<ItemInfo>& t) {
        t.field("itemInfo", &ItemInfo::itemInfo);
    }
};

class GlobalItemInfo : public engine::Behaviour {
public:
    std::string itemInfo;

    static void describe(engine::TypeBuilder<GlobalItemInfo>& t) {
        t.field("itemInfo", &GlobalItemInfo::itemInfo);
    }
};

}  // namespace game
