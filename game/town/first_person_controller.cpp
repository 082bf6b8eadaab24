/*
 * Turns axis input into the motion, view and sounds of the player's capsule, split between two
 * steps. Update samples what belongs to the frame: the ground ray, the look, the jump press and
 * the moment of landing. FixedUpdate builds the velocity m_MoveDir, moves the body, pushes what it
 * touched, and last advances the footsteps and the camera bob, which read the body's velocity
 * after the move. m_Jump, m_Jumping, legHit and m_MoveDir.y carry state between the two steps.
 */
#include "game/town/first_person_controller.h"

#include <utility>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/time.h"

namespace game {

using engine::Vec3;

namespace {

// Below this speed (m/s) the body counts as standing: the capsule's own settling is no walk.
constexpr float kMovingSpeedSquared = 1e-4f;

}  // namespace

void FirstPersonController::describe(engine::TypeBuilder<FirstPersonController>& t) {
    t.field("m_WalkSpeed", &FirstPersonController::m_WalkSpeed);
    t.field("m_RunSpeed", &FirstPersonController::m_RunSpeed);
    t.field("m_RunstepLenghten", &FirstPersonController::m_RunstepLenghten);
    t.field("m_JumpSpeed", &FirstPersonController::m_JumpSpeed);
    t.field("m_StickToGroundForce", &FirstPersonController::m_StickToGroundForce);
    t.field("m_GravityMultiplier", &FirstPersonController::m_GravityMultiplier);
    t.field("m_MouseLook", &FirstPersonController::m_MouseLook);
    t.field("m_UseFovKick", &FirstPersonController::m_UseFovKick);
    t.field("m_FovKick", &FirstPersonController::m_FovKick);
    t.field("m_UseHeadBob", &FirstPersonController::m_UseHeadBob);
    t.field("m_HeadBob", &FirstPersonController::m_HeadBob);
    t.field("m_JumpBob", &FirstPersonController::m_JumpBob);
    t.field("m_StepInterval", &FirstPersonController::m_StepInterval);
    t.field("m_GrassFootstepSounds", &FirstPersonController::m_GrassFootstepSounds);
    t.field("m_DirtFootstepSounds", &FirstPersonController::m_DirtFootstepSounds);
    t.field("m_WoodFootstepSounds", &FirstPersonController::m_WoodFootstepSounds);
    t.field("m_AsphaltFootstepSounds", &FirstPersonController::m_AsphaltFootstepSounds);
    t.field("m_JumpSound", &FirstPersonController::m_JumpSound);
    t.field("m_LandSound", &FirstPersonController::m_LandSound);
    t.field("legPosition", &FirstPersonController::legPosition);
    t.field("handAnimator", &FirstPersonController::handAnimator);
    t.field("stuck", &FirstPersonController::stuck);
}
ENGINE_COMPONENT(FirstPersonController);

engine::Transform* FirstPersonController::cameraTransform() const {
    MouseLook* look = m_MouseLook.get();
    return look ? &look->transform() : nullptr;
}

void FirstPersonController::Start() {
    m_CharacterController = getComponent<engine::CharacterCollider>();
    m_AudioSource = getComponent<engine::AudioSource>();
    engine::Transform* camera = cameraTransform();
    m_Camera = camera ? camera->gameObject().getComponent<engine::Camera>() : nullptr;
    if (camera) m_OriginalCameraPosition = camera->localPosition();
    m_HeadBob.setup(m_OriginalCameraPosition, m_StepInterval);
    if (m_Camera) m_FovKick.setup(m_Camera->fieldOfView);
    m_StepCycle = 0;
    // Both values are 0 here, so the first step that moves the player already passes the threshold
    // and asks for a footstep.
    m_NextStep = m_StepCycle / 2;
    m_Jumping = false;
    if (camera) m_MouseLook->Init(transform(), *camera);
    log(std::string("鼠标能否移动:") + (mouseStuck ? "False" : "True"));
}

void FirstPersonController::Update() {
    engine::CharacterCollider* body = m_CharacterController.get();
    const engine::Transform& leg = legPosition ? legPosition->transform() : transform();
    legHit = engine().service<engine::PhysicsScene>().raycast(
        leg.position(), -Vec3::up(), kGroundProbeLength, engine::kAllLayers, {false, body});

    if (engine::Transform* camera = cameraTransform())
        m_MouseLook->LookRotation(transform(), *camera);

    // Latched, because the press shows for one frame and FixedUpdate may not run in it.
    // FixedUpdate clears it only on the ground, so a press in the air is kept and jumps on
    // landing.
    if (!m_Jump) m_Jump = input().buttonDown("Jump");
    const bool grounded = body && body->isGrounded();
    if (!m_PreviouslyGrounded && grounded) {
        m_JumpBob.start(time().time);
        PlayLandingSound();
        m_MoveDir.y = 0;
        m_Jumping = false;
    }
    // Walking off an edge: m_MoveDir.y still holds the sticking speed, -10 by default, and the
    // fall would start that fast. A jump is left out, as its upward speed must survive.
    if (!grounded && !m_Jumping && m_PreviouslyGrounded) m_MoveDir.y = 0;
    m_PreviouslyGrounded = grounded;

    if (m_UseFovKick && m_Camera) m_Camera->fieldOfView = m_FovKick.update(time().deltaTime);
}

void FirstPersonController::FixedUpdate() {
    engine::CharacterCollider* body = m_CharacterController.get();
    if (!body) return;
    engine::PhysicsScene& physics = engine().service<engine::PhysicsScene>();
    const float dt = time().deltaTime;
    const float speed = GetInput();

    // Walk along the ground's slope rather than into or off it.
    Vec3 desiredMove = transform().forward() * m_Input.y + transform().right() * m_Input.x;
    const Vec3 centre = transform().position() + transform().rotation() * body->center;
    auto ground = physics.sphereCast(centre, body->radius, -Vec3::up(), body->height / 2,
                                     engine::kAllLayers, {false, body});
    const Vec3 normal = ground ? ground->normal : Vec3::up();
    // Taking out the part along the normal leaves a direction in the ground's plane, and
    // normalizing drops the stick's tilt: direction counts here, not strength. Only x and z are
    // used, so on a 30 degree climb a walk of 1.75 goes forward at about 1.52.
    desiredMove = (desiredMove - normal * engine::dot(desiredMove, normal)).normalized();

    const float groundSpeed = stuck ? 0 : speed;
    m_MoveDir.x = desiredMove.x * groundSpeed;
    m_MoveDir.z = desiredMove.z * groundSpeed;
    if (body->isGrounded()) {
        m_MoveDir.y = -m_StickToGroundForce;
        if (m_Jump && !stuck) {
            m_MoveDir.y = m_JumpSpeed;
            playOneShot(m_JumpSound);
            m_Jumping = true;
        }
        // Cleared even when stuck, so a press made while held does not jump on release.
        m_Jump = false;
    } else {
        // y carries over from step to step and gathers speed, while x and z were set afresh above,
        // so the player steers in the air too.
        m_MoveDir += physics.world().gravity() * m_GravityMultiplier * dt;
    }
    m_CollisionFlags = body->move(m_MoveDir * dt);
    PushTouchedBodies();

    ProgressStepCycle(speed);
    UpdateCameraPosition(speed);
}

float FirstPersonController::GetInput() {
    const float horizontal = input().axis("Horizontal");
    const float vertical = input().axis("Vertical");
    const bool wasWalking = m_IsWalking;
    // Only forward tilt runs; backwards or sideways stays at m_WalkSpeed. The raw axis is tested,
    // before the diagonal is shortened below: (1, 1) runs although it becomes (0.71, 0.71).
    m_IsWalking = !(vertical > kRunThreshold);
    if (handAnimator) handAnimator->setBool("run", !m_IsWalking && !stuck);
    const float speed = m_IsWalking ? m_WalkSpeed : m_RunSpeed;

    m_Input = {horizontal, vertical};
    if (m_Input.length() > 1) m_Input = m_Input * (1 / m_Input.length());

    engine::CharacterCollider* body = m_CharacterController.get();
    const bool moving = body && body->velocity().lengthSquared() > kMovingSpeedSquared;
    // The kick belongs to the step in which the state flips; a flip while the body stands still
    // gives none.
    if (m_IsWalking != wasWalking && m_UseFovKick && moving) {
        if (m_IsWalking)
            m_FovKick.kickDown();
        else
            m_FovKick.kickUp();
    }
    return speed;
}

void FirstPersonController::ProgressStepCycle(float speed) {
    const Vec3 velocity = m_CharacterController->velocity();
    // Both are asked for: input alone would count steps against a wall, and velocity alone would
    // count them in a fall.
    if (velocity.lengthSquared() > kMovingSpeedSquared && (m_Input.x != 0 || m_Input.y != 0)) {
        const float stride = m_IsWalking ? 1 : m_RunstepLenghten;
        // Running at the default values adds 3.5 + 3.5 * 0.7 = 5.95 per second, a step about every
        // 0.29 s.
        m_StepCycle += (velocity.length() + speed * stride) * time().deltaTime;
    }
    if (!(m_StepCycle > m_NextStep)) return;
    m_NextStep = m_StepCycle + m_StepInterval;
    PlayFootStepAudio();
}

void FirstPersonController::PlayFootStepAudio() {
    // The controller is not tested for null here, since FixedUpdate returns early without one.
    // legHit dates from the last Update, so its object is looked up again below.
    if (!m_CharacterController->isGrounded() || !legHit) return;
    const engine::GameObject* ground = legHit->object.get();
    if (!ground) return;
    std::vector<engine::AudioClip>* clips = nullptr;
    if (ground->compareTag("grass"))
        clips = &m_GrassFootstepSounds;
    else if (ground->compareTag("asphalt"))
        clips = &m_AsphaltFootstepSounds;
    else if (ground->compareTag("wood"))
        clips = &m_WoodFootstepSounds;
    else if (ground->compareTag("dirt"))
        clips = &m_DirtFootstepSounds;
    if (!clips || clips->empty()) return;
    // A single clip has nothing to alternate with; it simply plays every step.
    if (clips->size() == 1) {
        playOneShot(clips->front());
        return;
    }
    // Pick from all but the last one played (kept at index 0), then make this one the last.
    const int n = random().range(1, static_cast<int>(clips->size()));
    playOneShot((*clips)[n]);
    // [A, B, C] with n = 2 plays C and becomes [C, B, A], so the next draw is between B and A.
    std::swap((*clips)[n], (*clips)[0]);
}

void FirstPersonController::PlayLandingSound() {
    playOneShot(m_LandSound);
    // Puts the next footstep a little after the landing sound: about 0.14 s at walking pace, 0.5 /
    // 3.5.
    m_NextStep = m_StepCycle + 0.5f;
}

void FirstPersonController::UpdateCameraPosition(float speed) {
    engine::Transform* camera = cameraTransform();
    if (!m_UseHeadBob || !camera) return;
    const engine::CharacterCollider& body = *m_CharacterController;
    const float landingDip = m_JumpBob.offset(time().time);
    Vec3 position;
    if (body.velocity().lengthSquared() > kMovingSpeedSquared && body.isGrounded()) {
        const float stride = m_IsWalking ? 1 : m_RunstepLenghten;
        // The same sum drives the step cycle, so the bob keeps pace with the footsteps.
        position = m_HeadBob.doHeadBob(body.velocity().length() + speed * stride, time().deltaTime);
        position.y -= landingDip;
    } else {
        position = camera->localPosition();
        // Measured from the resting height; subtracting from the current one would sink the camera
        // further with each step of the dip.
        position.y = m_OriginalCameraPosition.y - landingDip;
    }
    camera->setLocalPosition(position);
}

// Loose bodies the player walks into get a nudge along the player's stride. The stride is the
// velocity the controller asks for: the capsule's actual velocity is nil while the very box it
// pushes blocks it, which would leave every box where it is.
void FirstPersonController::PushTouchedBodies() {
    const Vec3 stride{m_MoveDir.x, 0, m_MoveDir.z};
    for (const engine::ControllerHit& hit : m_CharacterController->touchedBodies()) {
        if (hit.below) continue;
        engine::Collider* collider = hit.collider.get();
        engine::Rigidbody* rigidbody = collider ? collider->attachedRigidbody() : nullptr;
        if (!rigidbody || rigidbody->isKinematic) continue;
        // Given on each fixed step of contact and not scaled by its length, so the total push
        // depends on the fixed rate; walking at 1.75 gives 0.175 each time.
        rigidbody->applyImpulse(stride * 0.1f, hit.point);
    }
}

void FirstPersonController::playOneShot(const engine::AudioClip& clip) {
    if (engine::AudioSource* source = m_AudioSource.get(); source && clip)
        source->playOneShot(clip);
}

}  // namespace game
