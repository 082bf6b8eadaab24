/*
 * Asks chooseLanguage again on every frame and writes the answer into the label, so a language
 * changed while the announcement is on screen appears at the next Update without any event.
 */
#include "game/desk/announcement_text.h"

#include "engine/ui.h"
#include "game/localization/localized_text.h"

namespace game {

void AnnouncementText::Update() {
    engine::Text* label = text.get();
    if (!label) return;
    // Designated initialisers must stand in the order in which the parameter's type declares its
    // fields, so a new language has to be added at the matching place here.
    if (auto chosen = chooseLanguage(store(), {.english = english,
                                               .simplifiedchinese = simplifiedchinese,
                                               .russian = russian,
                                               .spanish = spanish,
                                               .german = german,
                                               .portuguese = portuguese,
                                               .french = french,
                                               .turkish = turkish}))
        label->text = *chosen;
}

void AnnouncementText::describe(engine::TypeBuilder<AnnouncementText>& t) {
    t.field("text", &AnnouncementText::text);
    t.field("english", &AnnouncementText::english);
    t.field("simplifiedchinese", &AnnouncementText::simplifiedchinese);
    t.field("russian", &AnnouncementText::russian);
    t.field("spanish", &AnnouncementText::spanish);
    t.field("german", &AnnouncementText::german);
    t.field("portuguese", &AnnouncementText::portuguese);
    t.field("french", &AnnouncementText::french);
    t.field("turkish", &AnnouncementText::turkish);
}

ENGINE_COMPONENT(AnnouncementText);

}  // namespace game
