/*
 * Runs the queue of the current day section and the penalties earned in it. Next draws a random
 * entry from the section's list, makes it activeImmigrant and clears _next, which stays false
 * until that person frees the window. Update shows the crowd, notices when the list has run empty,
 * and passes the release to the work shift once the last person is done. The day therefore moves
 * through dayStart, dayEnd, youCanExit and dayEnd2 in that order. PENALTY takes its details from
 * activeImmigrant, so it has to run before the next call replaces that reference.
 */
#include "game/immigrants/immigrant_manager.h"

#include <string>

#include "engine/engine.h"
#include "engine/ui.h"
#include "game/desk/computer.h"
#include "game/immigrants/immigrant.h"
#include "game/desk/player_desk_controller.h"
#include "game/immigrants/work_desk_manager.h"
#include "game/immigrants/reason.h"
#include "game/localization/localized_text.h"
#include "game/progress/audio_manager.h"
#include "game/progress/progress_keys.h"

namespace game {

namespace {
constexpr int kSectionCount = 7;
constexpr int kLastShownSection = 6;  // the seventh list is never shown by the crowd step
constexpr int kFine = 5;
constexpr int kMistakesBeforeFine = 3;
constexpr float kAnnouncementDelay = 1.0f;  // loudspeaker voice after the microphone click
constexpr float kPrepareLockSeconds = 3.0f;
constexpr float kRestartPapersLockSeconds = 2.0f;
constexpr int kHornFirstSecond = 15, kHornLastSecond = 19;
constexpr float kMumbleVolume = 0.2f;

// An unset or removed object is skipped, so callers can pass scene references without testing
// them.
void show(const engine::ObjectRef& object) {
    if (engine::GameObject* o = object.get()) o->setActive(true);
}
}  // namespace

void ImmigrantManager::describe(engine::TypeBuilder<ImmigrantManager>& t) {
    t.field("section1_immigrants", &ImmigrantManager::section1_immigrants);
    t.field("section2_immigrants", &ImmigrantManager::section2_immigrants);
    t.field("section3_immigrants", &ImmigrantManager::section3_immigrants);
    t.field("section4_immigrants", &ImmigrantManager::section4_immigrants);
    t.field("section5_immigrants", &ImmigrantManager::section5_immigrants);
    t.field("section6_immigrants", &ImmigrantManager::section6_immigrants);
    t.field("section7_immigrants", &ImmigrantManager::section7_immigrants);
    t.field("penalty", &ImmigrantManager::penalty);
    t.field("section", &ImmigrantManager::section);
    t.field("_next", &ImmigrantManager::_next);
    t.field("sfXDelay", &ImmigrantManager::sfXDelay);
    t.field("announcmentSource", &ImmigrantManager::announcmentSource);
    t.field("voices", &ImmigrantManager::voices);
    t.field("penaltyPanel", &ImmigrantManager::penaltyPanel);
    t.field("penaltyText", &ImmigrantManager::penaltyText);
    t.field("activeImmigrant", &ImmigrantManager::activeImmigrant);
    t.field("_delayRestartPapers", &ImmigrantManager::_delayRestartPapers);
    t.field("playerDesk", &ImmigrantManager::playerDesk);
    t.field("dayEnd", &ImmigrantManager::dayEnd);
    t.field("dayEnd2", &ImmigrantManager::dayEnd2);
    t.field("dayStart", &ImmigrantManager::dayStart);
    t.field("youCanExit", &ImmigrantManager::youCanExit);
    t.field("workDeskManager", &ImmigrantManager::workDeskManager);
    t.field("detailsText", &ImmigrantManager::detailsText);
    t.field("computer", &ImmigrantManager::computer);
    t.field("oldCount", &ImmigrantManager::oldCount);
    t.field("randCount", &ImmigrantManager::randCount);
    // The timers below start by name through invoke, so "SfxDelay", "delayRestartPapers" and
    // "HornDayEnd2" must be spelled the same here and in those calls.
    t.method("Next", &ImmigrantManager::Next);
    t.method("PENALTY", &ImmigrantManager::PENALTY);
    t.method("Talk", &ImmigrantManager::Talk);
    t.method("SitDownToForWorkFirstTime", &ImmigrantManager::SitDownToForWorkFirstTime);
    t.method("RestartPapersDocuments", &ImmigrantManager::RestartPapersDocuments);
    t.method("RestartStamp", &ImmigrantManager::RestartStamp);
    t.method("SfxDelay", &ImmigrantManager::SfxDelay);
    t.method("delayRestartPapers", &ImmigrantManager::delayRestartPapers);
    t.method("HornDayEnd2", &ImmigrantManager::HornDayEnd2);
    t.method("HornDayEnd", &ImmigrantManager::HornDayEnd);
}
ENGINE_COMPONENT(ImmigrantManager);

// Sections count from 1 and the array from 0, so section 3 is lists[2], while 0 or 8 gives
// nullptr. The array holds addresses of the members, so a caller that erases an entry changes the
// real list.
ImmigrantManager::ImmigrantList* ImmigrantManager::sectionList(int n) {
    ImmigrantList* lists[kSectionCount] = {
        &section1_immigrants, &section2_immigrants, &section3_immigrants, &section4_immigrants,
        &section5_immigrants, &section6_immigrants, &section7_immigrants};
    return n >= 1 && n <= kSectionCount ? lists[n - 1] : nullptr;
}

// The desk and the work shift sit on objects that may be hidden when the scene starts (the
// desk camera while the player walks), so hidden objects are searched too.
void ImmigrantManager::Start() {
    playerDesk = engine().findObjectOfType<PlayerDeskController>(true);
    workDeskManager = engine().findObjectOfType<WorkDeskManager>(true);
}

void ImmigrantManager::Update() {
    // Both steps come before the release tests, so a dayEnd raised in this frame is already seen
    // below.
    showWaitingCrowd();
    checkDayEnd();

    Immigrant* active = activeImmigrant.get();
    // An empty list is not enough for the release: the last person called must also have finished
    // at the window.
    if (active && dayEnd && active->end && !youCanExit) {
        youCanExit = true;
        log("You can exit true--118");
    }
    // Once the last person's object has left the scene, the reference reads as absent and nobody
    // can report end any more; that counts as finished too.
    if (!active && dayEnd && !youCanExit) youCanExit = true;

    // The hand-over to the work shift, once per stay at the desk.
    WorkDeskManager* shift = workDeskManager.get();
    // dayEnd2 limits this to one hand-over. If the shift clears its own youCanExit afterwards, it
    // is not raised again from here until SitDownToForWorkFirstTime resets dayEnd2.
    if (youCanExit && shift && !shift->youCanExit && !dayEnd2) {
        shift->youCanExit = true;
        dayEnd2 = true;
    }
}

// The whole day's crowd stands in the scene from the moment its section becomes current.
void ImmigrantManager::showWaitingCrowd() {
    // The range test must come first, because the result of sectionList is dereferenced without a
    // null check. A person already called has left the list, so this step no longer touches them.
    if (section < 1 || section > kLastShownSection) return;
    for (const engine::Ref<Immigrant>& waiting : *sectionList(section))
        if (Immigrant* immigrant = waiting.get()) immigrant->gameObject().setActive(true);
}

// The day ends as soon as its last immigrant has been called, not when that one leaves.
void ImmigrantManager::checkDayEnd() {
    const ImmigrantList* waiting = sectionList(section);
    // Requiring dayStart keeps a section whose list is empty from the outset from ending before
    // the call control has been used. Testing dayEnd makes the horn timer start once.
    if (!waiting || !dayStart || !waiting->empty() || dayEnd) return;
    dayEnd = true;
    // The upper bound of the draw is exclusive, so the added 1 makes 19 possible: the horn is due
    // after 15, 16, 17, 18 or 19 seconds.
    invoke("HornDayEnd2",
           static_cast<float>(random().range(kHornFirstSecond, kHornLastSecond + 1)));
}

void ImmigrantManager::Next() {
    // Tested before _next, because the window also becomes free after the last person and would
    // otherwise look ready for another call.
    if (dayEnd) {
        log("TOMMORROW COME");
        return;
    }
    if (_next) {
        // Set even if the list turns out to be empty, so that checkDayEnd can then close a day
        // with nobody to call.
        dayStart = true;
        log("NEXT IMMIGRANT");
        if (ImmigrantList* waiting = sectionList(section); waiting && !waiting->empty())
            callImmigrant(*waiting);
        return;
    }
    // The flag covers the click and the voice together. SfxDelay sets it again after 3 s, and the
    // voice starts 1 s into that time, so presses in between do nothing.
    if (sfXDelay) {
        sfXDelay = false;
        AudioManager::request(&AudioManager::micStart, 1, 0);
        if (const AudioManager* cues = AudioManager::Instance.get())
            startRoutine(playSound(cues->voice_PrepareYourDocuments, 1, kAnnouncementDelay));
        invoke("SfxDelay", kPrepareLockSeconds);
    }
}

// A random one of those still waiting, not the first in line.
void ImmigrantManager::callImmigrant(ImmigrantList& waiting) {
    // The list must not be empty here, which Next checks. With four people waiting the index is 0
    // to 3.
    const int index = random().range(0, static_cast<int>(waiting.size()));
    // Taken as a copy, because the erase below shifts the later entries and a reference into the
    // list would then mean somebody else.
    const engine::Ref<Immigrant> called = waiting[static_cast<size_t>(index)];
    waiting.erase(waiting.begin() + index);
    Immigrant* immigrant = called.get();
    // The entry is already out of the list but _next is still true, so the next press draws
    // another person.
    if (!immigrant) return;  // removed from the scene by someone else: nobody comes
    // Shown first, so that its set-up has run before it is sent to the window.
    immigrant->gameObject().setActive(true);
    immigrant->myEnum = ImmigrandEnum::Query;
    activeImmigrant = called;
    _next = false;
    AudioManager::request(&AudioManager::micStart, 1, 0);
    if (const AudioManager* cues = AudioManager::Instance.get())
        startRoutine(playSound(cues->voice_next, 1, kAnnouncementDelay));
}

void ImmigrantManager::Talk() {
    if (voices.empty()) return;
    // Keeps the index of the clip played last, which the loop below must avoid.
    oldCount = randCount;
    const int count = static_cast<int>(voices.size());
    // With a single clip there is nothing else to choose; redrawing would never end.
    if (count == 1) {
        randCount = 0;
    } else {
        // With three clips and a previous index of 1, a draw of 1 is thrown away and 0 or 2 is
        // kept. At least two clips are needed for the loop to finish.
        do {
            randCount = random().range(0, count);
        } while (randCount == oldCount);
    }
    AudioManager::request(voices[static_cast<size_t>(randCount)], kMumbleVolume, 0);
}

void ImmigrantManager::PENALTY() {
    AudioManager::request(random().value() > 0.5f ? &AudioManager::error1 : &AudioManager::error2,
                          1, 0);
    // If nobody is active, or the person has no Reason, the details keep their former text while
    // the mistake still counts.
    if (const Immigrant* wronged = activeImmigrant.get()) {
        const Reason* reason = wronged->gameObject().getComponent<Reason>();
        if (reason && detailsText) detailsText->text = reason->reason;
    }
    // The count goes up before the test: three mistakes leave 1, 2 and 3, and the fourth makes 4,
    // which is above 3, so the count returns to 0 and the fine is paid. The reset has to happen
    // before showPenaltyMessage, which reads 0 as "a fine was just taken".
    ++penalty;
    show(penaltyPanel);
    if (penalty > kMistakesBeforeFine) {
        penalty = 0;
        log("PENALTY!!!");
        progress::payFine(store(), kFine);
    }
    showPenaltyMessage();
}

// With no language flag set the notice keeps its previous message.
void ImmigrantManager::showPenaltyMessage() {
    std::optional<std::string> message;
    if (penalty == 0) {
        message = chooseLanguage(store(), {.english = "-5 credit penalty was cut!",
                                           .simplifiedchinese = "-5信用点被削减！",
                                           .russian = "-5 кредитный штраф был сокращен!",
                                           .spanish = "-5 multa de crédito se redujo!",
                                           .german = "-5 Kreditstrafe wurde gekürzt!",
                                           .portuguese = "-5 penalidade de crédito foi cortada!",
                                           .french = "-5 crédit crédit a été coupé!",
                                           .turkish = "-5 kredi ceza kesildi!"});
    } else {
        // Built on each call because the number stands inside the sentence; after a second mistake
        // the English text starts with "You made 2 mistakes."
        const std::string n = std::to_string(penalty);
        const std::string english =
            "You made " + n + " mistakes.The penalty will be applied after the 4th fault.";
        const std::string chinese = "你犯了 " + n + " 次错误。罚款和处罚将在第4次失误后开始";
        const std::string russian =
            " Вы допустили ошибки " + n + " Штраф будет применен после 4-го сбоя.";
        const std::string spanish =
            "Cometió errores " + n + " La penalización se aplicará después de la 4ta falta.";
        const std::string german =
            "Sie haben " + n + " - Fehler gemacht. Die Strafe wird nach dem 4. Fehler angewendet.";
        const std::string portuguese =
            "Você cometeu erros " + n + " A penalidade será aplicada após a 4ª falta.";
        const std::string french = "Vous avez commis des erreurs " + n +
                                   " La pénalité sera appliquée après la 4ème faute.";
        const std::string turkish = n + " hata yaptınız. 4. hatadan sonra ceza uygulanacak.";
        message = chooseLanguage(store(), {.english = english,
                                           .simplifiedchinese = chinese,
                                           .russian = russian,
                                           .spanish = spanish,
                                           .german = german,
                                           .portuguese = portuguese,
                                           .french = french,
                                           .turkish = turkish});
    }
    if (message && penaltyText) penaltyText->text = *message;
}

void ImmigrantManager::RestartPapersDocuments() {
    // The click is requested before the conditions are tested, so a refused press is heard as
    // well.
    AudioManager::request(&AudioManager::click, 0.3f, 0);
    Immigrant* immigrant = activeImmigrant.get();
    const PlayerDeskController* desk = playerDesk.get();
    // Either held object blocks the restart, so papers are not laid out again while one may still
    // be in the player's hands. Without a desk controller the hands count as empty.
    const bool handsEmpty = !desk || (!desk->movingObj && !desk->movingObj2);
    if (!immigrant || !immigrant->dropedDocuments || _delayRestartPapers || !handsEmpty) return;
    // Locks further presses until delayRestartPapers runs 2 s later, so quick repeats do not lay
    // the papers out several times.
    _delayRestartPapers = true;
    immigrant->SpawnPapers();
    invoke("delayRestartPapers", kRestartPapersLockSeconds);
}

void ImmigrantManager::RestartStamp() {
    if (PlayerDeskController* desk = playerDesk.get()) {
        // Held items are dropped before the stamps are put back, so that a stamp in the hand is
        // not moved while still held.
        desk->DropAllItems();
        desk->RestartStamp();
    }
}

// Announcements accumulate: on day 4 the announcements 1 to 4 are available.
void ImmigrantManager::SitDownToForWorkFirstTime() {
    // Both flags are cleared ahead of the early returns, so a missing computer does not carry the
    // last stay's release into this one. dayEnd is left as it is.
    youCanExit = false;
    dayEnd2 = false;
    if (section <= 0) return;
    const Computer* pc = computer.get();
    if (!pc) return;
    show(pc->announcement1);
    show(pc->notificationIcon);
    show(pc->diplomatButton);
    // The array starts with announcement2, hence the index k - 2. In section 3 the loop shows
    // announcements 2 and 3 and stops at k = 4; section 7 shows all of them.
    const engine::ObjectRef* later[] = {&pc->announcement2, &pc->announcement3, &pc->announcement4,
                                        &pc->announcement5, &pc->announcement6};
    for (int k = 2; k <= 6; ++k) {
        if (section < k) break;
        show(*later[k - 2]);
        show(pc->notificationIcon);
    }
}

void ImmigrantManager::PlaySound(engine::AudioClip clip, float volume, float delay) {
    startRoutine(playSound(std::move(clip), volume, delay));
}

// The clip is taken by value because the routine goes on after its caller has returned. The
// loudspeaker is looked up after the wait, since it may have left the scene by then.
engine::Routine ImmigrantManager::playSound(engine::AudioClip clip, float volume, float delay) {
    co_await engine::waitSeconds(delay);
    if (engine::AudioSource* loudspeaker = announcmentSource.get())
        loudspeaker->playOneShot(clip, volume);
}

void ImmigrantManager::hornIfAtDesk() {
    // isWork is read when the timer fires, not when the day ended, so a player who has stopped
    // working in the meantime gets no horn.
    const WorkDeskManager* shift = workDeskManager.get();
    if (shift && shift->isWork) AudioManager::request(&AudioManager::horn, 0.15f, 2);
}

}  // namespace game
