/*
 * Gives a humanoid eleven Bullet bodies that follow its bones while it lives and drive them once
 * it is dead. The first enable builds bodies and joints from a table of parts, finding bones by
 * name and creating those that are absent; later enables only put them back into the physics
 * world. While registered, the puppet is called around each physics step: before it, live bodies
 * are moved to their bones, or dead ones carried along with the root; after it, dead bodies write
 * their poses to the bones. SetDead switches between the two modes and there is no way back.
 */
#include "engine/physics/RagdollPuppet.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

namespace {

using detail::FromBt;
using detail::ToBt;

// Root marks the pelvis, which has no parent and gets no constraint.
enum class Joint { Root, Cone, Hinge };

// A standing humanoid 1.8 m tall, origin between the feet, +X to its right, +Z forward.
struct PartSpec {
    const char* name;
    // A parent must stand before its children in the table, because Build uses the parent's bone
    // when it creates a child's.
    int parent;  // index into the table, -1 for the pelvis
    Vector3 center;
    bool capsule;
    // For capsules the third number is kX or kY stored as a float, and Build casts it back.
    Vector3 size;   // box: full size; capsule: (radius, full length, axis)
    Vector3 pivot;  // joint position, where the part meets its parent
    Joint joint;
    // Fraction of the total mass; the table's shares add up to 1, so at 60 the spine weighs 15.
    float massShare;
};

constexpr int kX = 0, kY = 1;
const PartSpec kParts[] = {
    {"Pelvis", -1, {0, 1.0f, 0}, false, {0.34f, 0.22f, 0.2f}, {0, 1.0f, 0}, Joint::Root, 0.15f},
    {"Spine", 0, {0, 1.3f, 0}, false, {0.38f, 0.38f, 0.22f}, {0, 1.11f, 0}, Joint::Cone, 0.25f},
    {"Head", 1, {0, 1.62f, 0}, false, {0.22f, 0.24f, 0.22f}, {0, 1.5f, 0}, Joint::Cone, 0.08f},
    {"UpperArm.L", 1, {-0.37f, 1.42f, 0}, true, {0.06f, 0.3f, kX}, {-0.22f, 1.42f, 0}, Joint::Cone, 0.04f},
    {"LowerArm.L", 3, {-0.66f, 1.42f, 0}, true, {0.05f, 0.28f, kX}, {-0.52f, 1.42f, 0}, Joint::Hinge, 0.03f},
    {"UpperArm.R", 1, {0.37f, 1.42f, 0}, true, {0.06f, 0.3f, kX}, {0.22f, 1.42f, 0}, Joint::Cone, 0.04f},
    {"LowerArm.R", 5, {0.66f, 1.42f, 0}, true, {0.05f, 0.28f, kX}, {0.52f, 1.42f, 0}, Joint::Hinge, 0.03f},
    {"UpperLeg.L", 0, {-0.1f, 0.7f, 0}, true, {0.08f, 0.44f, kY}, {-0.1f, 0.92f, 0}, Joint::Cone, 0.1f},
    {"LowerLeg.L", 7, {-0.1f, 0.26f, 0}, true, {0.07f, 0.44f, kY}, {-0.1f, 0.48f, 0}, Joint::Hinge, 0.09f},
    {"UpperLeg.R", 0, {0.1f, 0.7f, 0}, true, {0.08f, 0.44f, kY}, {0.1f, 0.92f, 0}, Joint::Cone, 0.1f},
    {"LowerLeg.R", 9, {0.1f, 0.26f, 0}, true, {0.07f, 0.44f, kY}, {0.1f, 0.48f, 0}, Joint::Hinge, 0.09f},
};
constexpr int kPartCount = static_cast<int>(sizeof(kParts) / sizeof(kParts[0]));

// Depth-first search below root, which is not tested itself; the first match wins, and nullptr
// means there is none.
Transform* FindByName(Transform& root, const std::string& name) {
    for (Transform* child : root.GetChildren()) {
        if (child->GetGameObject().GetName() == name)
            return child;
        if (Transform* t = FindByName(*child, name))
            return t;
    }
    return nullptr;
}

}  // namespace

struct RagdollPuppet::Impl final : detail::PhysicsStepClient {
    struct Part {
        Ref<Transform> bone;
        // Fixed at build time. Follow multiplies by it to get from bone to body, and AfterStep by
        // its inverse to get back.
        btTransform boneToBody;  // the body's pose in the bone's frame
        // Declared before body so that it is destroyed after it, since the body points to the
        // shape.
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btRigidBody> body;
        // Set only while the part is in the physics world.
        detail::PhysicsProxy* proxy = nullptr;
        float mass = 1;
        btTransform lastPose;
    };

    RagdollPuppet& owner;
    std::vector<Part> parts;
    // Declared after parts, so the constraints are destroyed before the bodies they refer to.
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    bool built = false;
    bool registered = false;
    btTransform lastRoot;

    explicit Impl(RagdollPuppet& o) : owner(o) {}
    ~Impl() override { Teardown(); }

    // Position and rotation only: a Bullet transform has no scale, so Build puts the scale into
    // the sizes and offsets instead.
    btTransform RootPose() const {
        const Transform& t = owner.GetTransform();
        return btTransform(ToBt(t.GetRotation()), ToBt(t.GetPosition()));
    }
    static btTransform BonePose(const Transform& t) {
        return btTransform(ToBt(t.GetRotation()), ToBt(t.GetPosition()));
    }

    void Build() {
        Transform& root = owner.GetTransform();
        // The table is for a height of 1.8, so height 0.9 on a root with Y scale 2 gives a factor
        // of 1. Only the Y scale counts.
        float scale = owner.m_Height / 1.8f * std::fabs(root.GetLossyScale().y);
        // Written as a negated comparison so that NaN is caught too.
        if (!(scale > 1e-3f) || !std::isfinite(scale)) {
            Log::Error("RagdollPuppet on '" + owner.GetGameObject().GetName() + "' has height " +
                       std::to_string(owner.m_Height) + "; using 1.8");
            // The replacement is written back to the component. The root's Y scale may itself be
            // the cause, so the factor below is kept at 0.001 or more.
            owner.m_Height = 1.8f;
            scale = std::max(1e-3f, std::fabs(root.GetLossyScale().y));
        }
        float totalMass = owner.m_Mass > 0 && std::isfinite(owner.m_Mass) ? owner.m_Mass : 60.0f;
        btTransform rootPose = RootPose();
        parts.resize(kPartCount);
        for (int i = 0; i < kPartCount; ++i) {
            const PartSpec& spec = kParts[i];
            Part& part = parts[static_cast<size_t>(i)];
            // Each body starts in the table's standing pose relative to the root, whatever pose
            // its bone has at this moment.
            btTransform bodyWorld =
                rootPose * btTransform(btQuaternion::getIdentity(), ToBt(spec.center * scale));
            Transform* bone = FindByName(root, spec.name);
            // The world pose is set after parenting, so the created bone lands exactly on its body
            // and boneToBody comes out as identity.
            if (bone == nullptr) {
                // Missing bones are generated in the standing pose, parented like a skeleton.
                Transform* parent = spec.parent >= 0 && parts[static_cast<size_t>(spec.parent)].bone
                                        ? parts[static_cast<size_t>(spec.parent)].bone.Get()
                                        : &root;
                GameObject* go = GameObject::Create(spec.name);
                go->SetLayer(owner.GetGameObject().GetLayer());
                go->GetTransform().SetParent(parent, false);
                go->GetTransform().SetPositionAndRotation(FromBt(bodyWorld.getOrigin()), root.GetRotation());
                bone = &go->GetTransform();
            }
            part.bone = bone;
            // Records the offset between the bone as it is now and the standing body, so the
            // skeleton should be in the standing pose when the puppet is first enabled.
            part.boneToBody = BonePose(*bone).inverse() * bodyWorld;
            if (spec.capsule) {
                float r = spec.size.x * scale, len = spec.size.y * scale;
                // Bullet wants the length without the caps: an upper arm of length 0.3 and radius
                // 0.06 has a cylinder of 0.18.
                float cyl = std::max(0.0f, len - 2 * r);
                if (static_cast<int>(spec.size.z) == kX) {
                    part.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
                } else {
                    part.shape = std::make_unique<btCapsuleShape>(r, cyl);
                }
            } else {
                part.shape = std::make_unique<btBoxShape>(ToBt(spec.size * (0.5f * scale)));
            }
            part.mass = totalMass * spec.massShare;
            // Mass 0 for now, as the bones move the bodies; MakeDynamic sets the real mass later.
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, part.shape.get());
            info.m_startWorldTransform = bodyWorld;
            info.m_friction = 0.8f;
            info.m_linearDamping = 0.05f;
            info.m_angularDamping = 0.6f;
            part.body = std::make_unique<btRigidBody>(info);
            part.body->setCollisionFlags(part.body->getCollisionFlags() |
                                         btCollisionObject::CF_KINEMATIC_OBJECT);
            // Bullet does not put a body in this state to sleep.
            part.body->setActivationState(DISABLE_DEACTIVATION);
            part.lastPose = bodyWorld;
        }
        // Starts at 1 because the pelvis has no parent to be joined to.
        for (int i = 1; i < kPartCount; ++i) {
            const PartSpec& spec = kParts[i];
            btRigidBody& a = *parts[static_cast<size_t>(spec.parent)].body;
            btRigidBody& b = *parts[static_cast<size_t>(i)].body;
            Vector3 pivot = spec.pivot * scale;
            Vector3 along = SafeNormalize(spec.center - spec.pivot);
            // The joint frame's X axis runs from the joint into the child part.
            if (along == Vector3(0.0f))
                along = Vector3(0, 1, 0);
            // Finds the rotation that turns X onto along. For a leg, along is (0, -1, 0), giving
            // 90 degrees about -Z. If the two are parallel the cross product vanishes, so the left
            // arm, along (-1, 0, 0), takes a half turn about Y.
            Vector3 turn = Cross(Vector3(1, 0, 0), along);
            btQuaternion axis =
                Length(turn) < 1e-5f
                    ? (along.x > 0 ? btQuaternion::getIdentity() : btQuaternion(btVector3(0, 1, 0), SIMD_PI))
                    : btQuaternion(ToBt(SafeNormalize(turn)), std::acos(Clamp(along.x, -1.0f, 1.0f)));
            btTransform jointWorld = rootPose * btTransform(axis, ToBt(pivot));
            // Both frames come from one world transform, so they coincide in the standing pose and
            // the joint limits are measured from there.
            btTransform inA = a.getWorldTransform().inverse() * jointWorld;
            btTransform inB = b.getWorldTransform().inverse() * jointWorld;
            if (spec.joint == Joint::Hinge) {
                // Hinge axis is the frame's Z: elbows and knees bend in one plane.
                auto hinge = std::make_unique<btHingeConstraint>(a, b, inA, inB);
                // Radians: the joint bends to one side only, from straight to about 138 degrees.
                hinge->setLimit(-2.4f, 0.0f);
                joints.push_back(std::move(hinge));
            } else {
                auto cone = std::make_unique<btConeTwistConstraint>(a, b, inA, inB);
                // Two swing limits of about 40 degrees and a twist limit of about 29 degrees
                // around the frame's X axis.
                cone->setLimit(0.7f, 0.7f, 0.5f);
                joints.push_back(std::move(cone));
            }
        }
        built = true;
    }

    void Register() {
        if (registered)
            return;
        if (!built)
            Build();
        int layer = owner.GetGameObject().GetLayer();
        for (Part& part : parts) {
            // Places the body at its bone before it enters the world, as the bone may have moved
            // since the build or the last disable.
            Follow(part);
            part.proxy = detail::PhysicsWorld::AddLooseBody(part.body.get(), layer, false);
        }
        // Covers a puppet that died while disabled or is enabled again after death. It comes after
        // the loop because MakeDynamic needs the proxies.
        if (owner.m_Dead)
            MakeDynamic();
        auto& world = detail::PhysicsWorld::GetBulletWorld();
        for (auto& joint : joints)
            world.addConstraint(joint.get(), true);
        detail::PhysicsWorld::AddStepClient(this);
        lastRoot = RootPose();
        registered = true;
    }

    void Unregister() {
        if (!registered)
            return;
        registered = false;
        detail::PhysicsWorld::RemoveStepClient(this);
        auto& world = detail::PhysicsWorld::GetBulletWorld();
        // Joints leave the world before the bodies they connect, the reverse of Register.
        for (auto& joint : joints)
            world.removeConstraint(joint.get());
        for (Part& part : parts) {
            detail::PhysicsWorld::RemoveLooseBody(part.proxy);
            part.proxy = nullptr;
        }
    }

    void Teardown() {
        // On engine reset the world may already be gone; then the bodies are simply freed.
        if (registered && detail::PhysicsWorld::Exists())
            Unregister();
        registered = false;
    }

    void Follow(Part& part) {
        // With its bone gone, the body stays where it is.
        if (!part.bone)
            return;
        btTransform pose = BonePose(*part.bone) * part.boneToBody;
        part.body->setWorldTransform(pose);
        // Bullet keeps a second pose for interpolation; both must change, or the jump would look
        // like motion.
        part.body->setInterpolationWorldTransform(pose);
    }

    void MakeDynamic() {
        for (Part& part : parts) {
            btVector3 inertia(0, 0, 0);
            part.shape->calculateLocalInertia(part.mass, inertia);
            part.body->setCollisionFlags(part.body->getCollisionFlags() &
                                         ~btCollisionObject::CF_KINEMATIC_OBJECT);
            // A mass above zero also clears Bullet's static flag, which the body got from being
            // created with mass 0.
            part.body->setMassProps(part.mass, inertia);
            part.body->updateInertiaTensor();
            // Without a proxy the body is not in the world, and there is nothing to switch there.
            if (part.proxy != nullptr)
                detail::PhysicsWorld::SetLooseBodyDynamic(part.proxy, true);
        }
    }

    void BeforeStep(float stepSeconds) override {
        if (!owner.m_Dead) {
            for (Part& part : parts) {
                // Has to be read before Follow overwrites the body's pose.
                part.lastPose = part.body->getWorldTransform();
                Follow(part);
                // Kinematic velocity, so the body keeps its momentum when it goes limp.
                if (stepSeconds > 0) {
                    part.body->setLinearVelocity(
                        (part.body->getWorldTransform().getOrigin() - part.lastPose.getOrigin()) /
                        stepSeconds);
                }
            }
            lastRoot = RootPose();
            return;
        }
        // The root was moved (a tween carrying the boss off): carry the limp body along.
        btTransform now = RootPose();
        // The world-space motion that takes the old root pose to the new one: a root moved from x
        // = 0 to x = 2 shifts each body by 2, and a turn swings the bodies around the root.
        // Without this, AfterStep would put the bones back where the bodies were left.
        btTransform delta = now * lastRoot.inverse();
        lastRoot = now;
        // Ignores rounding noise, so a resting root does not cause the poses to be rewritten every
        // step.
        if (delta.getOrigin().length2() < 1e-12f && delta.getRotation().getAngle() < 1e-6f)
            return;
        for (Part& part : parts) {
            btTransform pose = delta * part.body->getWorldTransform();
            part.body->setWorldTransform(pose);
            part.body->setInterpolationWorldTransform(pose);
            // Also refreshes the world-space inertia for the new rotation; the velocities stay as
            // they are.
            part.body->setCenterOfMassTransform(pose);
        }
    }

    void AfterStep() override {
        if (!owner.m_Dead)
            return;
        // Parts are in table order, parents first, so writing a parent's bone cannot drag along a
        // child's bone that was already placed.
        for (Part& part : parts) {
            if (!part.bone)
                continue;
            const btTransform& pose = part.body->getWorldTransform();
            if (!std::isfinite(pose.getOrigin().x()) || !std::isfinite(pose.getOrigin().y()) ||
                !std::isfinite(pose.getOrigin().z())) {
                // The bone keeps its last pose instead of receiving a position that is not finite.
                continue;
            }
            btTransform bone = pose * part.boneToBody.inverse();
            part.bone->SetPositionAndRotation(FromBt(bone.getOrigin()), FromBt(bone.getRotation()));
        }
    }
};

RagdollPuppet::RagdollPuppet() : m_Impl(std::make_unique<Impl>(*this)) {}

// Defined here because destroying the unique_ptr needs the complete Impl type.
RagdollPuppet::~RagdollPuppet() = default;

void RagdollPuppet::OnEnable() {
    m_Impl->Register();
}

void RagdollPuppet::OnDisable() {
    m_Impl->Unregister();
}

void RagdollPuppet::SetDead() {
    if (m_Dead)
        return;
    m_Dead = true;
    // When not registered, only the flag is kept, and the next Register makes the bodies dynamic.
    if (m_Impl->registered) {
        m_Impl->MakeDynamic();
        // Root tracking starts afresh, so only moves of the root after this moment carry the
        // bodies.
        m_Impl->lastRoot = m_Impl->RootPose();
    }
}

}  // namespace engine
