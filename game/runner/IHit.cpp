#include "game/runner/IHit.h"

#include "engine/tween/Tween.h"
#include "game/runner/Player.h"

namespace game {

namespace {

// The glide writes the movement step's own track coordinates, which BasePlayer keeps protected;
// this reaches them through a derived class's member pointers.
struct TrackAccess : BasePlayer {
    static float& XPos(BasePlayer& p) { return p.*(&TrackAccess::m_XPos); }
    static float& ZPos(BasePlayer& p) { return p.*(&TrackAccess::m_ZPos); }
    static float& TargetPosition(BasePlayer& p) { return p.*(&TrackAccess::m_TargetPosition); }
};

}  // namespace

engine::Routine IHit(engine::Ref<Player> player, engine::Vector3 pos) {
    if (!player)
        co_return;
    Player* p = player.Get();
    p->CancelMovement();
    engine::Tween x = engine::Tween::To([p] { return TrackAccess::XPos(*p); },
                                        [p](float v) { TrackAccess::XPos(*p) = v; }, pos.x, 0.25f)
                          .SetTarget(p);
    engine::Tween z = engine::Tween::To([p] { return TrackAccess::ZPos(*p); },
                                        [p](float v) { TrackAccess::ZPos(*p) = v; }, pos.z, 0.25f)
                          .SetTarget(p);
    co_await engine::WaitForSeconds{0.25f};
    // Routines resume before tweens advance, so the glide may still owe its last frame: land it
    // now, so the lateral target is the landing point itself. The routine dies with the avatar.
    x.Complete();
    z.Complete();
    TrackAccess::TargetPosition(*p) = TrackAccess::XPos(*p);
}

}  // namespace game
