/*
 * Runs the desk shift as a switch on isWork with delayed steps behind it. Update polls the keys:
 * sitDown and getUp flip isWork at once, start the fade and schedule EnterWork or ExitWork, which
 * swap the two sets of scene objects a second later and then schedule faderclose. EnterWork also
 * fixes the pay that getUp later credits. The ImmigrantManager found in Start supplies the day
 * section and the day's end; without one the code assumes section 1 and a day still open. A scene
 * that starts seated bypasses sitDown and EnterWork, so Start shows the desk and the first Update
 * fixes the pay.
 */
#include "game/immigrants/work_desk_manager.h"

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/desk/computer.h"
#include "game/desk/crosshair.h"
#include "game/desk/player_desk_controller.h"
#include "game/immigrants/immigrant_manager.h"
#include "game/immigrants/talk_panel.h"
#include "game/localization/localized_text.h"
#include "game/progress/audio_manager.h"
#include "game/progress/progress_keys.h"
#include "game/show_hide.h"
#include "game/town/player_raycast.h"

namespace game {

namespace {

// Indexed by section less one; the array's length also sets the last section salaryFor accepts, so
// adding an entry extends the range by itself.
constexpr int kSalaries[] = {18, 24, 28, 30, 32, 35};  // day sections 1 to 6

constexpr LocalizedText kStartWorkTip{.english = "Press E to start working.",
                                      .simplifiedchinese = "按E开始工作。",
                                      .russian = "Нажмите E, чтобы начать работать.",
                                      .spanish = "Pulsa E para empezar a trabajar.",
                                      .german = "Drücken Sie E, um die Arbeit zu beginnen.",
                                      .portuguese = "Pressione E para começar a trabalhar.",
                                      .french = "Appuyez sur E pour commencer à travailler.",
                                      .turkish = "Çalışmaya başlamak için E tuşuna basın."};
constexpr LocalizedText kComputerRemark{.english = "I have to turn on the computer!",
                                        .simplifiedchinese = "我必须打开电脑！",
                                        .russian = "Я должен включить компьютер!",
                                        .spanish = "¡Tengo que encender la computadora!",
                                        .german = "Ich muss den Computer einschalten!",
                                        .portuguese = "Eu tenho que ligar o computador!",
                                        .french = "Je dois allumer l'ordinateur!",
                                        .turkish = "Bilgisayarı açmam gerekiyor!"};

constexpr LocalizedText kWayToWorkTip{
    .english = "Time for work: follow the road south to the checkpoint and sit down at the desk.",
    .simplifiedchinese = "该上班了：沿着马路向南走到检查站，坐到桌前。",
    .russian = "Пора на работу: идите по дороге на юг до КПП и сядьте за стол.",
    .spanish =
        "Hora de trabajar: sigue la carretera hacia el sur hasta el control y siéntate "
        "en el escritorio.",
    .german =
        "Zeit für die Arbeit: Folgen Sie der Straße nach Süden zum Kontrollpunkt und setzen "
        "Sie sich an den Schreibtisch.",
    .portuguese =
        "Hora de trabalhar: siga a estrada para o sul até o posto de controle e sente-se "
        "à mesa.",
    .french =
        "C'est l'heure du travail : suivez la route vers le sud jusqu'au poste-frontière et "
        "asseyez-vous au bureau.",
    .turkish = "İş zamanı: yoldan güneye, kontrol noktasına yürüyün ve masaya oturun."};

void setFade(const engine::Ref<engine::Animator>& fader, bool darken) {
    if (engine::Animator* fade = fader.get()) fade->setBool("on", darken);
}

// liftFade leaves the fader's object inactive after each fade, so it has to be activated again
// here before the darkening can be seen.
void showFader(const engine::Ref<engine::Animator>& fader) {
    if (engine::Animator* fade = fader.get()) fade->gameObject().setActive(true);
    setFade(fader, true);
}

}  // namespace

// The string "CurtainClsoe" is repeated in the invoke call of EnterWork, as are the other timed
// steps' names where they are scheduled, so a changed spelling must be changed in both places.
void WorkDeskManager::describe(engine::TypeBuilder<WorkDeskManager>& t) {
    using W = WorkDeskManager;
    t.field("civilMan", &W::civilMan);
    t.field("playerMotor", &W::playerMotor);
    t.field("deskCanvas", &W::deskCanvas);
    t.field("playerDeskCamera", &W::playerDeskCamera);
    t.field("generalInfoText", &W::generalInfoText);
    t.field("tableOutline", &W::tableOutline);
    t.field("playerRay", &W::playerRay);
    t.field("crosshair", &W::crosshair);
    t.field("tableCrosshair", &W::tableCrosshair);
    t.field("crosshairNormal", &W::crosshairNormal);
    t.field("fader", &W::fader);
    t.field("curtainAnimator", &W::curtainAnimator);
    t.field("wantedExeButton", &W::wantedExeButton);
    t.field("handIcon", &W::handIcon);
    t.field("hand2Icon", &W::hand2Icon);
    t.field("isWork", &W::isWork);
    t.field("youCanExit", &W::youCanExit);
    t.field("immigrantManager", &W::immigrantManager);
    t.field("salary", &W::salary);
    t.field("timetoGoHomeTips", &W::timetoGoHomeTips);
    t.field("checkComputerClose", &W::checkComputerClose);
    t.field("computer", &W::computer);
    t.field("playerDeskController", &W::playerDeskController);
    t.field("hudNavigationCanvas", &W::hudNavigationCanvas);
    t.field("moveJoystick", &W::moveJoystick);
    t.field("goToWorkTips", &W::goToWorkTips);
    t.field("showTooltip", &W::showTooltip);
    t.field("setTipsIndex", &W::setTipsIndex);
    t.field("busIsJob", &W::busIsJob);
    t.field("openMoneyNoTab", &W::openMoneyNoTab);
    t.field("requestInterstitial", &W::requestInterstitial);
    t.method("EnterWork", &W::EnterWork);
    t.method("ExitWork", &W::ExitWork);
    t.method("faderclose", &W::faderclose);
    t.method("CurtainClsoe", &W::CurtainClsoe);
    t.method("CloseHAndIcon", &W::CloseHAndIcon);
}
ENGINE_COMPONENT(WorkDeskManager);
ENGINE_COMPONENT(Curtain);

// Section 1 gives 18 and section 6 gives 35, while 0 or 7 fails the range test and returns
// `current`, so the caller's salary stays as it was.
int WorkDeskManager::salaryFor(int section, int current) {
    const int days = static_cast<int>(std::size(kSalaries));
    return section >= 1 && section <= days ? kSalaries[section - 1] : current;
}

// The scene's `isWork` is the start mode: a scene that starts seated shows the desk side, one
// that starts walking (the game) the walking side, whatever the area files left shown. A seated
// start fixes the day's pay in the first Update, once every Start (the saved day section
// among them) has run.
void WorkDeskManager::Start() {
    // Replaces whatever the scene file bound to this field.
    immigrantManager = engine().findObjectOfType<ImmigrantManager>(true);
    setShown(civilMan, isWork);
    setShown(playerDeskCamera, isWork);
    setShown(deskCanvas, isWork);
    setShown(playerMotor, !isWork);
    setShown(generalInfoText, !isWork);
    setShown(hudNavigationCanvas, !isWork);
    setShown(moveJoystick, !isWork);
    if (isWork) {
        seatedStart_ = true;
        return;
    }
    // The curtain's animation starts drawn open; walking, it must stay so.
    if (engine::Animator* curtain = curtainAnimator.get()) curtain->setBool("open", true);
}

void WorkDeskManager::Update() {
    // The flag is cleared first, so this runs for one frame only and a later pay set by EnterWork
    // is not overwritten.
    if (seatedStart_) {
        seatedStart_ = false;
        const ImmigrantManager* queue = immigrantManager.get();
        salary = salaryFor(queue ? queue->section : 1, salary);
    }
    // Called ahead of every early return below, so the walking hint is refreshed each frame, also
    // while seated, when it must be hidden.
    showWayToWork();
    if (!isWork) {
        if (looksAtTable()) {
            const ImmigrantManager* queue = immigrantManager.get();
            if (!queue || !queue->dayEnd) {
                // Invoked on each frame the table is looked at, not just on the first; a language
                // lookup that yields no text skips the pop-up but still lets the key seat the
                // player.
                if (auto text = chooseLanguage(store(), kStartWorkTip)) showTooltip.invoke(*text);
                if (input().buttonDown("keye")) sitDown();
            } else if (input().buttonDown("keye")) {
                // Once the day has ended the key only writes to the log, and the player stays on
                // foot.
                log("Day End Error");
            }
        }
        // isWork is tested a second time because sitDown may have set it a few lines up; on that
        // frame control goes on to the seated checks instead of returning.
        if (!isWork) {
            setShown(timetoGoHomeTips, false);
            return;
        }
    }
    // The player cannot leave before the day's queue is done.
    if (!youCanExit) {
        setShown(timetoGoHomeTips, false);
        return;
    }
    setShown(timetoGoHomeTips, true);
    const Computer* pc = computer.get();
    const PlayerDeskController* desk = playerDeskController.get();
    const bool menuShown = pc && isShown(pc->UIMenu);
    const bool booting = desk && (isShown(desk->bootScreen) || isShown(desk->xpLoadingScreen));
    setShown(checkComputerClose, !menuShown && !booting);
    if (computerShowing()) return;  // the computer must be shut first
    // Reached only while seated, released by the queue and with the computer shut, so getUp itself
    // checks none of these.
    if (input().buttonDown("home")) getUp();
}

// A new game's first steps are the letter's; after the day's queue the way leads home, which is
// the night's to tell.
void WorkDeskManager::showWayToWork() {
    engine::GameObject* hint = goToWorkTips.get();
    if (!hint) return;
    const ImmigrantManager* queue = immigrantManager.get();
    const bool dayDone = queue && queue->dayEnd;
    std::optional<std::string> text = chooseLanguage(store(), kWayToWorkTip);
    // The playerMotor test keeps the hint hidden in the second after getUp, when isWork is already
    // false but ExitWork has not yet brought the walking player back. Testing `text` here also
    // guards the dereference below: a lookup without a result hides the hint.
    const bool shown =
        !isWork && isShown(playerMotor) && progress::letterSigned(store()) && !dayDone && text;
    if (shown)
        if (engine::Text* label = hint->getComponent<engine::Text>()) label->text = *text;
    hint->setActive(shown);
}

// A missing ray, or a hit without an object, counts as not looking at the table.
bool WorkDeskManager::looksAtTable() const {
    const PlayerRaycast* ray = playerRay.get();
    const engine::GameObject* target = ray ? ray->hit.object.get() : nullptr;
    return target && target->tag() == "table";
}

// The menu, the computer's camera and either of the two loading screens is enough to count as
// showing; a missing computer or desk controller simply contributes nothing.
bool WorkDeskManager::computerShowing() const {
    const Computer* pc = computer.get();
    const PlayerDeskController* desk = playerDeskController.get();
    return (pc && (isShown(pc->UIMenu) || isShown(pc->computerCamera))) ||
           (desk && (isShown(desk->bootScreen) || isShown(desk->xpLoadingScreen)));
}

void WorkDeskManager::sitDown() {
    showFader(fader);
    // Set at the key press, a second before EnterWork changes the view, so Update takes the seated
    // branch from now on and a repeated press cannot schedule EnterWork twice.
    isWork = true;
    log("开工");
    setTipsIndex.invoke(2);
    invoke("EnterWork", kSeatSeconds);
    setShown(hudNavigationCanvas, false);
    setShown(moveJoystick, false);
    AudioManager::request(&AudioManager::sitChair, 1, 0);
    if (ImmigrantManager* queue = immigrantManager.get()) queue->SitDownToForWorkFirstTime();
}

// Pressing "home" again before ExitWork runs does nothing: youCanExit is cleared here.
void WorkDeskManager::getUp() {
    showFader(fader);
    // Update treats the player as walking from here on, although the desk view stays until
    // ExitWork runs.
    isWork = false;
    invoke("ExitWork", kSeatSeconds);
    setShown(hudNavigationCanvas, true);
    setShown(moveJoystick, true);
    AudioManager::request(&AudioManager::getUpChair, 1, 0);
    youCanExit = false;
    // Credits the pay at the press, using the value fixed when the shift began; the section is not
    // read again. On day section 3 that adds 28. Only the coin sound waits, by kCoinSeconds.
    progress::addMoney(store(), salary);
    AudioManager::request(&AudioManager::winCoinSfx, 1, kCoinSeconds);
    setShown(timetoGoHomeTips, false);
    setShown(checkComputerClose, false);
}

// Runs one second after the key press, under the darkened screen, and sets the same objects that
// ExitWork sets the other way round. The two lists must be kept in step, or something from one
// side stays shown on the other.
void WorkDeskManager::EnterWork() {
    setShown(civilMan, true);
    setShown(playerMotor, false);
    setShown(playerDeskCamera, true);
    setShown(generalInfoText, false);
    setShown(deskCanvas, true);
    if (Crosshair* marker = tableCrosshair.get()) marker->setEnabled(false);
    if (engine::MeshRenderer* highlight = tableOutline.get()) highlight->outline = false;
    if (engine::Image* picture = crosshair.get()) picture->image = crosshairNormal;
    // Counted from this call, not from the key press: the fade lifts one second from now and the
    // curtain, scheduled below, closes two seconds from now.
    invoke("faderclose", kFadeSeconds);
    const ImmigrantManager* queue = immigrantManager.get();
    const int section = queue ? queue->section : 1;
    // The button is only ever shown here, never hidden, so in section 1 it keeps the state the
    // scene gave it.
    if (section > 1) setShown(wantedExeButton, true);
    // Passing the present salary as the fallback means a section past the pay list, such as 7,
    // repeats the last pay instead of dropping to 0.
    salary = salaryFor(section, salary);
    busIsJob.invoke();
    invoke("CurtainClsoe", kCurtainSeconds);
    setShown(handIcon, false);
    if (progress::adsShown(store())) requestInterstitial.invoke();
}

void WorkDeskManager::ExitWork() {
    // Held items are dropped first, while the desk view is still shown; the controller is looked
    // up on the camera's own object rather than through the playerDeskController field.
    if (const engine::GameObject* view = playerDeskCamera.get())
        if (PlayerDeskController* desk = view->getComponent<PlayerDeskController>())
            desk->DropAllItems();
    setShown(civilMan, false);
    setShown(playerMotor, true);
    setShown(playerDeskCamera, false);
    setShown(generalInfoText, true);
    setShown(deskCanvas, false);
    if (Crosshair* marker = tableCrosshair.get()) marker->setEnabled(true);
    invoke("faderclose", kFadeSeconds);
    // Undoes the closing done by CurtainClsoe, so the curtain is open whenever the player walks.
    if (engine::Animator* curtain = curtainAnimator.get()) curtain->setBool("open", true);
    setShown(hand2Icon, false);
    if (progress::adsShown(store())) requestInterstitial.invoke();
}

// Shared by both directions: EnterWork and ExitWork each schedule it, so the money display that
// ends liftFade appears after sitting down as well as after getting up.
void WorkDeskManager::faderclose() {
    setFade(fader, false);
    startRoutine(liftFade());
}

// Hides the fader's object only after the lifting has had a second to play; hiding it at once
// would cut the fade short. The money display follows 0.3 s later, which is 3.3 s after the key
// press (1 + 1 + 1 + 0.3).
engine::Routine WorkDeskManager::liftFade() {
    co_await engine::waitSeconds(kFaderHideSeconds);
    if (engine::Animator* fade = fader.get()) fade->gameObject().setActive(false);
    co_await engine::waitSeconds(kMoneyShowSeconds);
    openMoneyNoTab.invoke();
}

// The curtain closes whether or not the remark can be given: without a text in the current
// language or without a TalkPanel, the remark alone is dropped.
void WorkDeskManager::CurtainClsoe() {
    if (engine::Animator* curtain = curtainAnimator.get()) curtain->setBool("open", false);
    if (auto remark = chooseLanguage(store(), kComputerRemark))
        if (TalkPanel* panel = TalkPanel::Instance.get()) panel->Talk(*remark, kRemarkSeconds);
    setShown(handIcon, false);
}

void WorkDeskManager::CloseHAndIcon() { setShown(hand2Icon, false); }

void Curtain::CurtainSFX() { AudioManager::request(&AudioManager::curtain, 0.5f, 0); }

}  // namespace game
