// The working day at the border window. Holds the immigrants of the seven day sections, calls
// a random waiting one of the current section to the window on the desk's call control, keeps
// the one being served, counts the player's wrong decisions and fines every fourth, plays the
// loudspeaker announcements and the mumbling, and tells the work shift when the day's queue is
// finished.
//
// It does not judge decisions: each Immigrant does that when it walks off and calls PENALTY.
// Every list, immigrant and referenced object belongs to the scene; the manager only removes
// entries from its lists and never destroys an immigrant.
#pragma once

#include <vector>

#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/routine.h"
#include "engine/type_registry.h"

namespace engine {
class Text;
}

namespace game {

class Immigrant;
class PlayerDeskController;
class WorkDeskManager;
class Computer;

class ImmigrantManager : public engine::Behaviour {
public:
    using ImmigrantList = std::vector<engine::Ref<Immigrant>>;

    // The immigrants of day sections 1 to 7; an entry leaves its list when called.
    ImmigrantList section1_immigrants, section2_immigrants, section3_immigrants,
        section4_immigrants, section5_immigrants, section6_immigrants, section7_immigrants;
    int penalty = 0;       // wrong decisions since the last fine, 0 to 3; not persisted
    int section = 1;       // the current day section, 1 to 7
    bool _next = true;     // the window is free: the next immigrant may be called
    bool sfXDelay = true;  // the "prepare your documents" announcement may play
    engine::Ref<engine::AudioSource> announcmentSource;  // the loudspeaker
    std::vector<engine::AudioClip> voices;               // mumbling clips, at least two
    engine::ObjectRef penaltyPanel;                      // the penalty notice
    engine::Ref<engine::Text> penaltyText;               // the notice's message
    // The immigrant called last; stays set after it has left (and then reads as absent).
    engine::Ref<Immigrant> activeImmigrant;
    bool _delayRestartPapers = false;              // 2 s lock on laying the papers out again
    engine::Ref<PlayerDeskController> playerDesk;  // found when the scene starts
    bool dayEnd = false;                           // nobody of today's section is left to call
    bool dayEnd2 = false;     // the work shift has been told, for this stay at the desk
    bool dayStart = false;    // someone has been called since the scene started; never cleared
    bool youCanExit = false;  // today's queue is finished and its last immigrant dealt with
    engine::Ref<WorkDeskManager> workDeskManager;  // found when the scene starts
    engine::Ref<engine::Text> detailsText;         // the notice's details: the reason text
    engine::Ref<Computer> computer;                // shows the day's announcements
    int oldCount = 0;                              // index of the previous mumbling clip
    int randCount = 0;                             // index of the current mumbling clip

    static void describe(engine::TypeBuilder<ImmigrantManager>& t);

    // The desk's call control: calls the next immigrant, or asks the one at the window to
    // prepare the documents (at most once every 3 s), or, after the last call, only logs.
    void Next();
    // A wrong decision: error sound, the notice with the immigrant's reason, a fine of 5 from
    // "money" (never below 0) on every fourth.
    void PENALTY();
    // One mumbling clip for a spoken line, never the same clip twice in a row.
    void Talk();
    // The player sits down at the desk: clears the day's release and shows the announcements
    // of every section reached so far.
    void SitDownToForWorkFirstTime();
    // Desk controls: lay the active immigrant's papers out again; put the stamps back.
    void RestartPapersDocuments();
    void RestartStamp();
    // Plays `clip` once on the loudspeaker at `volume` after `delay` seconds of scaled time.
    void PlaySound(engine::AudioClip clip, float volume = 1, float delay = 0);
    engine::Routine playSound(engine::AudioClip clip, float volume, float delay);
    // Timed steps.
    void SfxDelay() { sfXDelay = true; }
    void delayRestartPapers() { _delayRestartPapers = false; }
    void HornDayEnd2() { hornIfAtDesk(); }
    void HornDayEnd() { hornIfAtDesk(); }

    // Section `n`'s list (1 to 7), or nullptr for any other number.
    ImmigrantList* sectionList(int n);

protected:
    void Start() override;
    void Update() override;

private:
    void showWaitingCrowd();
    void checkDayEnd();
    void callImmigrant(ImmigrantList& waiting);
    void showPenaltyMessage();
    void hornIfAtDesk();
};

}  // namespace game
