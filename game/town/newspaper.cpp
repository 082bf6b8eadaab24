/*
 * Fills the newspaper with the headline, article and two pictures of the current section whenever
 * its object is switched on, and closes it on the quit button. Activation drives it: OnEnable
 * fills the page and schedules the tips, and Update, on closing, cancels or hides the tips,
 * switches the object off and lets the player move again.
 */
#include "game/town/newspaper.h"

#include "engine/input.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "game/immigrants/immigrant_manager.h"
#include "game/progress/audio_manager.h"
#include "game/town/first_person_controller.h"
#include "game/town/newspaper_news.h"

namespace game {

void Newspaper::describe(engine::TypeBuilder<Newspaper>& t) {
    using C = Newspaper;
    t.field("immigrationManager", &C::immigrationManager);
    t.field("header", &C::header);
    t.field("header2", &C::header2);
    t.field("image1", &C::image1);
    t.field("image2", &C::image2);
    t.field("_1headerSectionSprite", &C::_1headerSectionSprite);
    t.field("_1header2section1Sprite", &C::_1header2section1Sprite);
    t.field("_2headerSectionSprite", &C::_2headerSectionSprite);
    t.field("_2header2section1Sprite", &C::_2header2section1Sprite);
    t.field("_3headerSectionSprite", &C::_3headerSectionSprite);
    t.field("_3header2section1Sprite", &C::_3header2section1Sprite);
    t.field("_4headerSectionSprite", &C::_4headerSectionSprite);
    t.field("_4header2section1Sprite", &C::_4header2section1Sprite);
    t.field("_5headerSectionSprite", &C::_5headerSectionSprite);
    t.field("_5header2section1Sprite", &C::_5header2section1Sprite);
    t.field("_6headerSectionSprite", &C::_6headerSectionSprite);
    t.field("_6header2section1Sprite", &C::_6header2section1Sprite);
    t.field("newspaperTips", &C::newspaperTips);
    t.field("playerMotor", &C::playerMotor);
    t.method("NewspaperOpen", &C::NewspaperOpen);
    // invoke and cancelInvoke name this method by text, so the three strings must stay the same.
    t.method("newspapertipsopen", &C::newspapertipsopen);
}
ENGINE_COMPONENT(Newspaper);

void Newspaper::OnEnable() {
    NewspaperOpen();
    invoke("newspapertipsopen", kTipsSeconds);
}

// Gives the section's two sprites, header first, as pointers into this object, so they are never
// null and last as long as it does. Any number outside 1 to 5 gets the sixth pair; NewspaperOpen
// returns before asking when the section has no news.
std::array<const std::string*, 2> Newspaper::picturesOf(int section) const {
    switch (section) {
        case 1:
            return {&_1headerSectionSprite, &_1header2section1Sprite};
        case 2:
            return {&_2headerSectionSprite, &_2header2section1Sprite};
        case 3:
            return {&_3headerSectionSprite, &_3header2section1Sprite};
        case 4:
            return {&_4headerSectionSprite, &_4header2section1Sprite};
        case 5:
            return {&_5headerSectionSprite, &_5header2section1Sprite};
        default:
            return {&_6headerSectionSprite, &_6header2section1Sprite};
    }
}

void Newspaper::NewspaperOpen() {
    const ImmigrantManager* queue = immigrationManager.get();
    // Without a queue, or without news for its section, the page keeps what it showed before.
    if (!queue) return;
    const DayNews* news = newsOfDay(queue->section);
    if (!news) return;
    // Without a language the texts stay as they were; the pictures are set all the same.
    if (auto text = chooseLanguage(store(), news->headline))
        if (engine::Text* label = header.get()) label->text = *text;
    if (auto text = chooseLanguage(store(), news->article))
        if (engine::Text* label = header2.get()) label->text = *text;
    const auto pictures = picturesOf(queue->section);
    if (engine::Image* picture = image1.get()) picture->image = *pictures[0];
    if (engine::Image* picture = image2.get()) picture->image = *pictures[1];
}

void Newspaper::newspapertipsopen() {
    if (engine::GameObject* tips = newspaperTips.get()) tips->setActive(true);
}

void Newspaper::Update() {
    if (!input().buttonDown("quit")) return;
    // Closing before kTipsSeconds have passed would otherwise leave the tips due to appear after
    // the paper is gone.
    cancelInvoke("newspapertipsopen");
    AudioManager::request(&AudioManager::newspaper, 0.5f, 0);
    if (engine::GameObject* tips = newspaperTips.get()) tips->setActive(false);
    // Switching off its own object means the next activation runs OnEnable again and refills the
    // page for the section then current.
    gameObject().setActive(false);
    if (FirstPersonController* motor = playerMotor.get()) motor->stuck = false;
}

}  // namespace game
