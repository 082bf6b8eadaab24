/*
 * Looks along the player's view once a frame and turns what is hit into a label, a crosshair, a
 * key hint and, when the interact key is pressed, an action. Update casts the ray, then either
 * clears the display or runs four steps in a fixed order: name and crosshair, action by tag, hand
 * icon, family member. Later steps may overwrite the label written by earlier ones, so the order
 * decides what the player reads. Purchases share the money in the preferences store, bottles
 * bought here are the ones given to sick relatives, and one lock serves all doors and drawers.
 * Parts of other components are reached by name through bound.
 */
#include "game/town/player_raycast.h"

#include <array>
#include <string_view>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/desk/crosshair.h"
#include "game/desk/item_info.h"
#include "game/immigrants/immigrant_manager.h"
#include "game/immigrants/work_desk_manager.h"
#include "game/localization/language_flags.h"
#include "game/localization/localized_text.h"
#include "game/progress/audio_manager.h"
#include "game/progress/progress_keys.h"
#include "game/show_hide.h"
#include "game/town/bound_component.h"
#include "game/town/first_person_controller.h"
#include "game/town/handicon.h"
#include "game/town/tooltip.h"

namespace game {

namespace {

// An unset label reference is skipped, so the handlers can write without checking which texts the
// scene has wired up.
void setText(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* l = label.get()) l->text = std::move(text);
}

using Cue = engine::AudioClip AudioManager::*;

// Shared by the three door kinds and raised whether the door is open or shut; the label set beside
// it tells which way it will go.
constexpr LocalizedText kDoorHint{.english = "Press E to Interact the door.",
                                  .simplifiedchinese = "按E键打开门。",
                                  .russian = "Нажмите E, чтобы Взаимодействовать с дверью.",
                                  .spanish = "Presione E para interactuar la puerta.",
                                  .german = "Drücken Sie E, um die Tür zu beeinflussen.",
                                  .portuguese = "Pressione E para interagir com a porta.",
                                  .french = "Appuyez sur E pour interagir avec la porte.",
                                  .turkish = "Kapı ile etkileşime girmek için E düğmesine basın."};
// Raised by the same door() code as the door hint; only the row in kDoorKinds selects it.
constexpr LocalizedText kDrawerHint{
    .english = "Press E to Interact the drawer.",
    .simplifiedchinese = "按E键打开抽屉。",
    .russian = "Нажмите E, чтобы Взаимодействовать с ящиком.",
    .spanish = "Presione E para interactuar el cajón.",
    .german = "Drücken Sie E, um die Schublade zu beeinflussen.",
    .portuguese = "Pressione E para interagir com a gaveta.",
    .french = "Appuyez sur E pour interagir avec le tiroir.",
    .turkish = "Çekmece ile etkileşime girmek için E düğmesine basın."};
constexpr LocalizedText kSleepLabel{.english = "Sleep!",
                                    .simplifiedchinese = "睡觉！",
                                    .russian = "Спать!",
                                    .spanish = "¡Dormir!",
                                    .german = "Schlafen!",
                                    .portuguese = "Dormir!",
                                    .french = "Dormir !",
                                    .turkish = "Uyu!"};
constexpr LocalizedText kSleepHint{.english = "Press E to sleep",
                                   .simplifiedchinese = "按E键睡觉",
                                   .russian = "Нажмите E, чтобы поспать",
                                   .spanish = "Presione E para dormir",
                                   .german = "Drücken Sie E, um zu schlafen",
                                   .portuguese = "Pressione E para dormir",
                                   .french = "Appuyez sur E pour dormir",
                                   .turkish = "Uyumak için E düğmesine basın"};
// Stands in the label without any key hint, since E does nothing at the bed before the day has
// ended.
constexpr LocalizedText kMustWork{
    .english = "I can't waste time with sleep. I must work.",
    .simplifiedchinese = "我不能把时间浪费在睡觉上。我必须工作。",
    .russian = "Я не могу тратить время на сон. Я должен работать.",
    .spanish = "No puedo perder el tiempo durmiendo. Debo trabajar.",
    .german = "Ich kann keine Zeit mit Schlafen verschwenden. Ich muss arbeiten.",
    .portuguese = "Não posso perder tempo dormindo. Eu preciso trabalhar.",
    .french = "Je ne peux pas perdre de temps à dormir. Je dois travailler.",
    .turkish = "Uyuyarak vakit kaybedemem. Çalışmalıyım."};
// Used for both medicine and gas, so the wording names neither.
constexpr LocalizedText kTooPoor{.english = "You're too poor to get this",
                                 .simplifiedchinese = "你太穷了，买不起",
                                 .russian = "Вы слишком бедны, чтобы купить это",
                                 .spanish = "Eres demasiado pobre para comprar esto",
                                 .german = "Du bist zu arm, um das zu kaufen",
                                 .portuguese = "Você é pobre demais para comprar isso",
                                 .french = "Vous êtes trop pauvre pour acheter ça",
                                 .turkish = "Bunu almak için çok fakirsin"};
// A price label is the text, the price and the currency word.
constexpr LocalizedText kBuyMedicine{.english = "Buy medicine  ",
                                     .simplifiedchinese = "购买药品  ",
                                     .russian = "Купить лекарство  ",
                                     .spanish = "Comprar medicina  ",
                                     .german = "Medizin kaufen  ",
                                     .portuguese = "Comprar remédio  ",
                                     .french = "Acheter des médicaments  ",
                                     .turkish = "İlaç satın al  "};
// The two blanks at the end separate the text from the price, because priceLabel adds no spacing
// of its own.
constexpr LocalizedText kBuyGas{.english = "Buy gas  ",
                                .simplifiedchinese = "购买汽油  ",
                                .russian = "Купить бензин  ",
                                .spanish = "Comprar gasolina  ",
                                .german = "Benzin kaufen  ",
                                .portuguese = "Comprar gasolina  ",
                                .french = "Acheter de l'essence  ",
                                .turkish = "Benzin satın al  "};
// Begins with a blank for the same reason: it follows directly on the digits.
constexpr LocalizedText kGrevnes{.english = " grevnes",
                                 .simplifiedchinese = " 元钱",
                                 .russian = " гревен",
                                 .spanish = " grevnes",
                                 .german = " Grevnes",
                                 .portuguese = " grevnes",
                                 .french = " grevnes",
                                 .turkish = " grevne"};
constexpr LocalizedText kMedicineHint{.english = "Press E to buy medicine",
                                      .simplifiedchinese = "按E键购买药品",
                                      .russian = "Нажмите E, чтобы купить лекарство",
                                      .spanish = "Presione E para comprar medicina",
                                      .german = "Drücken Sie E, um Medizin zu kaufen",
                                      .portuguese = "Pressione E para comprar remédio",
                                      .french = "Appuyez sur E pour acheter des médicaments",
                                      .turkish = "İlaç almak için E düğmesine basın"};
constexpr LocalizedText kGasHint{.english = "Press E to buy gas",
                                 .simplifiedchinese = "按E键购买汽油",
                                 .russian = "Нажмите E, чтобы купить бензин",
                                 .spanish = "Presione E para comprar gasolina",
                                 .german = "Drücken Sie E, um Benzin zu kaufen",
                                 .portuguese = "Pressione E para comprar gasolina",
                                 .french = "Appuyez sur E pour acheter de l'essence",
                                 .turkish = "Benzin almak için E düğmesine basın"};
// Replaces the price label when the tank is too full for a sale; no hint goes with it.
constexpr LocalizedText kHaveGas{.english = "You already have gas",
                                 .simplifiedchinese = "你已经有汽油了",
                                 .russian = "У вас уже есть бензин",
                                 .spanish = "Ya tienes gasolina",
                                 .german = "Du hast schon Benzin",
                                 .portuguese = "Você já tem gasolina",
                                 .french = "Vous avez déjà de l'essence",
                                 .turkish = "Zaten benzinin var"};
constexpr LocalizedText kHeadsLabel{.english = "Play heads or tails!",
                                    .simplifiedchinese = "玩正反面！",
                                    .russian = "Сыграть в орлянку!",
                                    .spanish = "¡Juega a cara o cruz!",
                                    .german = "Kopf oder Zahl spielen!",
                                    .portuguese = "Jogue cara ou coroa!",
                                    .french = "Jouez à pile ou face !",
                                    .turkish = "Yazı tura oyna!"};
constexpr LocalizedText kHeadsHint{.english = "Press E to Play heads or tails!",
                                   .simplifiedchinese = "按E键玩正反面！",
                                   .russian = "Нажмите E, чтобы сыграть в орлянку!",
                                   .spanish = "¡Presione E para jugar a cara o cruz!",
                                   .german = "Drücken Sie E, um Kopf oder Zahl zu spielen!",
                                   .portuguese = "Pressione E para jogar cara ou coroa!",
                                   .french = "Appuyez sur E pour jouer à pile ou face !",
                                   .turkish = "Yazı tura oynamak için E düğmesine basın!"};
constexpr LocalizedText kHorseLabel{.english = "Play horse bet!",
                                    .simplifiedchinese = "玩赛马下注！",
                                    .russian = "Сделать ставку на скачки!",
                                    .spanish = "¡Apuesta a los caballos!",
                                    .german = "Auf Pferde wetten!",
                                    .portuguese = "Aposte nos cavalos!",
                                    .french = "Pariez sur les chevaux !",
                                    .turkish = "At yarışına bahis oyna!"};
constexpr LocalizedText kHorseHint{.english = "Press E to Play horse bet!",
                                   .simplifiedchinese = "按E键玩赛马下注！",
                                   .russian = "Нажмите E, чтобы сделать ставку на скачки!",
                                   .spanish = "¡Presione E para apostar a los caballos!",
                                   .german = "Drücken Sie E, um auf Pferde zu wetten!",
                                   .portuguese = "Pressione E para apostar nos cavalos!",
                                   .french = "Appuyez sur E pour parier sur les chevaux !",
                                   .turkish = "At yarışına bahis oynamak için E düğmesine basın!"};
constexpr LocalizedText kBusHint{.english = "Press E to enter bus!",
                                 .simplifiedchinese = "按E键上公交车！",
                                 .russian = "Нажмите E, чтобы сесть в автобус!",
                                 .spanish = "¡Presione E para subir al autobús!",
                                 .german = "Drücken Sie E, um in den Bus einzusteigen!",
                                 .portuguese = "Pressione E para entrar no ônibus!",
                                 .french = "Appuyez sur E pour monter dans le bus !",
                                 .turkish = "Otobüse binmek için E düğmesine basın!"};
constexpr LocalizedText kNewspaperHint{.english = "Press E to read newspaper!",
                                       .simplifiedchinese = "按E键看报纸！",
                                       .russian = "Нажмите E, чтобы прочитать газету!",
                                       .spanish = "¡Presione E para leer el periódico!",
                                       .german = "Drücken Sie E, um die Zeitung zu lesen!",
                                       .portuguese = "Pressione E para ler o jornal!",
                                       .french = "Appuyez sur E pour lire le journal !",
                                       .turkish = "Gazeteyi okumak için E düğmesine basın!"};
constexpr LocalizedText kLetterHint{.english = "Press E to read letter!",
                                    .simplifiedchinese = "按E键读信！",
                                    .russian = "Нажмите E, чтобы прочитать письмо!",
                                    .spanish = "¡Presione E para leer la carta!",
                                    .german = "Drücken Sie E, um den Brief zu lesen!",
                                    .portuguese = "Pressione E para ler a carta!",
                                    .french = "Appuyez sur E pour lire la lettre !",
                                    .turkish = "Mektubu okumak için E düğmesine basın!"};
// Only a label: handIconFor shows it with the hand icon and reads no key for the car door.
constexpr LocalizedText kEnterCar{.english = "Enter Car",
                                  .simplifiedchinese = "上车",
                                  .russian = "Сесть в машину",
                                  .spanish = "Subir al coche",
                                  .german = "Ins Auto steigen",
                                  .portuguese = "Entrar no carro",
                                  .french = "Monter dans la voiture",
                                  .turkish = "Arabaya bin"};
// Status for a sickness counter below kSickFrom; the infected text takes over from exactly that
// value.
constexpr LocalizedText kHealthy{.english = "healthy",
                                 .simplifiedchinese = "健康",
                                 .russian = "здоровый",
                                 .spanish = "saludable",
                                 .german = "gesund",
                                 .portuguese = "saudável",
                                 .french = "en bonne santé",
                                 .turkish = "Sağlıklı"};
constexpr LocalizedText kInfected{.english = "Infected - (need medication)",
                                  .simplifiedchinese = "感染 - （需要药物治疗）",
                                  .russian = "Зараженный - (нужно лекарство)",
                                  .spanish = "Infectado - (necesita medicación)",
                                  .german = "Infiziert - (Medikamente benötigen)",
                                  .portuguese = "Infected - (precisa de medicação)",
                                  .french = "Infecté - (besoin de médicaments)",
                                  .turkish = "Enfekte - (ilaca ihtiyaç var)"};
// English in every language, and raised even when no language is set.
constexpr std::string_view kGiveMedicineHint = "Press E to give medicine!";

// The doors and the drawer: the hint, how long every door stays locked after one was used,
// and the cue with its volume for opening and for closing.
struct DoorKind {
    // Compared as a whole, so "doorgas" does not also match the "door" row.
    std::string_view tag;
    // Points at one of the constants above, which outlive the table.
    const LocalizedText* hint;
    float lockSeconds;
    // Names a clip field of AudioManager rather than a loaded clip, so the table can be built
    // without an AudioManager object.
    Cue openCue;
    float openVolume;
    Cue closeCue;
    float closeVolume;
};
// One row per tag; a new kind of door needs only a new row and the array size raised. Reading the
// last row: a shut drawer plays drawerOpen at volume 0.6 when used, and for the next 1.3 seconds E
// is ignored on it and on the doors alike.
const std::array<DoorKind, 4> kDoorKinds = {{
    {"door", &kDoorHint, 1.0f, &AudioManager::wood_doorOpen, 0.3f, &AudioManager::wood_doorClose,
     0.25f},
    {"doorgas", &kDoorHint, 1.3f, &AudioManager::gasDoorOpen, 0.3f, &AudioManager::gasDoorClose,
     0.25f},
    {"metaldoor", &kDoorHint, 1.4f, &AudioManager::metalDoorOpen, 0.8f,
     &AudioManager::metalDoorClose, 0.8f},
    {"drawer", &kDrawerHint, 1.3f, &AudioManager::drawerOpen, 0.6f, &AudioManager::drawerClose,
     0.6f},
}};

// Gives nullptr for a tag that is no door. handleTag uses that as its test, and door() relies on
// the test having been made.
const DoorKind* doorKindOf(std::string_view tag) {
    for (const DoorKind& kind : kDoorKinds)
        if (kind.tag == tag) return &kind;
    return nullptr;
}

// The family members by tag, with the sickness counter of each on the SleepPanel.
struct Member {
    std::string_view tag;
    // The field name on the panel, used both to read the counter and to clear it, so it must match
    // the panel's spelling exactly.
    std::string_view sickPoint;
};
// The tag and the field are not always alike: "mother" leads to "motherinLawSickPoint". That is
// why the names are listed and not put together from the tag.
constexpr std::array<Member, 4> kMembers = {{{"wife", "wifeSickPoint"},
                                             {"mother", "motherinLawSickPoint"},
                                             {"uncle", "uncleSickPoint"},
                                             {"son", "sonSickPoint"}}};

// Gives nullptr for anything that is not family. Update uses this to decide whether the status
// line must be cleared, and familyMember to decide whether there is anything to do.
const Member* memberOf(std::string_view tag) {
    for (const Member& m : kMembers)
        if (m.tag == tag) return &m;
    return nullptr;
}

// "Buy medicine  10 grevnes": the text, the price and the currency word, in one language.
std::optional<std::string> priceLabel(const engine::PreferencesStore& store,
                                      const LocalizedText& text, int price) {
    // The language is looked up once and used for both pieces, so text and currency word cannot
    // differ in language. Without a set language there is no result, and the callers leave the
    // label as infoAndCrosshair wrote it.
    const std::optional<int32_t> language = firstSetLanguage(store);
    if (!language) return std::nullopt;
    return std::string(text.inLanguage(*language)) + std::to_string(price) +
           std::string(kGrevnes.inLanguage(*language));
}

// The car-entry animation of a car door, running while its bool "enter" is set.
bool carEntryRunning(const engine::Engine& engine, const engine::Behaviour& carDoor) {
    // The door holds the scene path of the animated object, not a reference to it. A missing
    // field, a value that is no string, an object that is not found or one without an animator all
    // count as "not running", so the hand icon is then not held back by the animation.
    std::optional<engine::Json> path = bound::get(&carDoor, "enterCarAnim");
    if (!path || !path->is_string()) return false;
    const engine::GameObject* animated = engine.findPath(path->get<std::string>());
    const engine::Animator* animator =
        animated ? animated->getComponent<engine::Animator>() : nullptr;
    return animator && animator->getBool("enter");
}

}  // namespace

// Makes the fields and the two timed methods known to the engine by name. The strings repeat the
// member spelling, odd ones such as "familySitutationText" included; data that refers to a field
// by name depends on that spelling staying the same.
void PlayerRaycast::describe(engine::TypeBuilder<PlayerRaycast>& t) {
    using C = PlayerRaycast;
    t.field("myCam", &C::myCam);
    t.field("layer_mask", &C::layer_mask);
    t.field("generalInfo", &C::generalInfo);
    t.field("crosshair", &C::crosshair);
    t.field("crosshairNormal", &C::crosshairNormal);
    t.field("crosshair2", &C::crosshair2);
    t.field("sleepManager", &C::sleepManager);
    t.field("curepotion", &C::curepotion);
    t.field("sleepPanel", &C::sleepPanel);
    t.field("newspaperPanel", &C::newspaperPanel);
    t.field("letterPanel", &C::letterPanel);
    t.field("handIcon", &C::handIcon);
    t.field("playerMotor", &C::playerMotor);
    t.field("medicineCount", &C::medicineCount);
    t.field("medicineValue", &C::medicineValue);
    t.field("gasolinaValue", &C::gasolinaValue);
    t.field("familySitutationText", &C::familySitutationText);
    t.field("giveMedicineIcon", &C::giveMedicineIcon);
    t.field("healthIcon", &C::healthIcon);
    t.field("carRoot", &C::carRoot);
    t.field("gamblingHeadsOrTails", &C::gamblingHeadsOrTails);
    t.field("horseRacing", &C::horseRacing);
    t.field("busPanel", &C::busPanel);
    t.field("immigrantManager", &C::immigrantManager);
    t.field("doorDelay", &C::doorDelay);
    t.field("workDeskManager", &C::workDeskManager);
    // This name and the next are the strings that door() and showCurePotion() pass to invoke(), so
    // renaming a timed method means changing it in both places.
    t.method("DoorDelayOpener", &C::DoorDelayOpener);
    t.method("CloseCurePotion", &C::CloseCurePotion);
}
ENGINE_COMPONENT(PlayerRaycast);

// Brings the family display to its empty state before the first ray is cast. The immigrant queue
// is looked up here too, and the result replaces whatever the field held before.
void PlayerRaycast::Start() {
    setShown(giveMedicineIcon, false);
    setShown(healthIcon, false);
    setText(familySitutationText, "");
    // The queue may sit on an object that is hidden while the player walks.
    immigrantManager = engine().findObjectOfType<ImmigrantManager>(true);
}

void PlayerRaycast::Update() {
    // Emptied first so that a missed ray, or a missing camera, cannot leave last frame's object as
    // the target.
    hit = {};
    // Without a camera no ray is cast, hit stays empty and the frame ends in nothingHit().
    if (const engine::Camera* view = myCam.get()) {
        if (auto found = engine().service<engine::PhysicsScene>().raycastFrom(
                view->transform(), kRayLength, static_cast<uint32_t>(layer_mask)))
            hit = *found;
    }
    engine::GameObject* target = hit.object.get();
    if (!target) {
        nothingHit();
        return;
    }
    // Looking from a relative to any other object must take the status line and both icons away.
    // For a relative they are left alone here, because familyMember() sets them at the end of the
    // same frame.
    if (!memberOf(target->tag())) {
        setText(familySitutationText, "");
        setShown(giveMedicineIcon, false);
        setShown(healthIcon, false);
    }
    // Has to run before handleTag: it rewrites or clears the label every frame, and would wipe the
    // text a handler had just written.
    infoAndCrosshair(*target);
    // May replace the object's name with an action or a price. handIconFor comes after it, so the
    // car door label wins over both.
    handleTag(*target);
    // An action may have removed what was hit (a bought bottle); it still counts this frame.
    handIconFor(*target);
    // Comes last and uses its own status line, so a relative's name in the general label stays
    // readable beside the health status.
    familyMember(*target);
}

// Undoes what the other steps may have put on screen. The medicine indicator is left out on
// purpose of the flow: it is hidden by its own timer, even if the player looks away meanwhile.
void PlayerRaycast::nothingHit() {
    clearLabel();
    setText(familySitutationText, "");
    setCrosshair(crosshairNormal);
    setShown(giveMedicineIcon, false);
    setShown(healthIcon, false);
    setShown(handIcon, false);
}

// The name of a usable town object under the crosshair. Objects of the desk say nothing here:
// the desk ray labels them.
void PlayerRaycast::infoAndCrosshair(const engine::GameObject& target) {
    // Marker and item info are independent, which gives these cases. Info without a marker: the
    // name and crosshair2. A desk marker: no name and the normal crosshair, with or without info.
    // A town marker without info: no name, but still crosshair2.
    const Crosshair* marker = target.getComponent<Crosshair>();
    const bool deskItem = marker && marker->deskItem;
    if (const GlobalItemInfo* info = target.getComponent<GlobalItemInfo>(); info && !deskItem) {
        setText(generalInfo, info->itemInfo);
        setCrosshair(crosshair2);
    } else {
        clearLabel();
        setCrosshair(crosshairNormal);
    }
    // A marker has the last word on the crosshair and overrides the choice made from the item info
    // above; without a marker that choice stands.
    if (marker) setCrosshair(deskItem ? crosshairNormal : crosshair2);
}

// An object has one tag and the tags tested here are all different, so at most one handler runs
// per frame. Relatives and car doors are not listed: familyMember() and handIconFor() deal with
// them afterwards.
void PlayerRaycast::handleTag(engine::GameObject& target) {
    const std::string& tag = target.tag();
    if (doorKindOf(tag)) door(target);
    if (tag == "bed") bed();
    if (tag == "medicine") medicine(target);
    if (tag == "gasolina") gasoline(target);
    // The two wagering tables differ only in their texts and in the event they raise, so they
    // share one handler.
    if (tag == "heads") handOver(kHeadsLabel, kHeadsHint, gamblingHeadsOrTails);
    if (tag == "horseracing") handOver(kHorseLabel, kHorseHint, horseRacing);
    if (tag == "bus") bus();
    if (tag == "newspaper") newspaper();
    if (tag == "letter") letter();
}

// Doors and drawers open and close through the bool "open" of the nearest animator on the
// object or above it. After each use every door and drawer is locked for the kind's time.
void PlayerRaycast::door(engine::GameObject& target) {
    // Dereferenced without a test, so door() may only be called for a tag that doorKindOf() knows,
    // as handleTag makes sure.
    const DoorKind& kind = *doorKindOf(target.tag());
    engine::Animator* animator = target.getComponentInParent<engine::Animator>();
    // With nothing to animate the door offers neither label nor hint, and the lock is not touched.
    if (!animator) return;
    // The state before the key press. The label names what E would do next, so an open door shows
    // the closing label.
    const bool open = animator->getBool("open");
    label(open ? kCloseLabel : kOpenLabel);
    hint(*kind.hint);
    // doorDelay is true while doors may be used and false while they are locked. The test comes
    // after the label and the hint, so both stay on screen during the lock and only the key is
    // ignored.
    if (!interactPressed() || !doorDelay) return;
    doorDelay = false;
    // The lock time comes from the door that was used, not from the one tried next: after a metal
    // door a drawer also waits 1.4 seconds, although its own row says 1.3.
    invoke("DoorDelayOpener", kind.lockSeconds);
    animator->setBool("open", !open);
    // Still the old state, so true means the door is closing now and the closing cue is the right
    // one.
    if (open)
        AudioManager::request(kind.closeCue, kind.closeVolume, 0);
    else
        AudioManager::request(kind.openCue, kind.openVolume, 0);
}

void PlayerRaycast::bed() {
    // A missing queue is treated like an unfinished day: without it the player cannot sleep.
    const ImmigrantManager* queue = immigrantManager.get();
    if (!queue || !queue->dayEnd) {
        label(kMustWork);
        return;
    }
    label(kSleepLabel);
    hint(kSleepHint);
    if (!interactPressed()) return;
    // What sleeping does is left to the listeners of this event. The label and crosshair are reset
    // only after they have run.
    sleepManager.invoke();
    clearLabel();
    AudioManager::request(&AudioManager::enterbed, 1.0f, 0);
    setCrosshair(crosshairNormal);
}

void PlayerRaycast::medicine(engine::GameObject& target) {
    // Having exactly the price is enough: with a price of 10, a player with 10 may buy and is left
    // with 0, while one with 9 sees the refusal and no hint. Since the check returns early, a
    // purchase cannot take the money below zero.
    if (money() < medicineValue) {
        label(kTooPoor);
        return;
    }
    // Without a set language the price is not written, but the handler goes on and E still buys.
    if (auto text = priceLabel(store(), kBuyMedicine, medicineValue)) setText(generalInfo, *text);
    hint(kMedicineHint);
    if (!interactPressed()) return;
    // Raised before showCurePotion(), which prints the current count; the other way round the
    // indicator would show one bottle too few.
    ++medicineCount;
    progress::addMoney(store(), -medicineValue);
    // The bottle in the scene is the goods, so buying removes it and each one can be sold only
    // once.
    engine().destroy(&target);
    clearLabel();
    showCurePotion();
    AudioManager::request(&AudioManager::buyMedicine, 0.3f, 0);
}

// Gasoline is sold only while the car's tank is below 90; without a car in the scene the
// stand does nothing, so no money is taken for fuel that goes nowhere.
void PlayerRaycast::gasoline(engine::GameObject& target) {
    // The car is reached by component and field name. If its fuel cannot be read, the handler
    // stops before any label, hint or payment.
    engine::Behaviour* car = bound::find(carRoot.get(), "RearWheelDrive");
    const std::optional<float> fuel = bound::getNumber(car, "fuel");
    if (!fuel) return;
    // Money is tested before the tank, so a player who can't pay sees the refusal even when the
    // car needs no gas.
    if (money() < gasolinaValue) {
        label(kTooPoor);
        return;
    }
    // The limit itself counts as full: with the limit at 90, a tank at 89.5 can still be filled
    // and one at 90 cannot.
    if (*fuel >= kFullTankFrom) {
        label(kHaveGas);
        return;
    }
    if (auto text = priceLabel(store(), kBuyGas, gasolinaValue)) setText(generalInfo, *text);
    hint(kGasHint);
    if (!interactPressed()) return;
    progress::addMoney(store(), -gasolinaValue);
    engine().destroy(&target);
    clearLabel();
    AudioManager::request(&AudioManager::buyMedicine, 0.3f, 0);
    // The tank is set to a fixed level, not topped up by an amount, so 20 and 80 both end at
    // kFilledFuel for the same price. Both fields get the same value to keep them in step.
    bound::set(car, "fuel", kFilledFuel);
    bound::set(car, "fuelCount", kFilledFuel);
}

// The wagering tables open their own panels.
void PlayerRaycast::handOver(const LocalizedText& labelText, const LocalizedText& hintText,
                             const engine::Event& open) {
    // Label and hint are renewed every frame while the table is in view; only the key press goes
    // further.
    label(labelText);
    hint(hintText);
    if (!interactPressed()) return;
    // Cleared before the event, so the invitation is already gone when the listeners open their
    // panel.
    clearLabel();
    open.invoke();
}

// Writes no label of its own, so the name from the object's item info, if it has one, stays beside
// the hint until E is pressed.
void PlayerRaycast::bus() {
    hint(kBusHint);
    if (!interactPressed()) return;
    clearLabel();
    busPanel.invoke();
}

void PlayerRaycast::newspaper() {
    hint(kNewspaperHint);
    // The ray keeps running while the page is open and may still hit the paper. Without the second
    // test another press would play the sound again and hold the player once more.
    if (!interactPressed() || isShown(newspaperPanel)) return;
    // Showing the page is also what makes it fill itself with the day's news, so nothing has to be
    // passed to it here.
    setShown(newspaperPanel, true);
    clearLabel();
    AudioManager::request(&AudioManager::newspaper, 0.5f, 0);
    // Pairs with the page's quit button, which lets the player walk again.
    holdPlayer();
}

// The letter is not opened over the newspaper page.
void PlayerRaycast::letter() {
    hint(kLetterHint);
    if (!interactPressed() || isShown(newspaperPanel)) return;
    setShown(letterPanel, true);
    bound::call(bound::findInScene(engine(), "GameTips"), "setTipsIndex", 1);
    clearLabel();
    // Uses the newspaper's paper sound, but at 0.2 instead of 0.5.
    AudioManager::request(&AudioManager::newspaper, 0.2f, 0);
    holdPlayer();
}

void PlayerRaycast::handIconFor(const engine::GameObject& target) {
    // Car doors are known by their component and not by their tag, so a car door may carry any
    // tag.
    if (const engine::Behaviour* carDoor = bound::find(&target, "EnterCarScript")) {
        const WorkDeskManager* shift = workDeskManager.get();
        // The icon is withheld while the entry animation plays and during a work shift. A missing
        // desk manager counts as no shift.
        if (carEntryRunning(engine(), *carDoor) || (shift && shift->isWork)) {
            setShown(handIcon, false);
        } else {
            setShown(handIcon, true);
            label(kEnterCar);
        }
        // Ends here so that the general rule below cannot change the icon again for a car door.
        return;
    }
    // Written for every other target, so the icon also disappears when the view moves straight
    // from a usable object to a plain one without passing through empty space.
    setShown(handIcon, target.getComponent<Handicon>() != nullptr);
}

// A sick member (counter 11 or more) can be given one bottle, which clears the counter; the
// status line turns "healthy" in the next frame.
void PlayerRaycast::familyMember(const engine::GameObject& target) {
    const Member* member = memberOf(target.tag());
    if (!member) return;
    // The counters belong to the sleep panel and are read anew each frame, so a change made there
    // shows at once. If the panel or the counter can't be read, status and icons stay as they are.
    engine::Behaviour* panel = bound::find(sleepPanel.get(), "SleepPanel");
    const std::optional<float> counter = bound::getNumber(panel, member->sickPoint);
    if (!counter) return;
    // Only the text depends on a set language; the icons below are switched either way.
    auto status = [&](const LocalizedText& texts) {
        if (auto text = chooseLanguage(store(), texts)) setText(familySitutationText, *text);
    };
    // Counter 10 is still healthy and 11 is sick. The healthy branch returns, so no bottle can be
    // spent on someone who does not need it.
    if (*counter < kSickFrom) {
        status(kHealthy);
        setShown(giveMedicineIcon, false);
        setShown(healthIcon, true);
        return;
    }
    status(kInfected);
    // Goes to the tooltip directly and not through hint(), which would show nothing when no
    // language is set.
    if (Tooltip* pop = Tooltip::Instance.get()) pop->ShowTooltip(std::string(kGiveMedicineHint));
    setShown(healthIcon, true);
    setShown(giveMedicineIcon, true);
    if (!interactPressed()) return;
    // Without a bottle the press only brings up the indicator with the current count, so the
    // player sees why nothing was given. The counter is not touched.
    if (medicineCount < 1) {
        showCurePotion();
        return;
    }
    status(kInfected);
    --medicineCount;
    // Set to 0 and not lowered by a step, so one bottle cures a counter of 11 as fully as one of
    // 30. On the next frame the test above finds it below the limit.
    bound::set(panel, member->sickPoint, 0);
    // Only the medicine icon goes; the health icon is shown for healthy and sick relatives alike.
    setShown(giveMedicineIcon, false);
    AudioManager::request(&AudioManager::drinkPotion, 0.5f, 0);
}

// Called by the timer that showCurePotion() starts, under the name registered in describe().
void PlayerRaycast::CloseCurePotion() { setShown(curepotion, false); }

// The one place where the key is read, so all actions here react to the same button name.
bool PlayerRaycast::interactPressed() const { return input().buttonDown("keye"); }

// With no language set the label keeps its earlier text and is not blanked; clearLabel() is the
// way to empty it.
void PlayerRaycast::label(const LocalizedText& texts) {
    if (auto text = chooseLanguage(store(), texts)) setText(generalInfo, *text);
}

void PlayerRaycast::clearLabel() { setText(generalInfo, ""); }

// Handlers call this every frame while their object is in view. It stays silent when no language
// is set or when there is no tooltip object.
void PlayerRaycast::hint(const LocalizedText& texts) {
    auto text = chooseLanguage(store(), texts);
    if (!text) return;
    if (Tooltip* pop = Tooltip::Instance.get()) pop->ShowTooltip(*text);
}

void PlayerRaycast::setCrosshair(const std::string& image) {
    if (engine::Image* picture = crosshair.get()) picture->image = image;
}

// Called after buying a bottle and after trying to give one without having any, so the number
// shown can also be 0.
void PlayerRaycast::showCurePotion() {
    engine::GameObject* indicator = curepotion.get();
    // Without an indicator there is nothing to hide later, so no timer is started either.
    if (!indicator) return;
    indicator->setActive(true);
    // The count is optional: an indicator without a text below it is still shown and hidden on
    // time.
    if (engine::Text* count = indicator->getComponentInChildren<engine::Text>())
        count->text = std::to_string(medicineCount);
    invoke("CloseCurePotion", kCurePotionSeconds);
}

// Only sets the hold and never lifts it; that belongs to whatever closes the opened page.
void PlayerRaycast::holdPlayer() {
    if (FirstPersonController* motor = playerMotor.get()) motor->stuck = true;
}

// Read from the store on each call and not kept in a field, so a price check sees the result of
// the purchase before it.
int PlayerRaycast::money() const { return progress::money(store()); }

}  // namespace game
