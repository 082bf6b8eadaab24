// A player that plays a whole game by itself, from the menu's New Game to an ending.
//
// It sees the game as a person does, through what the scene shows (the labels on the papers,
// the state of the window, the store's money), and acts as a person does, through the Pilot:
// it turns the view with the look axes until the desk ray rests on what it wants, presses the
// on-screen buttons by name and taps menu buttons with the pointer. It never writes a field
// and never calls a component's method, so every path it takes is one a player can take.
//
// One Autoplayer plays one game on an engine it is given (the engine outlives it); the engine
// should start with an empty store, and the Menu scene loaded or loadable.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "autoplay/pilot.h"
#include "autoplay/policy.h"
#include "engine/ref.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine
namespace game {
class GamblingHeadsOrTails;
}  // namespace game

namespace autoplay {

// How long a random game plays unless told otherwise, in seconds of game time: long enough
// for a day or two of random play, short enough for many games in a soak run.
inline constexpr double kRandomGameSeconds = 900;

struct GameSettings {
    PolicyKind policy = PolicyKind::Careful;
    uint32_t seed = 1;
    // Real seconds per frame. The game's logic runs at its own fixed physics step whatever the
    // frame time; a coarser frame only means fewer looks at the screen per second.
    float frameTime = 1.0f / 30.0f;
    // The game gives up (and fails) after this much game time: a game that has not ended by
    // then has hung. Six days take well under an hour of game time.
    double maxGameSeconds = 3 * 3600;
    bool skipMedicine = false;  // careful: pay food and heat only
};

struct DaySummary {
    int day = 0;             // the day section the day was played in
    int moneyAfterWork = 0;  // once the day's pay is in, on leaving the desk
    int salary = 0;          // of that shift
    int deskPay = 0;         // the other money of the shift: visitors' bonuses less fines
    int money = 0;           // after the night (or when the game ended)
    int mistakes = 0;        // wrong decisions so far this game
    int fines = 0;           // fines paid so far this game
    std::string family;
};

struct GameResult {
    Ending ending = Ending::None;
    bool passed = false;  // the expected ending reached (random: no failure at all)
    std::string failure;  // why it did not pass; empty when it did
    int day = 0;          // the day section when the game ended or failed
    std::vector<DaySummary> days;
    double gameSeconds = 0;  // game time played
    uint64_t frames = 0;
};

class Autoplayer {
public:
    // `out` receives the one-line day summaries and the closing line; it outlives the player.
    Autoplayer(engine::Engine& engine, GameSettings settings, std::ostream& out);

    // Plays to the end (an ending, a failure or the time limit) and reports.
    GameResult play();

    // One frame: decide, feed the input, step the engine. False once the game is over.
    bool frame();

    // Plans a walk of the walking player (a test drives it on a level of its own; the game
    // plans its own walks).
    void planWalk(engine::Vec3 goal, float within = 0.6f) {
        walkTo("the test's goal", goal, within);
    }
    const GameResult& result() const { return result_; }

private:
    // A step of the current plan: `tick` runs once per frame before the engine steps and
    // returns true when the step is done. A step that takes longer than `timeout` seconds of
    // game time means the game did not answer as a player expects.
    struct Step {
        std::string what;
        double timeout;
        std::function<bool()> tick;
        double startedAt = -1;
    };

    void think();
    // Declines an ad dialog shown over the game; true while one is up.
    bool answerDialog();
    void plan();
    void planMenu();
    void planDesk();
    void planCase(engine::GameObject& immigrant);
    void planStamp(engine::GameObject& passport, bool admit);
    void planWalking();
    void planLetter();
    void planNight();
    void planWantedBoard();
    void planToWork();
    void planToBed();
    bool planMedicine();  // false when nobody needs (or can be given) medicine
    void planWagering();
    void planHeadsOrTails(const game::GamblingHeadsOrTails& table);
    void planRandomDeskAction();
    void watchProgress();
    bool checkEnding();
    void fail(const std::string& why);
    void finish(Ending ending);
    void summarizeDay();

    // Plan building blocks.
    void add(std::string what, double timeout, std::function<bool()> tick);
    void aimAt(std::string what, std::function<std::vector<engine::GameObject*>()> targets);
    void press(std::string button);
    void wait(double seconds);
    void until(std::string what, double timeout, std::function<bool()> condition);
    void handBack(engine::GameObject* immigrant, bool passport);
    // Taps the on-screen button on `object` once it is shown and can be pressed.
    void tapButton(std::string what, std::function<engine::GameObject*()> object);
    // Taps it, again each second, until `done` holds.
    void tapUntil(std::string what, std::function<engine::GameObject*()> object,
                  std::function<bool()> done);
    // Shown, usable and not covered by anything at its middle.
    bool tappable(engine::GameObject* object) const;
    // Walks to the mesh point nearest the first object tagged `tag`, turns the world ray onto
    // it and presses "keye"; `use` tells when the game has answered.
    void useTagged(std::string tag, std::function<bool()> answered);

    // Walks the walking player to `goal` along the navigation mesh's path (a straight line
    // where the scene has no mesh): the look axis turns the body towards the path's next
    // corner, "Vertical" pushes forward once it faces it. Done within `within` metres.
    void walkTo(std::string what, engine::Vec3 goal, float within = 0.6f);
    bool steerWalk(engine::Vec3 goal, float within);
    // Opens a closed door the world ray rests on while walking.
    void openDoorAhead();

    // Turns the view one frame's worth towards the first of `targets`; true when the ray is
    // on one of them already.
    bool steerRay(const std::vector<engine::GameObject*>& targets);
    // What the shared pointer of the moment is on: the desk ray while seated, else the
    // world ray.
    engine::GameObject* rayObject() const;
    // Degrees the active view turns per unit of "MX" and "MY" in one frame; false when the
    // view has no look of its own.
    bool lookRates(double& perUnitX, double& perUnitY) const;
    bool atDesk() const;
    double now() const;

    engine::Engine& engine_;
    GameSettings settings_;
    std::ostream& out_;
    Policy policy_;
    Pilot pilot_;
    std::deque<Step> plan_;
    GameResult result_;
    bool over_ = false;
    bool newGameStarted_ = false;
    int lastPenalty_ = 0;
    int mistakes_ = 0, fines_ = 0;
    int lastSection_ = 0;
    bool wasAtDesk_ = false;
    int moneyAtDesk_ = 0, moneyAfterWork_ = 0, salary_ = 0, deskPay_ = 0;
    double lastProgressAt_ = 0;
    std::string stalledAt_;  // where the game stopped answering, for the failure message
    double doorPressedAt_ = -10;
    // The walk's unsticking: where and since when the body stood, and the step aside.
    engine::Vec3 walkCheckAt_;
    double walkCheckTime_ = 0, sidestepUntil_ = 0;
    bool sidestepLeft_ = false;        // the last "keye" at a door, so one press is not repeated
    int wantedReadFor_ = 0;            // the day section whose wanted board was read
    std::vector<std::string> wanted_;  // the names on that board
    double dialogTappedAt_ = -10;
    engine::ObjectRef decidedFor_;  // the person at the window, judged once
    bool admit_ = false;            // and the verdict
    int tosses_ = 0;                // at the table this evening
    int wageredOn_ = 0;             // the day section on which the spendthrift last gambled
};

// Plays `games` games one after another in this process, each on a fresh engine from
// `makeEngine` (which empties the store first), the n-th (from 0) with seed
// `settings.seed + n`. Prints each game's summaries, its closing line (the policy, the seed,
// the ending or the failure with its day) and the process's resident memory after it.
// Returns the process exit code: 0 when every game passed.
int playGames(const GameSettings& settings, int games,
              const std::function<std::unique_ptr<engine::Engine>(uint32_t seed)>& makeEngine,
              std::ostream& out);

// The process's resident memory in kilobytes (0 where it cannot be read).
long residentKilobytes();

}  // namespace autoplay
