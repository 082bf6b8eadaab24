#include "autoplay/autoplayer.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/nav_agent.h"
#include "engine/navigation.h"
#include "engine/physics_components.h"
#include "engine/preferences.h"
#include "engine/render.h"
#include "engine/type_registry.h"
#include "engine/ui.h"
#include "game/desk/desk_look.h"
#include "game/desk/player_desk_controller.h"
#include "game/desk/stamp.h"
#include "game/immigrants/documents.h"
#include "game/immigrants/immigrant.h"
#include "game/immigrants/immigrant_manager.h"
#include "game/immigrants/obj.h"
#include "game/immigrants/papers.h"
#include "game/immigrants/wanted_panel.h"
#include "game/immigrants/work_desk_manager.h"
#include "game/progress/letter.h"
#include "game/progress/progress_keys.h"
#include "game/show_hide.h"
#include "game/town/first_person_controller.h"
#include "game/town/mouse_look.h"
#include "game/town/player_raycast.h"
#include "game/town/sleep_panel.h"
#include "game/wagering/gambling_heads_or_tails.h"

namespace autoplay {

namespace {

namespace progress = game::progress;
using engine::GameObject;

constexpr double kRadToDeg = 57.29577951308232;
// How long a player waits for the game to answer an action before calling it stuck, in
// seconds of game time: a called immigrant reaches the window and lays the papers out well
// within this (the longest walk takes about 15 s).
constexpr double kActionTimeout = 4;
constexpr double kWalkTimeout = 45;
// A button may be covered for a while before it can be tapped: the ad bridge's first loading
// cover stays 30 s after New Game.
constexpr double kCoveredTimeout = 45;
// The booth's doorway is in its back wall (z = 4, x -1.1 to -0.5), just as wide as the walking
// body: the officer walks up to a point behind the booth, then to the doorway, from where the
// desk lies within the world ray's reach.
constexpr engine::Vec3 kBoothBack{-0.8f, 0, 5.4f};
constexpr engine::Vec3 kBoothDoorway{-0.8f, 0, 4.45f};
// How far from an object's middle its nearest walkable place is looked for: beside a bed,
// in front of a table or a cabinet.
constexpr engine::Vec3 kReachSearch{2.0f, 0.3f, 2.0f};
// Near enough to point the world ray (2.5 m) at an object's middle, seen from above.
constexpr float kArmsLength = 1.5f;
// A game that makes no progress (no case finished, no new day, no scene change) for this long
// has hung.
constexpr double kNoProgressSeconds = 300;

// The document components whose labels the officer reads, by declared type name.
constexpr const char* kDocumentTypes[] = {
    "Passport",       "EntryPermit",           "WorkPermit",
    "DiplomatPermit", "AdditionalEntryPermit", "CertificateVaccination"};

bool isA(const engine::Behaviour& component, std::string_view typeName) {
    const engine::TypeInfo* info = engine::TypeRegistry::instance().find(typeName);
    return info && info->isInstance(component);
}

bool hasComponent(const GameObject& object, std::string_view typeName) {
    for (const auto& c : object.components())
        if (isA(*c, typeName)) return true;
    return false;
}

// The texts the document's label fields (`...Text` references to a Text) show.
DocumentReading readDocument(const engine::Engine& engine, const engine::Behaviour& document,
                             std::string kind) {
    DocumentReading reading{std::move(kind), {}};
    const engine::TypeInfo* info = engine::TypeRegistry::instance().find(reading.kind);
    for (const engine::FieldInfo& field : info->fields) {
        if (!field.name.ends_with("Text")) continue;
        const engine::Json path = field.get(document);
        if (!path.is_string()) continue;
        const GameObject* labelObject = engine.findPath(path.get<std::string>());
        const engine::Text* label =
            labelObject ? labelObject->getComponent<engine::Text>() : nullptr;
        if (label) reading.labels.emplace_back(field.name, label->text);
    }
    return reading;
}

bool isWithin(const GameObject* object, const GameObject* ancestor) {
    for (; object; object = object->parent())
        if (object == ancestor) return true;
    return false;
}

// The place a handed-over paper is dropped on: the person's chest where the figure has one.
GameObject* dropTarget(GameObject& immigrant) {
    for (GameObject* child : immigrant.children())
        if (child->name() == "Chest") return child;
    return &immigrant;
}

// Where a player looks to point at an object: the middle of the part of it that can be hit,
// which for a thin paper or a stamp lying on the table is above its origin.
engine::Vec3 aimPoint(const GameObject& object) {
    for (const engine::Collider* c : object.getComponentsInChildren<engine::Collider>())
        if (c->enabled() && !c->isTrigger)
            return c->gameObject().transform().transformPoint(c->center);
    return object.transform().position();
}

// Can the desk ray find it at all: shown and with a solid collider.
bool pointable(const GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    for (const engine::Collider* c : object.getComponentsInChildren<engine::Collider>())
        if (c->enabled() && !c->isTrigger) return true;
    return false;
}

// The family as the night's panel keeps it, read by its declared field names: "-" while the
// game has no such panel, else each member as well, sick or dead.
std::string familyState(const engine::Engine& engine) {
    struct Member {
        const char* name;
        const char* dead;
        const char* sick;
    };
    static const Member kMembers[] = {
        {"wife", "dead_wife", "wifeSickPoint"},
        {"son", "dead_son", "sonSickPoint"},
        {"uncle", "dead_uncle", "uncleSickPoint"},
        {"mother-in-law", "dead_motherinlaw", "motherinLawSickPoint"}};
    // A counter above this shows the member's marker on the panel.
    constexpr int kSickFrom = 10;
    const engine::TypeInfo* panelType = engine::TypeRegistry::instance().find("SleepPanel");
    if (!panelType) return "-";
    for (const GameObject* root : engine.roots())
        for (const engine::Behaviour* c : root->getComponentsInChildren<engine::Behaviour>(true)) {
            if (!panelType->isInstance(*c)) continue;
            std::string state;
            for (const Member& m : kMembers) {
                const engine::FieldInfo* dead = panelType->field(m.dead);
                const engine::FieldInfo* sick = panelType->field(m.sick);
                if (!dead || !sick) return "-";
                const char* word = dead->get(*c).get<bool>()              ? "dead"
                                   : sick->get(*c).get<int>() > kSickFrom ? "sick"
                                                                          : "well";
                state += (state.empty() ? "" : ", ") + std::string(m.name) + " " + word;
            }
            return state;
        }
    return "-";
}

bool documentIsPassport(const GameObject& paper) { return hasComponent(paper, "Passport"); }

}  // namespace

Autoplayer::Autoplayer(engine::Engine& engine, GameSettings settings, std::ostream& out)
    : engine_(engine),
      settings_(settings),
      out_(out),
      policy_(settings.policy, settings.seed, settings.skipMedicine),
      pilot_(engine.input()),
      // A player put straight into a game scene (a test) has no New Game to press.
      newGameStarted_(!engine.sceneName().empty() && engine.sceneName() != "Menu") {}

double Autoplayer::now() const { return engine_.time().unscaledTime; }

GameResult Autoplayer::play() {
    while (frame()) {
    }
    return result_;
}

bool Autoplayer::frame() {
    if (over_) return false;
    pilot_.beforeFrame();
    think();
    if (over_) return false;
    engine_.step(settings_.frameTime);
    ++result_.frames;
    result_.gameSeconds = now();
    watchProgress();
    return !over_;
}

void Autoplayer::think() {
    if (checkEnding()) return;
    if (now() > settings_.maxGameSeconds) {
        if (policy_.kind() == PolicyKind::Random)
            finish(Ending::None);  // the random game's length is its time limit
        else
            fail("no ending after " + std::to_string(int(settings_.maxGameSeconds)) +
                 " s of game time");
        return;
    }
    if (answerDialog()) return;
    if (plan_.empty()) plan();
    while (!plan_.empty() && !over_) {
        Step& step = plan_.front();
        if (step.startedAt < 0) step.startedAt = now();
        if (!step.tick()) {
            if (now() - step.startedAt > step.timeout) {
                // A random player's action may simply not apply; it tries something else.
                if (policy_.kind() == PolicyKind::Random) {
                    plan_.clear();
                    pilot_.releaseAll();  // nothing stays held into the next try
                } else
                    fail("stuck: " + step.what);
            }
            return;
        }
        plan_.pop_front();
    }
}

// --- What to do next ---------------------------------------------------------------------

// The ad bridge's dialogs ("watch an ad for ...?") may open over anything; the player declines
// them and goes on with what they were doing.
bool Autoplayer::answerDialog() {
    for (const char* dialog : {"RewardDialog", "LoopDialog"}) {
        const GameObject* shown =
            engine_.findPath(std::string("/AdEmpty/CustomCanvas/Panel/") + dialog);
        if (!shown || !shown->activeInHierarchy()) continue;
        const GameObject* no = shown->findChild("Button_No");
        if (!no || !no->activeInHierarchy()) continue;
        if (now() - dialogTappedAt_ > 0.5) {
            pilot_.tap(engine::uiRectOf(*no).center());
            dialogTappedAt_ = now();
        }
        return true;
    }
    return false;
}

void Autoplayer::plan() {
    if (engine_.sceneName() == "Menu") return planMenu();
    // What a panel shows is dealt with before anything else, as a person reads what is in
    // front of them.
    if (engine_.findObjectOfType<game::Letter>()) return planLetter();
    if (engine_.findObjectOfType<game::SleepPanel>()) return planNight();
    if (const auto* table = engine_.findObjectOfType<game::GamblingHeadsOrTails>();
        table && table->gamblingCamera && table->gamblingCamera->gameObject().activeInHierarchy())
        return planHeadsOrTails(*table);
    if (atDesk()) return planDesk();
    if (engine_.findObjectOfType<game::FirstPersonController>()) return planWalking();
    wait(0.5);  // a fade, falling asleep, sitting down or getting up
}

void Autoplayer::planMenu() {
    if (newGameStarted_) {
        wait(0.5);  // the loading label blinks; the game scene follows
        return;
    }
    add("the menu's New Game button", kActionTimeout, [this] {
        GameObject* button = engine_.findPath("/Menu/Canvas/NewGame");
        const engine::Button* b = button ? button->getComponent<engine::Button>() : nullptr;
        if (!b || !b->interactable || !button->activeInHierarchy()) return false;
        pilot_.tap(engine::uiRectOf(*button).center());
        return true;
    });
    until("the game scene loading", 10, [this] {
        const GameObject* loading = engine_.findPath("/Menu/Canvas/Loading");
        const engine::Text* text = loading ? loading->getComponent<engine::Text>() : nullptr;
        return engine_.sceneName() != "Menu" || (text && !text->text.empty());
    });
    add("New Game", 0, [this] {
        newGameStarted_ = true;
        lastProgressAt_ = now();
        return true;
    });
}

void Autoplayer::planDesk() {
    auto* manager = engine_.findObjectOfType<game::ImmigrantManager>();
    if (!manager) return wait(1);
    GameObject* active =
        manager->activeImmigrant ? &manager->activeImmigrant->gameObject() : nullptr;
    const game::Immigrant* immigrant = manager->activeImmigrant.get();

    if (policy_.kind() == PolicyKind::Random && policy_.chance(0.15)) return planRandomDeskAction();

    if (manager->section >= 2 && wantedReadFor_ != manager->section && !immigrant)
        return planWantedBoard();

    if (immigrant && immigrant->myEnum == game::ImmigrandEnum::Query) {
        if (!immigrant->dropedDocuments) {
            until("the papers of " + active->name() + " on the desk", kWalkTimeout,
                  [this, ref = manager->activeImmigrant] { return !ref || ref->dropedDocuments; });
            return;
        }
        return planCase(*active);
    }
    if (!manager->_next) {
        until("the window to be free again", kWalkTimeout,
              [manager = engine::Ref(manager)] { return !manager || manager->_next; });
        return;
    }
    if (manager->dayEnd) {
        // The day's queue is done: leaving the desk is the work shift's "home", once the
        // desk computer is shut.
        press("home");
        wait(1);
        stalledAt_ = "the day's queue is done, and \"home\" does not leave the desk";
        return;
    }
    aimAt("the call control", [this] {
        std::vector<GameObject*> next;
        if (GameObject* o = engine_.findWithTag("next")) next.push_back(o);
        return next;
    });
    press("hand");
    until("a called immigrant", kActionTimeout, [this, manager = engine::Ref(manager)] {
        return !manager || manager->dayEnd ||
               (manager->activeImmigrant &&
                manager->activeImmigrant->myEnum == game::ImmigrandEnum::Query);
    });
}

// On foot: the letter on a new game's first morning, then to work; once the day's queue is
// done, the town's errands of the policy and home to bed.
void Autoplayer::planWalking() {
    if (!progress::letterSigned(engine_.store()) && engine_.findWithTag("letter"))
        return useTagged("letter", [this] { return engine_.findObjectOfType<game::Letter>(); });
    const auto* manager = engine_.findObjectOfType<game::ImmigrantManager>();
    if (!manager || !manager->dayEnd) return planToWork();
    if (policy_.kind() == PolicyKind::Spendthrift && wageredOn_ != manager->section)
        return planWagering();
    if (!planMedicine()) planToBed();
}

// The letter view: sign, then close.
void Autoplayer::planLetter() {
    const auto* letter = engine_.findObjectOfType<game::Letter>();
    engine::ObjectRef button =
        game::isShown(letter->signButton) ? letter->signButton : letter->closeButton;
    tapButton("the letter's " + (button ? button->name() : std::string("button")),
              [button] { return button.get(); });
    wait(0.3);
}

void Autoplayer::planToWork() {
    walkTo("the back of the booth", kBoothBack, 0.5f);
    walkTo("the booth's doorway", kBoothDoorway, 0.2f);
    // The desk lies near the end of the world ray's reach from the doorway, and the walking
    // body sways: "keye" is pressed while the ray rests on the desk, again if the shift did not
    // begin.
    auto desk = [this] {
        std::vector<GameObject*> found;
        if (GameObject* t = engine_.findWithTag("table")) found.push_back(t);
        return found;
    };
    aimAt("the desk", desk);
    auto pressedAt = std::make_shared<double>(-10);
    add("sitting down at the desk", kActionTimeout + 4, [this, desk, pressedAt] {
        const auto* shift = engine_.findObjectOfType<game::WorkDeskManager>();
        if (atDesk() || (shift && shift->isWork)) return true;
        if (steerRay(desk()) && now() - *pressedAt > 1.5) {
            pilot_.press("keye");
            *pressedAt = now();
        }
        return false;
    });
    until("the desk view", kActionTimeout, [this] { return atDesk(); });
}

void Autoplayer::planToBed() {
    useTagged("bed", [this] {
        return !engine_.findObjectOfType<game::FirstPersonController>();  // lying down
    });
}

// A member whose sickness counter reached the game's mark needs a bottle from the living
// room's cabinet, given by pointing at them and pressing "keye".
bool Autoplayer::planMedicine() {
    const auto* panel = engine_.findObjectOfType<game::SleepPanel>(true);
    if (!panel) return false;
    struct Member {
        const char* tag;
        int sick;
        bool dead;
    } members[] = {{"wife", panel->wifeSickPoint, panel->dead_wife},
                   {"son", panel->sonSickPoint, panel->dead_son},
                   {"uncle", panel->uncleSickPoint, panel->dead_uncle},
                   {"mother", panel->motherinLawSickPoint, panel->dead_motherinlaw}};
    int sick = 0;
    for (const Member& m : members) sick += !m.dead && m.sick >= game::PlayerRaycast::kSickFrom;
    const auto* ray = engine_.findObjectOfType<game::PlayerRaycast>();
    const int money = progress::money(engine_.store());
    if (!ray || !policy_.night(money, sick).medicine) return false;
    for (const Member& m : members) {
        if (m.dead || m.sick < game::PlayerRaycast::kSickFrom) continue;
        if (money < ray->medicineValue || !engine_.findWithTag("medicine")) return false;
        useTagged("medicine", [this, carried = ray->medicineCount] {
            const auto* r = engine_.findObjectOfType<game::PlayerRaycast>();
            return !r || r->medicineCount > carried;
        });
        const std::string tag = m.tag;
        useTagged(tag, [this, tag] {
            const auto* r = engine_.findObjectOfType<game::PlayerRaycast>();
            return !r || r->medicineCount == 0;
        });
        return true;  // one at a time; the next plan sees who is still sick
    }
    return false;
}

// The night's panel: food and heat as the policy pays them, then "confirm". A night the money
// does not cover keeps the panel; the game's money ending follows from the store.
void Autoplayer::planNight() {
    const auto* panel = engine_.findObjectOfType<game::SleepPanel>();
    int sick = 0;
    for (int points : {panel->wifeSickPoint, panel->sonSickPoint, panel->uncleSickPoint,
                       panel->motherinLawSickPoint})
        sick += points >= game::PlayerRaycast::kSickFrom;
    const int money = progress::money(engine_.store());
    NightChoice choice = policy_.night(money, sick);
    // The panel's prices tell what the money covers: heat goes first, then food.
    auto left = [&] {
        return money - panel->_rentCount - (choice.food ? panel->_foodCount : 0) -
               (choice.heat ? panel->_heatCount : 0);
    };
    if (left() < 0) choice.heat = false;
    if (left() < 0) choice.food = false;
    for (auto [toggle, want] :
         {std::pair{panel->food, choice.food}, std::pair{panel->heat, choice.heat}}) {
        if (!toggle || toggle->isOn() == want) continue;
        tapUntil(
            "the night's " + toggle->gameObject().name() + " toggle",
            [toggle] { return toggle ? &toggle->gameObject() : nullptr; },
            [toggle, want] { return !toggle || toggle->isOn() == want; });
        return;
    }
    engine::ObjectRef confirm;
    for (GameObject* child : panel->gameObject().children())
        if (child->getComponent<engine::Button>()) confirm = child;
    tapButton("the night's confirm button", [confirm] { return confirm.get(); });
    until("waking up", kActionTimeout + 3, [this] {
        return !engine_.findObjectOfType<game::SleepPanel>() ||
               progress::moneyEndingDue(engine_.store());
    });
}

// From day section 2 the desk has a wanted board: open it, read the names shown, close it.
void Autoplayer::planWantedBoard() {
    auto* board = engine_.findObjectOfType<game::WantedPanel>(true);
    if (!board) {
        wantedReadFor_ = engine_.findObjectOfType<game::ImmigrantManager>()->section;
        return;
    }
    engine::ObjectRef panel(&board->gameObject());
    engine::ObjectRef open, close;
    if (GameObject* root = panel ? panel->parent() : nullptr)
        for (GameObject* child : root->children())
            if (child != panel.get() && child->getComponent<engine::Button>()) open = child;
    for (GameObject* child : panel->children())
        if (child->getComponent<engine::Button>()) close = child;
    tapUntil(
        "the wanted board's button", [open] { return open.get(); },
        [panel] { return panel && panel->activeInHierarchy(); });
    add("reading the wanted board", 0, [this, panel] {
        wanted_.clear();
        for (GameObject* picture : panel->children())
            if (picture->activeInHierarchy() && picture->getComponent<engine::Image>())
                for (GameObject* label : picture->children())
                    if (const auto* text = label->getComponent<engine::Text>())
                        wanted_.push_back(text->text);
        wantedReadFor_ = engine_.findObjectOfType<game::ImmigrantManager>()->section;
        return true;
    });
    tapUntil(
        "the wanted board's X", [close] { return close.get(); },
        [panel] { return !panel || !panel->activeInHierarchy(); });
}

// The spendthrift gambles at the heads-or-tails table on the way home.
void Autoplayer::planWagering() {
    tosses_ = 0;
    useTagged("heads", [this] {
        const auto* table = engine_.findObjectOfType<game::GamblingHeadsOrTails>();
        return table && table->gamblingCamera &&
               table->gamblingCamera->gameObject().activeInHierarchy();
    });
}

// At the table: everything in hand on the ship, up to three tosses, then leave.
void Autoplayer::planHeadsOrTails(const game::GamblingHeadsOrTails& table) {
    constexpr int kTosses = 3;
    const engine::ObjectRef panel = table.gamblingPanel;
    if (!game::isShown(panel)) return wait(0.5);  // the coin is in the air
    auto button = [panel](const char* name) {
        return [panel, name]() -> GameObject* {
            return panel ? panel->findChild(std::string("Frame/") + name) : nullptr;
        };
    };
    const int money = progress::money(engine_.store());
    if (tosses_ >= kTosses || money < 5) {
        tapButton("the table's Exit", button("Exit"));
        add("leaving the table", 0, [this] {
            wageredOn_ = engine_.findObjectOfType<game::ImmigrantManager>()->section;
            return true;
        });
        return wait(0.5);
    }
    if (table.bet + 5 <= money) return tapButton("the table's +5", button("Raise"));
    if (!table.selectShip && !table.selectPirate)
        return tapButton("the table's Ship", button("Ship"));
    ++tosses_;
    tapButton("the table's Go", button("Go"));
    until("the coin tossed", kActionTimeout, [panel] { return !game::isShown(panel); });
}

// One step of the case at the window, chosen from what lies on the desk: the other papers go
// back first, then the passport is stamped and goes back last. A hand-over that did not take
// (the paper slipped from the hand onto the desk) is simply tried again by the next plan.
void Autoplayer::planCase(GameObject& immigrantObject) {
    auto* papers = immigrantObject.getComponent<game::Papers>();
    const engine::ObjectRef person(&immigrantObject);
    if (decidedFor_ != person) {
        auto* manager = engine_.findObjectOfType<game::ImmigrantManager>();
        CaseReading reading;
        reading.day = manager ? manager->section : 1;
        if (wantedReadFor_ == reading.day) reading.wanted = wanted_;
        for (const engine::ObjectRef& ref :
             papers ? papers->spawnedPapers : std::vector<engine::ObjectRef>{})
            if (GameObject* paper = ref.get()) {
                // A spy hands over a coded note (the desk kind "scp") among the papers.
                if (const auto* kind = paper->getComponent<game::Obj>();
                    kind && kind->objName == "scp")
                    reading.spy = true;
                for (const auto& c : paper->components())
                    for (const char* type : kDocumentTypes)
                        if (isA(*c, type))
                            reading.papers.push_back(readDocument(engine_, *c, type));
            }
        decidedFor_ = person;
        admit_ = policy_.admit(reading);
    }

    GameObject* other = nullptr;
    game::Passport* passport = nullptr;
    for (const engine::ObjectRef& ref :
         papers ? papers->spawnedPapers : std::vector<engine::ObjectRef>{}) {
        GameObject* paper = ref.get();
        if (!paper || !paper->activeInHierarchy()) continue;
        if (auto* p = paper->getComponent<game::Passport>())
            passport = p;
        else if (!other)
            other = paper;
    }
    if (other) return handBack(&immigrantObject, false);
    if (passport && !passport->approved && !passport->denied)
        return planStamp(passport->gameObject(), admit_);
    if (passport) return handBack(&immigrantObject, true);

    until(immigrantObject.name() + " leaving the window", kWalkTimeout, [person] {
        const auto* i = person ? person->getComponent<game::Immigrant>() : nullptr;
        return !i || i->myEnum != game::ImmigrandEnum::Query;
    });
    add("the case finished", 0, [this] {
        lastProgressAt_ = now();
        stalledAt_.clear();
        return true;
    });
}

// Takes the verdict's stamp, stamps the passport and puts the stamp down again.
void Autoplayer::planStamp(GameObject& passport, bool admit) {
    const std::string stampName = admit ? "approved" : "denied";
    const auto* desk = engine_.findObjectOfType<game::PlayerDeskController>();
    if (desk && !desk->movingStampName.empty() && desk->movingStampName != stampName) {
        press("quit");  // the other stamp is still in the hand
        wait(0.3);
        return;
    }
    if (!desk || desk->movingStampName != stampName) {
        aimAt("the " + stampName + " stamp", [this, stampName] {
            std::vector<GameObject*> stamps;
            for (game::Stamp* s : engine_.findObjectsOfType<game::Stamp>())
                if (s->stampName == stampName + "stamp" && pointable(s->gameObject()))
                    stamps.push_back(&s->gameObject());
            return stamps;
        });
        press("hand");
        until("the " + stampName + " stamp in hand", kActionTimeout, [this, stampName] {
            auto* d = engine_.findObjectOfType<game::PlayerDeskController>();
            return d && d->movingStampName == stampName;
        });
    }
    const engine::ObjectRef target(&passport);
    aimAt("the passport", [target] {
        std::vector<GameObject*> found;
        if (target) found.push_back(target.get());
        return found;
    });
    press("stamp");
    until("the passport stamped", kActionTimeout, [target] {
        const auto* p = target ? target->getComponent<game::Passport>() : nullptr;
        return !p || p->approved || p->denied;
    });
    press("quit");
    until("the stamp put down", kActionTimeout, [this] {
        auto* d = engine_.findObjectOfType<game::PlayerDeskController>();
        return d && d->movingStampName.empty() && !d->takedLimiter;
    });
}

// Drags one paper back to the person: the passport when `passport`, else any other paper.
void Autoplayer::handBack(GameObject* immigrant, bool passport) {
    engine::ObjectRef person(immigrant);
    aimAt(passport ? "the passport to hand back" : "a paper to hand back", [person, passport] {
        std::vector<GameObject*> found;
        auto* p = person ? person->getComponent<game::Papers>() : nullptr;
        if (!p) return found;
        for (const engine::ObjectRef& paper : p->spawnedPapers)
            if (paper && paper->activeInHierarchy() && documentIsPassport(*paper) == passport)
                found.push_back(paper.get());
        return found;
    });
    add("taking the paper", 0, [this] {
        pilot_.hold("drag");
        return true;
    });
    wait(0.1);
    aimAt("the person at the window", [person] {
        std::vector<GameObject*> found;
        // Steered at the chest; anywhere on the person takes the paper.
        if (person) found = {dropTarget(*person), person.get()};
        return found;
    });
    add("letting the paper go", 0, [this] {
        pilot_.release("drag");
        return true;
    });
    wait(0.3);  // the person takes it, or it falls on the desk and is tried again
}

// A random but legal thing to do at the desk: look at any desk object, press any desk button.
void Autoplayer::planRandomDeskAction() {
    static const char* const kButtons[] = {"hand", "stamp", "drop3", "quit", "supervision"};
    std::vector<engine::ObjectRef> candidates;
    for (auto* info : engine_.findObjectsOfType<engine::Collider>())
        if (GameObject* o = &info->gameObject(); pointable(*o)) candidates.emplace_back(o);
    if (!candidates.empty()) {
        engine::ObjectRef target = candidates[policy_.roll(int(candidates.size()))];
        aimAt("a random look at " + (target ? target->name() : std::string("?")), [target] {
            std::vector<GameObject*> found;
            if (target) found.push_back(target.get());
            return found;
        });
    }
    press(kButtons[policy_.roll(5)]);
    wait(0.1 * policy_.roll(20));
    // Supervision mode freezes the view; leaving it again keeps the random game moving.
    add("supervision left", kActionTimeout, [this] {
        auto* desk = engine_.findObjectOfType<game::PlayerDeskController>();
        if (desk && desk->supervisionMode) pilot_.press("supervision");
        return true;
    });
}

// --- Watching the game -------------------------------------------------------------------

void Autoplayer::watchProgress() {
    if (over_) return;
    if (auto* manager = engine_.findObjectOfType<game::ImmigrantManager>()) {
        // The count of wrong decisions runs 0 to 3; the fourth is fined and starts it afresh.
        const int penalty = manager->penalty;
        if (penalty != lastPenalty_) {
            if (penalty < lastPenalty_) ++fines_;
            mistakes_ += penalty > lastPenalty_ ? penalty - lastPenalty_ : 1;
            lastPenalty_ = penalty;
        }
    }
    const bool seated = atDesk();
    // The pay of the shift is the salary; whatever else the money changed by while seated was
    // paid at the desk (a visitor's bonus, less fines).
    if (!wasAtDesk_ && seated) moneyAtDesk_ = progress::money(engine_.store());
    if (wasAtDesk_ && !seated) {
        moneyAfterWork_ = progress::money(engine_.store());
        const auto* shift = engine_.findObjectOfType<game::WorkDeskManager>();
        salary_ = shift ? shift->salary : 0;
        deskPay_ = moneyAfterWork_ - moneyAtDesk_ - salary_;
    }
    wasAtDesk_ = seated;
    const int section = progress::savedDaySection(engine_.store());
    if (newGameStarted_ && section != lastSection_) {
        if (lastSection_ != 0) summarizeDay();
        lastSection_ = section;
        lastProgressAt_ = now();
    }
    if (policy_.kind() != PolicyKind::Random && newGameStarted_ &&
        now() - lastProgressAt_ > kNoProgressSeconds)
        fail("no progress for " + std::to_string(int(kNoProgressSeconds)) + " s of game time: " +
             (stalledAt_.empty() ? (atDesk() ? "at the desk" : "away from the desk") : stalledAt_) +
             (plan_.empty() ? "" : " (last step: " + plan_.front().what + ")"));
}

bool Autoplayer::checkEnding() {
    if (!newGameStarted_) return false;
    const engine::PreferencesStore& store = engine_.store();
    Ending ending = Ending::None;
    if (progress::moneyEndingDue(store))
        ending = Ending::Money;
    else if (progress::familyEndingDue(store))
        ending = Ending::Family;
    else if (progress::spyEndingDue(store))
        ending = Ending::Spy;
    else if (progress::normalEndingDue(store))
        ending = Ending::Normal;
    if (ending == Ending::None) return false;
    finish(ending);
    return true;
}

void Autoplayer::summarizeDay() {
    DaySummary day;
    day.day = lastSection_;
    day.moneyAfterWork = moneyAfterWork_;
    day.salary = salary_;
    day.deskPay = deskPay_;
    day.money = progress::money(engine_.store());
    day.mistakes = mistakes_;
    day.fines = fines_;
    day.family = familyState(engine_);
    result_.days.push_back(day);
    out_ << "day " << day.day << ": money " << day.moneyAfterWork << " after work (salary "
         << day.salary << ", at the desk " << std::showpos << day.deskPay << std::noshowpos << "), "
         << day.money << " after the night (" << std::showpos << day.money - day.moneyAfterWork
         << std::noshowpos << "), mistakes " << day.mistakes << ", fines " << day.fines
         << ", family " << day.family << "\n";
}

void Autoplayer::finish(Ending ending) {
    over_ = true;
    pilot_.releaseAll();
    result_.ending = ending;
    result_.day = lastSection_;
    summarizeDay();
    const Ending expected = policy_.expectedEnding();
    result_.passed = policy_.kind() == PolicyKind::Random || ending == expected;
    if (!result_.passed)
        result_.failure = "reached the " + std::string(endingName(ending)) +
                          " ending, expected the " + std::string(endingName(expected)) + " ending";
}

void Autoplayer::fail(const std::string& why) {
    over_ = true;
    pilot_.releaseAll();
    result_.passed = false;
    result_.failure = why;
    result_.day = lastSection_;
    // Where the player stood tells a stuck walk from a stuck desk.
    if (const auto* walker = engine_.findObjectOfType<game::FirstPersonController>();
        walker && !atDesk()) {
        const engine::Vec3 at = walker->gameObject().transform().position();
        char where[64];
        std::snprintf(where, sizeof where, " (on foot at x %.1f, z %.1f)", at.x, at.z);
        result_.failure += where;
    }
}

// --- Plan building blocks ----------------------------------------------------------------

void Autoplayer::add(std::string what, double timeout, std::function<bool()> tick) {
    plan_.push_back(Step{std::move(what), timeout, std::move(tick)});
}

void Autoplayer::press(std::string button) {
    add("pressing " + button, 0, [this, button] {
        pilot_.press(button);
        return true;
    });
}

void Autoplayer::wait(double seconds) {
    auto until = std::make_shared<double>(-1);
    add("waiting", seconds + 1, [this, seconds, until] {
        if (*until < 0) *until = now() + seconds;
        return now() >= *until;
    });
}

void Autoplayer::until(std::string what, double timeout, std::function<bool()> condition) {
    add(std::move(what), timeout, std::move(condition));
}

bool Autoplayer::tappable(GameObject* o) const {
    const engine::Selectable* b = o ? o->getComponent<engine::Selectable>() : nullptr;
    if (!b || !b->interactable || !o->activeInHierarchy()) return false;
    // Only once nothing covers it (a fade, a dialog over it), as a person waits to see it.
    const engine::UISystem::Hit hit =
        engine_.service<engine::UISystem>().hitTest(engine::uiRectOf(*o).center());
    return hit.handler && isWithin(&hit.handler->gameObject(), o);
}

void Autoplayer::tapButton(std::string what, std::function<GameObject*()> object) {
    add("tapping " + what, kCoveredTimeout, [this, object = std::move(object)] {
        GameObject* o = object();
        if (!tappable(o)) return false;
        pilot_.tap(engine::uiRectOf(*o).center());
        return true;
    });
    wait(0.1);  // the pointer goes down and up
}

void Autoplayer::tapUntil(std::string what, std::function<GameObject*()> object,
                          std::function<bool()> done) {
    auto tappedAt = std::make_shared<double>(-10);
    add("tapping " + what, kCoveredTimeout,
        [this, object = std::move(object), done = std::move(done), tappedAt] {
            if (done()) return true;
            // A tap the game did not take (a dialog came up between press and release) is
            // tried again after a second.
            GameObject* o = object();
            if (now() - *tappedAt > 1 && tappable(o)) {
                pilot_.tap(engine::uiRectOf(*o).center());
                *tappedAt = now();
            }
            return false;
        });
}

void Autoplayer::useTagged(std::string tag, std::function<bool()> answered) {
    GameObject* target = engine_.findWithTag(tag);
    if (!target) {
        stalledAt_ = "on foot, with nothing tagged \"" + tag + "\" in the scene";
        return wait(1);
    }
    // The walkable place nearest the object at the height of the floor the officer stands on,
    // not the top of the bed or the table.
    engine::Vec3 goal = target->transform().position();
    if (const auto* walker = engine_.findObjectOfType<game::FirstPersonController>())
        goal.y = walker->gameObject().transform().position().y;
    if (auto mesh = engine_.service<engine::NavigationSystem>().mesh())
        if (auto onMesh = mesh->nearestPoint(goal, kReachSearch)) goal = *onMesh;
    // Done at the walkable place, or as soon as the object is within arm's length.
    const engine::Vec3 object = target->transform().position();
    add("walking to the " + tag, kWalkTimeout, [this, goal, object] {
        const auto* walker = engine_.findObjectOfType<game::FirstPersonController>();
        const engine::Vec3 at = walker ? walker->gameObject().transform().position() : goal;
        return engine::Vec3{object.x - at.x, 0, object.z - at.z}.length() < kArmsLength ||
               steerWalk(goal, 0.4f);
    });
    aimAt("the " + tag, [this, ref = engine::ObjectRef(target)] {
        std::vector<GameObject*> found;
        if (ref) found.push_back(ref.get());
        return found;
    });
    press("keye");
    until("the " + tag + " answering \"keye\"", kActionTimeout, std::move(answered));
}

void Autoplayer::aimAt(std::string what, std::function<std::vector<GameObject*>()> targets) {
    add("aiming at " + what, kActionTimeout,
        [this, targets = std::move(targets)] { return steerRay(targets()); });
}

// --- The walking player ---------------------------------------------------------------

void Autoplayer::walkTo(std::string what, engine::Vec3 goal, float within) {
    add("walking to " + what, kWalkTimeout,
        [this, goal, within] { return steerWalk(goal, within); });
}

bool Autoplayer::steerWalk(engine::Vec3 goal, float within) {
    const auto* walker = engine_.findObjectOfType<game::FirstPersonController>();
    if (!walker) return false;
    const GameObject& body = walker->gameObject();
    const engine::Vec3 at = body.transform().position();
    auto flat = [](engine::Vec3 v) { return engine::Vec3{v.x, 0, v.z}; };
    if (flat(goal - at).length() <= within) return true;

    // The next corner of the path that is not underfoot.
    engine::Vec3 next = goal;
    if (auto mesh = engine_.service<engine::NavigationSystem>().mesh())
        if (auto path = mesh->findPath(at, goal))
            for (const engine::Vec3& corner : path->corners)
                if (flat(corner - at).length() > 0.3f) {
                    next = corner;
                    break;
                }
    const engine::Vec3 local = body.transform().rotation().conjugate() * flat(next - at);
    const double yawError = std::atan2(local.x, local.z) * kRadToDeg;

    double perUnitX = 0, perUnitY = 0;
    if (!lookRates(perUnitX, perUnitY)) return false;
    // The eyes level with the horizon, so that the world ray meets a door in the way.
    const engine::Camera* view = engine::Camera::active(engine_);
    const engine::Vec3 forward = view->gameObject().transform().rotation() * engine::Vec3{0, 0, 1};
    const double pitch = std::asin(std::clamp(double(forward.y), -1.0, 1.0)) * kRadToDeg;
    pilot_.look(float(0.8 * yawError / perUnitX), float(-0.8 * pitch / perUnitY));
    // Walk on while roughly facing the corner; turn on the spot when it lies well aside. A body
    // that has not moved for a second is caught on a corner or a person: a step aside frees it.
    if ((flat(at - walkCheckAt_)).length() > 0.1f || now() < walkCheckTime_) {
        walkCheckAt_ = at;
        walkCheckTime_ = std::max(walkCheckTime_, now());
    } else if (now() - walkCheckTime_ > 1) {
        sidestepUntil_ = now() + 0.6;
        sidestepLeft_ = !sidestepLeft_;
        walkCheckAt_ = at;
        walkCheckTime_ = sidestepUntil_;
    }
    if (now() < sidestepUntil_)
        pilot_.walk(sidestepLeft_ ? -1.0f : 1.0f, -0.3f);
    else if (std::abs(yawError) < 45)
        pilot_.walk(0, 1);
    openDoorAhead();
    return false;
}

void Autoplayer::openDoorAhead() {
    const auto* ray = engine_.findObjectOfType<game::PlayerRaycast>();
    GameObject* hit = ray ? ray->hit.object.get() : nullptr;
    if (!hit || (hit->tag() != "door" && hit->tag() != "metaldoor")) return;
    const engine::Animator* door = hit->getComponentInParent<engine::Animator>();
    if (!door || door->getBool("open") || now() - doorPressedAt_ < 2) return;
    pilot_.press("keye");
    doorPressedAt_ = now();
}

// --- The desk ray ------------------------------------------------------------------------

bool Autoplayer::atDesk() const {
    const auto* desk = engine_.findObjectOfType<game::PlayerDeskController>();
    const engine::Camera* view = engine::Camera::active(engine_);
    return desk && desk->enabled() && desk->gameObject().activeInHierarchy() && view &&
           &view->gameObject() == &desk->gameObject();
}

GameObject* Autoplayer::rayObject() const {
    if (atDesk()) {
        const auto* desk = engine_.findObjectOfType<game::PlayerDeskController>();
        return desk ? desk->hit.object.get() : nullptr;
    }
    const auto* world = engine_.findObjectOfType<game::PlayerRaycast>();
    return world ? world->hit.object.get() : nullptr;
}

bool Autoplayer::lookRates(double& perUnitX, double& perUnitY) const {
    const engine::Camera* view = engine::Camera::active(engine_);
    if (!view) return false;
    const GameObject& eye = view->gameObject();
    // Either look turns `sensitivity * 2` degrees per second per unit of axis (the walking
    // look times the options' look-speed slider).
    if (const auto* desk = eye.getComponent<game::DeskLook>()) {
        perUnitX = desk->XSensitivity * 2 * settings_.frameTime;
        perUnitY = desk->YSensitivity * 2 * settings_.frameTime;
    } else if (const auto* walking = eye.getComponent<game::MouseLook>()) {
        const engine::Slider* slider = walking->sensivitySlider.get();
        const double factor = slider ? slider->value() : 1.0;
        perUnitX = walking->XSensitivity * 2 * settings_.frameTime * factor;
        perUnitY = walking->YSensitivity * 2 * settings_.frameTime * factor;
    } else {
        return false;
    }
    return perUnitX > 0 && perUnitY > 0;  // a look speed of 0 cannot turn
}

bool Autoplayer::steerRay(const std::vector<GameObject*>& targets) {
    if (targets.empty()) return false;
    GameObject* onRay = rayObject();
    for (GameObject* t : targets)
        if (isWithin(onRay, t)) return true;

    double perUnitX = 0, perUnitY = 0;
    if (!lookRates(perUnitX, perUnitY)) return false;
    const engine::Transform& eye = engine::Camera::active(engine_)->gameObject().transform();
    const engine::Vec3 local =
        eye.rotation().conjugate() * (aimPoint(*targets.front()) - eye.position());
    const double yawError = std::atan2(local.x, local.z) * kRadToDeg;
    const double pitchError =
        std::atan2(-local.y, std::hypot(local.x, local.z)) * kRadToDeg;  // > 0: look down
    // Most of the way in one frame, as a hand on a mouse does, and the rest on the next.
    constexpr double kShare = 0.8;
    pilot_.look(float(kShare * yawError / perUnitX), float(-kShare * pitchError / perUnitY));
    return false;
}

// --- Many games --------------------------------------------------------------------------

namespace {

// Reads the committed store back from a copy, as the next start would: an empty string when
// it reads cleanly, else what is wrong with it.
std::string storeProblems(engine::PreferencesStore& store) {
    namespace fs = std::filesystem;
    if (!store.commit()) return "the store could not be written: " + store.lastError();
    const fs::path copy =
        fs::temp_directory_path() / ("stavroska-autoplay-check-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(copy, ec);
    fs::create_directories(copy, ec);
    fs::copy_file(store.filePath(), copy / store.filePath().filename(), ec);
    if (ec)
        return "the store file " + store.filePath().string() + " cannot be read: " + ec.message();
    std::string problems;
    {
        engine::PreferencesStore reread(copy);
        for (const std::string& p : reread.problems())
            problems += (problems.empty() ? "" : "; ") + p;
    }
    fs::remove_all(copy, ec);
    return problems;
}

}  // namespace

int playGames(const GameSettings& settings, int games,
              const std::function<std::unique_ptr<engine::Engine>(uint32_t seed)>& makeEngine,
              std::ostream& out) {
    int failed = 0;
    for (int n = 0; n < games; ++n) {
        GameSettings game = settings;
        game.seed = settings.seed + uint32_t(n);
        GameResult result;
        std::string storeError;
        {
            std::unique_ptr<engine::Engine> engine = makeEngine(game.seed);
            if (!engine) return 1;  // the store could not be emptied; the maker said why
            std::string error;
            if (!engine->loadScene("Menu", &error)) {
                out << "autoplay: cannot load the menu: " << error << "\n";
                return 1;
            }
            Autoplayer player(*engine, game, out);
            result = player.play();
            storeError = storeProblems(engine->store());
        }
        if (result.passed && !storeError.empty()) {
            result.passed = false;
            result.failure = "the store is damaged: " + storeError;
        }
        out << "autoplay " << policyName(game.policy) << " seed " << game.seed << ": ";
        if (result.passed)
            out << "ending " << endingName(result.ending) << ", passed";
        else
            out << "FAILED on day " << result.day << ": " << result.failure
                << "; replay: --autoplay " << policyName(game.policy) << " --seed " << game.seed
                << (game.skipMedicine ? " --skip-medicine" : "") << " --frame-time "
                << game.frameTime;
        out << " (" << result.frames << " frames, " << int(result.gameSeconds)
            << " s of game time; resident memory " << residentKilobytes() << " kB)\n";
        out.flush();
        if (!result.passed) ++failed;
    }
    if (games > 1) out << "autoplay: " << games - failed << " passed, " << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
    return 0;
}

}  // namespace autoplay
