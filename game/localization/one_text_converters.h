// One fixed text in eight languages, written into one target when its object starts.
//
// Each converter carries the eight texts as scene data (`english` ... `turkish`, with the
// Portuguese one spelt `poruguese`) and writes the one the language flags choose into its
// target `str`; with no flag set the target keeps what it had. They differ only in the target:
//   OneTextConverter              a town object's GlobalItemInfo.itemInfo
//   OneTextConverterItemInfo      a desk object's ItemInfo.itemInfo
//   OneTextConverterItemInfoAuto  the ItemInfo on the converter's own object, found at start
//   OneTextConverterText          a text label
//   OneTextConverterButton        a button's caption (the desk computer's desktop)
#pragma once

#include <optional>
#include <string>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/type_registry.h"
#include "engine/ui.h"
#include "game/desk/item_info.h"
#include "game/localization/localized_text.h"

namespace game {

template <class Target, std::string Target::*Member, bool OwnObject = false>
class OneTextConverterFor : public engine::Behaviour {
public:
    std::string english, simplifiedchinese, russian, spanish, german, poruguese, french, turkish;
    engine::Ref<Target> str;

    static void describe(engine::TypeBuilder<OneTextConverterFor>& t) {
        t.field("english", &OneTextConverterFor::english);
        t.field("simplifiedchinese", &OneTextConverterFor::simplifiedchinese);
        t.field("russian", &OneTextConverterFor::russian);
        t.field("spanish", &OneTextConverterFor::spanish);
        t.field("german", &OneTextConverterFor::german);
        t.field("poruguese", &OneTextConverterFor::poruguese);
        t.field("french", &OneTextConverterFor::french);
        t.field("turkish", &OneTextConverterFor::turkish);
        t.field("str", &OneTextConverterFor::str);
    }

protected:
    void Start() override {
        if constexpr (OwnObject) str = getComponent<Target>();
        Target* target = str.get();
        if (!target) return;
        const std::optional<std::string> text = chooseLanguage(
            store(),
            {english, simplifiedchinese, russian, spanish, german, poruguese, french, turkish});
        if (text) target->*Member = *text;
    }
};

using OneTextConverter = OneTextConverterFor<GlobalItemInfo, &GlobalItemInfo::itemInfo>;
using OneTextConverterItemInfo = OneTextConverterFor<ItemInfo, &ItemInfo::itemInfo>;
using OneTextConverterItemInfoAuto = OneTextConverterFor<ItemInfo, &ItemInfo::itemInfo, true>;
using OneTextConverterText = OneTextConverterFor<engine::Text, &engine::Text::text>;
using OneTextConverterButton = OneTextConverterFor<engine::Button, &engine::Button::label>;

}  // namespace game
