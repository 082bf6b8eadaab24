#include "game/immigrants/dialog.h"

#include <array>

#include "engine/animator.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "game/immigrants/immigrant_manager.h"
#include "game/immigrants/markers.h"
#include "game/progress/audio_manager.h"

namespace game {

namespace {

// What the display appends to every line: the stored lines open a colour tag, this closes it.
constexpr const char* kCloseColour = "</color>";

constexpr float kFirstLineDelay = 0.5f;
constexpr float kSilenceAfterLastLine = 1.5f;
constexpr float kSlideOutSeconds = 0.5f;
constexpr int kFatMansLine = 6;

// How long line k stays the newest one before the next line comes.
float pauseAfterLine(int k) {
    if (k == 1) return 1.5f;
    if (k == Dialog::kLineCount) return 1.0f;
    return 2.0f;
}

void setLabel(engine::GameObject& object, const std::string& text) {
    if (auto* label = object.getComponentInChildren<engine::Text>(true)) label->text = text;
}

}  // namespace

std::string& Dialog::line(int k) {
    static constexpr std::array<std::string Dialog::*, kLineCount> kLines = {
        &Dialog::_text1, &Dialog::_text2, &Dialog::_text3, &Dialog::_text4,
        &Dialog::_text5, &Dialog::_text6, &Dialog::_text7, &Dialog::_text8};
    return this->*kLines.at(k - 1);
}

engine::ObjectRef& Dialog::lineObject(int k) {
    static constexpr std::array<engine::ObjectRef Dialog::*, kLineCount> kObjects = {
        &Dialog::text1, &Dialog::text2, &Dialog::text3, &Dialog::text4,
        &Dialog::text5, &Dialog::text6, &Dialog::text7, &Dialog::text8};
    return this->*kObjects.at(k - 1);
}

engine::ObjectRef& Dialog::slot(int index) {
    static constexpr std::array<engine::ObjectRef Dialog::*, kSlotCount> kSlots = {
        &Dialog::UIText1, &Dialog::UIText2, &Dialog::UIText3};
    return this->*kSlots.at(index - 1);
}

void Dialog::DialogStart() { startRoutine(dialog()); }

void Dialog::CleanDialog() {
    for (int k = 1; k <= kLineCount; ++k) {
        if (engine::GameObject* object = lineObject(k).get()) object->setActive(false);
        line(k).clear();
    }
}

engine::Routine Dialog::dialog() {
    co_await engine::waitSeconds(kFirstLineDelay);
    for (int k = 1; k <= kLineCount; ++k) {
        if (line(k).empty()) {
            co_await engine::waitSeconds(kSilenceAfterLastLine);
            break;
        }
        showLine(k);
        // From the third line on, the slot that will take the next line is the one holding
        // the oldest subtitle still on screen.
        if (k >= 3) sendBack(slotOfLine(k + 1));
        if (ImmigrantManager* manager = immigrantManager.get()) manager->Talk();
        if (k == kFatMansLine) dropFatMansMoney();
        co_await engine::waitSeconds(pauseAfterLine(k));
    }
    for (int s = 1; s <= kSlotCount; ++s) sendBack(s);
    co_await engine::waitSeconds(kSlideOutSeconds);
    for (int s = 1; s <= kSlotCount; ++s)
        if (engine::GameObject* object = slot(s).get()) object->setActive(false);
}

void Dialog::showLine(int k) {
    const std::string shown = line(k) + kCloseColour;
    if (engine::GameObject* object = lineObject(k).get()) {
        object->setActive(true);
        setLabel(*object, shown);
    }
    if (engine::GameObject* subtitle = slot(slotOfLine(k)).get()) {
        // A reused slot is hidden first so that showing it plays its entry animation again.
        if (k > kSlotCount) subtitle->setActive(false);
        subtitle->setActive(true);
        // A slide-out asked of the slot while it was off screen or already leaving must not
        // carry over to the new line: an animator keeps its triggers while hidden.
        if (auto* animator = subtitle->getComponent<engine::Animator>())
            animator->resetTrigger("back");
        setLabel(*subtitle, shown);
    }
}

void Dialog::sendBack(int slotIndex) {
    engine::GameObject* subtitle = slot(slotIndex).get();
    if (!subtitle) return;
    if (auto* animator = subtitle->getComponent<engine::Animator>()) animator->setTrigger("back");
}

void Dialog::dropFatMansMoney() {
    auto* fatMan = getComponent<FatMan>();
    if (!fatMan) return;
    if (engine::GameObject* money = fatMan->money.get()) money->setActive(true);
    AudioManager::request(&AudioManager::drop, 0.5f, 0.5f);
}

void Dialog::describe(engine::TypeBuilder<Dialog>& t) {
    t.field("text1", &Dialog::text1);
    t.field("text2", &Dialog::text2);
    t.field("text3", &Dialog::text3);
    t.field("text4", &Dialog::text4);
    t.field("text5", &Dialog::text5);
    t.field("text6", &Dialog::text6);
    t.field("text7", &Dialog::text7);
    t.field("text8", &Dialog::text8);
    t.field("_text1", &Dialog::_text1);
    t.field("_text2", &Dialog::_text2);
    t.field("_text3", &Dialog::_text3);
    t.field("_text4", &Dialog::_text4);
    t.field("_text5", &Dialog::_text5);
    t.field("_text6", &Dialog::_text6);
    t.field("_text7", &Dialog::_text7);
    t.field("_text8", &Dialog::_text8);
    t.field("UIText1", &Dialog::UIText1);
    t.field("UIText2", &Dialog::UIText2);
    t.field("UIText3", &Dialog::UIText3);
    t.field("immigrantManager", &Dialog::immigrantManager);
    t.method("DialogStart", &Dialog::DialogStart);
    t.method("CleanDialog", &Dialog::CleanDialog);
}

ENGINE_COMPONENT(Dialog);

}  // namespace game
