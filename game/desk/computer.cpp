/*
 * Runs the desk computer's screen. While computerCamera is shown, Update gives the canvas the
 * pointer, keeps the desk's crosshair and hints away and listens for the quit button. The quit
 * button and ShutdownBTN both leave through requestLeave, which sets `shutdown` and has Shotdown
 * hand the view back to the desk after a delay. TurnOffComputer is a separate matter: it closes
 * menus and darkens the screen but leaves the cameras alone.
 */
#include "game/desk/computer.h"

#include <chrono>
#include <cstdio>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/desk/item_info.h"
#include "game/desk/tips_managers_for_desk.h"
#include "game/immigrants/immigrant_manager.h"
#include "game/progress/audio_manager.h"
#include "game/show_hide.h"

namespace game {

namespace {

// The first working day.
constexpr std::chrono::year_month_day kFirstDay{std::chrono::year{1986}, std::chrono::March,
                                                std::chrono::day{12}};

void windowClick() { AudioManager::request(&AudioManager::click, 0.7f, 0); }

void closePcTips() {
    if (TipsManagersForDesk* tips = TipsManagersForDesk::Instance.get()) tips->ClosePcTips();
}

}  // namespace

std::string Computer::dateOfSection(int section) {
    // Sections count from 1, hence the minus one. Going through sys_days lets the calendar carry
    // over month ends: section 1 gives 12.03.1986, section 20 gives 31.03.1986 and section 21
    // gives 01.04.1986.
    const std::chrono::year_month_day date{std::chrono::sys_days{kFirstDay} +
                                           std::chrono::days{section - 1}};
    // A date with a four-digit year takes 10 characters and the closing zero; snprintf cuts off
    // anything longer than the buffer.
    char text[16];
    std::snprintf(text, sizeof text, "%02u.%02u.%04d", static_cast<unsigned>(date.day()),
                  static_cast<unsigned>(date.month()), static_cast<int>(date.year()));
    return text;
}

void Computer::Start() {
    ComputerBlackRenderer();
    // A manager already assigned is kept. If none is found either, showDate leaves the label as it
    // is.
    if (!immigrantManager) immigrantManager = engine().findObjectOfType<ImmigrantManager>();
}

void Computer::Update() {
    // Done before the camera test, so the date keeps up with the section even while nobody is at
    // the computer.
    showDate();
    engine::Canvas* screen = canvas.get();
    if (!isShown(computerCamera)) {
        // Switched off here on every frame away from the computer, so the canvas takes no clicks
        // while the player is at the desk.
        if (screen) screen->receivesPointer = false;
        return;
    }
    // Repeated each frame, so a crosshair, outline or hint that other code sets while the computer
    // is in use is removed again at the next Update.
    setShown(crosshair, false);
    if (engine::MeshRenderer* highlight = outline.get()) highlight->outline = false;
    if (ItemInfo* info = itemInfo.get()) info->itemInfo.clear();
    if (engine::Text* deskInfo = itemInfoText.get()) deskInfo->text.clear();
    if (screen) screen->receivesPointer = true;
    // During the delay before Shotdown the camera is still shown and this line still runs;
    // `shutdown` makes further presses do nothing, without even a second closing sound.
    if (!shutdown && input().buttonDown("quit")) {
        AudioManager::request(&AudioManager::pcClose, 0.4f, 0);
        requestLeave();
    }
}

void Computer::showDate() {
    engine::Text* label = dateText.get();
    const ImmigrantManager* queue = immigrantManager.get();
    if (label && queue) label->text = dateOfSection(queue->section);
}

// The leave waits for the closing sound; `shutdown` keeps a second request from leaving twice.
void Computer::requestLeave() {
    shutdown = true;
    // The method is given by its name as text, so renaming Shotdown means changing this string and
    // its entry in describe as well.
    invoke("Shotdown", kLeaveDelaySeconds);
    closePcTips();
}

void Computer::Shotdown() {
    // Puts back the desk's hint for the computer, which Update kept clearing; with no language
    // chosen it becomes empty.
    if (ItemInfo* info = itemInfo.get())
        info->itemInfo = chooseLanguage(store(), kComputerOnLabel).value_or("");
    // Hiding this camera makes Update return early from now on. Otherwise the next frame would
    // clear the hint and hide the crosshair that are restored here.
    setShown(computerCamera, false);
    // The desk view is switched through its Camera component, so the object itself is not
    // deactivated or activated here.
    if (engine::GameObject* desk = deskCamera.get())
        if (engine::Camera* view = desk->getComponent<engine::Camera>()) view->setEnabled(true);
    setShown(crosshair, true);
    // Released last, once the desk is back; without it neither way out would work on the next
    // visit.
    shutdown = false;
}

void Computer::ShutdownBTN() {
    // Ignores a click while a leave is already pending, and one that arrives when the computer is
    // not in view.
    if (shutdown || !isShown(computerCamera)) return;
    AudioManager::request(&AudioManager::click, 1.0f, 0);
    AudioManager::request(&AudioManager::pcClose, 0.4f, 0);
    requestLeave();
}

// Clears `isOpen` and silences the hum, but does not call requestLeave: the player goes on looking
// at the dark screen until they leave by the quit button or ShutdownBTN.
void Computer::TurnOffComputer() {
    setShown(startMenu, false);
    setShown(textTospeechPanel, false);
    windowClick();
    isOpen = false;
    setShown(UIMenu, false);
    ComputerBlackRenderer();
    if (engine::AudioSource* hum = _audio.get()) hum->setEnabled(false);
    AudioManager::request(&AudioManager::pcShutdown, 1.0f, 0.2f);
}

void Computer::ComputerBlackRenderer() {
    if (engine::MeshRenderer* screen = computerRenderer.get()) screen->color = black;
}

void Computer::ComputerBlueRenderer() {
    if (engine::MeshRenderer* screen = computerRenderer.get()) screen->color = blue;
}

void Computer::OpenBottomMenu() {
    windowClick();
    setShown(startMenu, true);
}

// The one close method here without a click sound, so a caller that wants one has to ask for it,
// for instance through Click.
void Computer::CloseBottomMenu() { setShown(startMenu, false); }

void Computer::OpenMapPanel() {
    windowClick();
    setShown(mapPanel, true);
}

void Computer::CloseMapPanel() {
    windowClick();
    setShown(mapPanel, false);
}

void Computer::OpenAnnouncementPanel() {
    windowClick();
    setShown(announcementPanel, true);
    // Opening the window counts as having seen the news, so the icon goes now and not when the
    // window is closed.
    setShown(notificationIcon, false);
}

void Computer::CloseAnnouncementPanel() {
    windowClick();
    setShown(announcementPanel, false);
}

void Computer::OpenDetailsPanel() {
    windowClick();
    setShown(detailsPanel, true);
}

void Computer::CloseDetailsPanel() {
    windowClick();
    setShown(detailsPanel, false);
}

void Computer::OpenTextToSpeech() {
    windowClick();
    setShown(textTospeechPanel, true);
}

void Computer::CloseTextToSpeech() {
    windowClick();
    setShown(textTospeechPanel, false);
}

// This class has no method that opens the penalty panel; it only closes it.
void Computer::ClosePenaltyPanel() {
    windowClick();
    setShown(penaltyPanel, false);
}

void Computer::Click() { windowClick(); }

// Shotdown is registered along with the button actions because requestLeave calls it by name.
void Computer::describe(engine::TypeBuilder<Computer>& t) {
    t.field("computerRenderer", &Computer::computerRenderer);
    t.field("black", &Computer::black);
    t.field("blue", &Computer::blue);
    t.field("isOpen", &Computer::isOpen);
    t.field("shutdown", &Computer::shutdown);
    t.field("_audio", &Computer::_audio);
    t.field("computerCamera", &Computer::computerCamera);
    t.field("deskCamera", &Computer::deskCamera);
    t.field("crosshair", &Computer::crosshair);
    t.field("outline", &Computer::outline);
    t.field("itemInfo", &Computer::itemInfo);
    t.field("itemInfoText", &Computer::itemInfoText);
    t.field("canvas", &Computer::canvas);
    t.field("UIMenu", &Computer::UIMenu);
    t.field("startMenu", &Computer::startMenu);
    t.field("mapPanel", &Computer::mapPanel);
    t.field("announcementPanel", &Computer::announcementPanel);
    t.field("detailsPanel", &Computer::detailsPanel);
    t.field("textTospeechPanel", &Computer::textTospeechPanel);
    t.field("penaltyPanel", &Computer::penaltyPanel);
    t.field("announcement1", &Computer::announcement1);
    t.field("announcement2", &Computer::announcement2);
    t.field("announcement3", &Computer::announcement3);
    t.field("announcement4", &Computer::announcement4);
    t.field("announcement5", &Computer::announcement5);
    t.field("announcement6", &Computer::announcement6);
    t.field("notificationIcon", &Computer::notificationIcon);
    t.field("diplomatButton", &Computer::diplomatButton);
    t.field("dateText", &Computer::dateText);
    t.field("immigrantManager", &Computer::immigrantManager);
    t.method("ComputerBlackRenderer", &Computer::ComputerBlackRenderer);
    t.method("ComputerBlueRenderer", &Computer::ComputerBlueRenderer);
    t.method("Shotdown", &Computer::Shotdown);
    t.method("ShutdownBTN", &Computer::ShutdownBTN);
    t.method("TurnOffComputer", &Computer::TurnOffComputer);
    t.method("OpenBottomMenu", &Computer::OpenBottomMenu);
    t.method("CloseBottomMenu", &Computer::CloseBottomMenu);
    t.method("OpenMapPanel", &Computer::OpenMapPanel);
    t.method("CloseMapPanel", &Computer::CloseMapPanel);
    t.method("OpenAnnouncementPanel", &Computer::OpenAnnouncementPanel);
    t.method("CloseAnnouncementPanel", &Computer::CloseAnnouncementPanel);
    t.method("OpenDetailsPanel", &Computer::OpenDetailsPanel);
    t.method("CloseDetailsPanel", &Computer::CloseDetailsPanel);
    t.method("OpenTextToSpeech", &Computer::OpenTextToSpeech);
    t.method("CloseTextToSpeech", &Computer::CloseTextToSpeech);
    t.method("ClosePenaltyPanel", &Computer::ClosePenaltyPanel);
    t.method("Click", &Computer::Click);
}

ENGINE_COMPONENT(Computer);

}  // namespace game
