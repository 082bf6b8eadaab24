// The walking player: a capsule moved over the ground by the on-screen joystick, a camera at head
// height turned by dragging (MouseLook), footsteps chosen by the tag of the ground, a head bob and
// a landing dip, and pushing of loose bodies.
//
// Lives on the player object (tagged "Player") with a CharacterCollider and an AudioSource; the
// camera is a child object carrying the MouseLook (and the Camera, for the field-of-view kick).
// Other parts of the game hold the player through two flags: `stuck` (no moving) and the
// class-wide `mouseStuck` (no looking around).
#pragma once

#include <optional>
#include <vector>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/physics_scene.h"
#include "engine/render.h"
#include "game/town/mouse_look.h"
#include "game/town/view_effects.h"

namespace game {

class FirstPersonController : public engine::Behaviour {
public:
    // Joystick "Vertical" beyond this runs.
    static constexpr float kRunThreshold = 0.7f;
    // How long the ground probe under legPosition reaches, units.
    static constexpr float kGroundProbeLength = 1;

    bool m_IsWalking = true;          // run state: false while running
    float m_WalkSpeed = 1.75f;        // units per second
    float m_RunSpeed = 3.5f;          // units per second
    float m_RunstepLenghten = 0.7f;   // step-cycle factor while running: longer strides
    float m_JumpSpeed = 4;            // units per second, upwards
    float m_StickToGroundForce = 10;  // downward speed kept while grounded, units per second
    float m_GravityMultiplier = 2;
    engine::Ref<MouseLook> m_MouseLook;
    bool m_UseFovKick = true;
    FovKick m_FovKick;
    bool m_UseHeadBob = true;
    HeadBob m_HeadBob;
    JumpBob m_JumpBob;
    // Step-cycle distance between two footsteps; the cycle advances by the body's speed plus
    // the input speed, so walking at m_WalkSpeed sounds a step about every 0.5 s.
    float m_StepInterval = 1.75f;
    // Per ground kind; index 0 holds the clip played last, so it is never picked twice running.
    std::vector<engine::AudioClip> m_GrassFootstepSounds;
    std::vector<engine::AudioClip> m_DirtFootstepSounds;
    std::vector<engine::AudioClip> m_WoodFootstepSounds;
    std::vector<engine::AudioClip> m_AsphaltFootstepSounds;
    engine::AudioClip m_JumpSound;
    engine::AudioClip m_LandSound;
    engine::ObjectRef legPosition;  // the point the ground is probed from (near the feet)
    engine::Ref<engine::Animator> handAnimator;  // the visible hand; bool "run"

    // Run state.
    std::optional<engine::RaycastHit> legHit;  // the ground under legPosition this frame
    engine::Ref<engine::Camera> m_Camera;
    bool m_Jump = false;
    engine::Vec2 m_Input;
    engine::Vec3 m_MoveDir;
    engine::Ref<engine::CharacterCollider> m_CharacterController;
    uint8_t m_CollisionFlags = 0;
    bool m_PreviouslyGrounded = true;
    engine::Vec3 m_OriginalCameraPosition;
    float m_StepCycle = 0;
    float m_NextStep = 0;
    bool m_Jumping = false;
    engine::Ref<engine::AudioSource> m_AudioSource;

    // While set the player does not move, whatever the joystick says.
    bool stuck = false;
    // While set nobody can look around. Shared by every controller and kept across scene
    // loads until cleared.
    static inline bool mouseStuck = false;

    static void describe(engine::TypeBuilder<FirstPersonController>& t);

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    float GetInput();
    void ProgressStepCycle(float speed);
    void PlayFootStepAudio();
    void PlayLandingSound();
    void UpdateCameraPosition(float speed);
    void PushTouchedBodies();
    engine::Transform* cameraTransform() const;
    void playOneShot(const engine::AudioClip& clip);
};

}  // namespace game
