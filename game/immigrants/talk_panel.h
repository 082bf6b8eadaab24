// The player character's own remarks: a one-line subtitle panel shared by the whole game
// scene. It shows one remark at a time and then ignores further remarks until 10 s after the
// remark was shown; a remark sent while busy is dropped, not queued.
//
// Callers choose the remark's language themselves and pass the chosen text.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace game {

class TalkPanel : public engine::Behaviour {
public:
    // The scene's panel, set when it is set up; reads as absent once it is destroyed.
    static engine::Ref<TalkPanel> Instance;

    bool talkOn = true;  // the panel accepts a new remark
    float timer = 0;     // seconds since the last remark was shown, counted while busy
    engine::Ref<engine::Animator> talkAnimator;  // trigger "on" shows the panel
    engine::Ref<engine::Text> talkText;          // the remark

    static constexpr float kLockOutSeconds = 10;

    // Writes `txt` into the label at once and shows the panel after `delaySeconds`, unless
    // the panel is busy.
    void Talk(std::string txt, float delaySeconds = 0);

    static void describe(engine::TypeBuilder<TalkPanel>& t);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Routine show(float delaySeconds);
};

}  // namespace game
