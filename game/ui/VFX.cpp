/*
 * Static calls here reach the current scene's pool through one shared reference, which Awake
 * points at the VFXPool on the waking object's own node, adding one when there is none. Spawning
 * yields null while IsDestroy is set, when no pool exists or when the pool finds no template, so
 * callers have to check the result. This state is static and outlives the object, so a reset hook
 * clears it.
 */
#include "game/ui/VFX.h"

#include "engine/anim/TweenAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ui/Tip.h"
#include "game/ui/WorldCanvas.h"

namespace game {

namespace {

// Awake runs again for later VFX objects; the flag keeps the hook from being added twice.
void InstallResetHook() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    engine::Engine::AddResetHook([] { VFX::ResetForTests(); });
}

}  // namespace

void VFX::Awake() {
    InstallResetHook();
    VFXPool* own = GetComponent<VFXPool>();
    if (own == nullptr)
        own = GetGameObject().AddComponent<VFXPool>();
    pool = own;
    Tra = &GetTransform();
    IsDestroy = false;
    m_ReportedNoPool = false;
}

void VFX::OnDestroy() {
    // Only the front's current owner ends it; a stray second VFX going away changes nothing.
    if (Tra.Get() == &GetTransform() || !Tra)
        IsDestroy = true;
}

engine::Transform* VFX::GetResources(const std::string& Name) {
    return GetResources(Name, nullptr);
}

engine::Transform* VFX::GetResources(const std::string& Name, engine::Transform* parent) {
    if (IsDestroy)
        return nullptr;
    if (!pool) {
        // Said once until a pool exists: a scene without one would otherwise log every coin.
        if (!m_ReportedNoPool)
            engine::Log::Error("VFX: no effects pool in this scene (asked for \"" + Name + "\")");
        m_ReportedNoPool = true;
        return nullptr;
    }
    return pool->Spawn(Name, parent);
}

engine::Transform* VFX::GetTentacle(engine::Transform* parent) {
    return GetResources("Tentacl_UV", parent);
}

void VFX::RemoveResources(engine::Transform& tra) {
    if (pool) {
        pool->Despawn(tra);
        return;
    }
    tra.GetGameObject().SetActive(false);
}

void VFX::CreatPowerTip(int num, const engine::Vector3& pos) {
    if (num == 0)
        return;
    // Without a world canvas the parent stays null, and the pool then places the tip under its own
    // node.
    engine::Transform* parent = WorldCanvas::Inst ? &WorldCanvas::Inst->GetTransform() : nullptr;
    engine::Transform* tip = GetResources("PowerTip", parent);
    if (tip == nullptr)
        return;
    tip->SetPosition(engine::Vector3(pos.x, 0.1f, pos.z));
    Tip::SetTipText(*tip, std::to_string(num));
    tip->GetGameObject().SetActive(true);
    // A reused tip may carry tweens that have already played, so they are started over at every
    // showing.
    for (engine::TweenAnimation* tween :
         tip->GetGameObject().GetComponentsInChildren<engine::TweenAnimation>())
        tween->Restart();
}

void VFX::ResetForTests() {
    pool.Reset();
    Tra.Reset();
    IsDestroy = false;
    m_ReportedNoPool = false;
}

}  // namespace game
