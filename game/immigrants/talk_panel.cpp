#include "game/immigrants/talk_panel.h"

#include "engine/animator.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "game/progress/audio_manager.h"

namespace game {

engine::Ref<TalkPanel> TalkPanel::Instance;

namespace {
// From the panel's "on" to the talk cue: the panel is on screen by then.
constexpr float kCueAfterShowSeconds = 0.35f;
}  // namespace

void TalkPanel::Awake() { Instance = this; }

void TalkPanel::Talk(std::string txt, float delaySeconds) {
    if (!talkOn) return;  // busy: the remark is dropped, not queued
    talkOn = false;
    if (engine::Text* label = talkText.get()) label->text = std::move(txt);
    startRoutine(show(delaySeconds));
}

engine::Routine TalkPanel::show(float delaySeconds) {
    co_await engine::waitSeconds(delaySeconds);
    // The lock-out counts from the moment the remark is shown, not from the call.
    timer = 0;
    if (engine::Animator* animator = talkAnimator.get()) animator->setTrigger("on");
    co_await engine::waitSeconds(kCueAfterShowSeconds);
    AudioManager::request(&AudioManager::talk, 0.5f, 0);
}

void TalkPanel::Update() {
    if (talkOn) return;
    timer += time().deltaTime;
    if (timer > kLockOutSeconds) {
        timer = 0;
        talkOn = true;
    }
}

void TalkPanel::describe(engine::TypeBuilder<TalkPanel>& t) {
    t.field("talkOn", &TalkPanel::talkOn);
    t.field("timer", &TalkPanel::timer);
    t.field("talkAnimator", &TalkPanel::talkAnimator);
    t.field("talkText", &TalkPanel::talkText);
    t.method("Talk", &TalkPanel::Talk);
}

ENGINE_COMPONENT(TalkPanel);

}  // namespace game
