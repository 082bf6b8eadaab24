// The desk computer: a small simulated operating system on the monitor of the inspection desk.
//
// The desk controller switches it on (18 s boot screen, 6 s loading screen, then the desktop)
// and opens its close-up view; this component owns the rest: the screen's look, the close-up
// view's duties each frame, leaving the view ("quit" or the on-screen exit button, 0.5 s after
// the request), switching the computer off, and the buttons of the desktop's windows (start
// menu, announcements, map, details, text-to-speech, penalty notice). The queue shows the
// day's announcements and opens the penalty window; the desktop shows the working day's date.
//
// The desktop is a world-space canvas on the monitor, drawn whenever UIMenu is shown so that
// it can be read from the desk; it takes the pointer only in the close-up view.
//
// Every referenced object and component belongs to the scene; a missing one is skipped.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/color.h"
#include "engine/type_registry.h"
#include "game/localization/localized_text.h"

namespace engine {
class AudioSource;
class Canvas;
class MeshRenderer;
class Text;
}  // namespace engine

namespace game {

// The desk's label for the computer once it runs (the desk controller shows it while the ray
// rests on the monitor; leaving the close-up puts it back), in every language.
inline constexpr LocalizedText kComputerOnLabel{.english = "OS",
                                                .simplifiedchinese = "操作系统",
                                                .russian = "OS",
                                                .spanish = "OS",
                                                .german = "OS",
                                                .portuguese = "OS",
                                                .french = "OS",
                                                .turkish = "OS"};

class ImmigrantManager;
class ItemInfo;

class Computer : public engine::Behaviour {
public:
    // Leaving the close-up view waits this long after the request (the closing sound).
    static constexpr float kLeaveDelaySeconds = 0.5f;

    engine::Ref<engine::MeshRenderer> computerRenderer;  // the monitor's screen surface
    engine::Color black = engine::Color::black();        // the screen when off
    engine::Color blue{0.11f, 0.30f, 0.55f, 1};          // the screen when on
    bool isOpen = false;  // switched on; set by the desk at the start of the boot
    engine::Ref<engine::AudioSource> _audio;    // the running hum; enabled while on
    engine::ObjectRef computerCamera;           // the close-up view
    engine::ObjectRef deskCamera;               // the desk view; its camera is enabled on leaving
    engine::ObjectRef crosshair;                // the desk's pointer; hidden in the close-up view
    engine::Ref<engine::MeshRenderer> outline;  // the computer's highlight; off in the close-up
    engine::Ref<ItemInfo> itemInfo;             // the computer's info label
    engine::Ref<engine::Text> itemInfoText;     // the desk's info label; empty in the close-up
    // The desktop's canvas: it takes the pointer only while the close-up view is shown.
    engine::Ref<engine::Canvas> canvas;
    engine::ObjectRef UIMenu;     // the desktop (the desk's computerUIscreen)
    engine::ObjectRef startMenu;  // opened from the bottom bar
    engine::ObjectRef mapPanel, announcementPanel, detailsPanel, textTospeechPanel, penaltyPanel;
    // The announcements in the announcement window; the queue shows those of the days reached.
    engine::ObjectRef announcement1, announcement2, announcement3, announcement4, announcement5,
        announcement6;
    engine::ObjectRef notificationIcon;  // the new-announcement mark on the desktop
    engine::ObjectRef diplomatButton;    // shown from the first day section on
    // The desktop's date label and the queue whose day section it shows; the queue is looked
    // up in the scene when not set.
    engine::Ref<engine::Text> dateText;
    engine::Ref<ImmigrantManager> immigrantManager;

    void ComputerBlackRenderer();
    void ComputerBlueRenderer();
    // Leaves the close-up view; the computer stays on.
    void Shotdown();
    // The desktop's exit button: leaves the close-up view, only while it is shown.
    void ShutdownBTN();
    // The power button: the desktop goes, the screen turns black, the hum stops. The close-up
    // view stays open.
    void TurnOffComputer();
    void OpenBottomMenu();
    void CloseBottomMenu();
    void OpenMapPanel();
    void CloseMapPanel();
    void OpenAnnouncementPanel();
    void CloseAnnouncementPanel();
    void OpenDetailsPanel();
    void CloseDetailsPanel();
    void OpenTextToSpeech();
    void CloseTextToSpeech();
    void ClosePenaltyPanel();
    void Click();

    // Whether a request to leave the close-up view is waiting its 0.5 s.
    bool shuttingDown() const { return shutdown; }

    // The date of working day `section` (1 is 12.03.1986), written DD.MM.YYYY.
    static std::string dateOfSection(int section);

    static void describe(engine::TypeBuilder<Computer>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void requestLeave();
    void showDate();

    bool shutdown = false;
};

}  // namespace game
