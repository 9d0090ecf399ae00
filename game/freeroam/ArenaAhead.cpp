#include "game/freeroam/ArenaAhead.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/DataContral.h"
#include "game/freeroam/AIMap.h"
#include "game/ui/NewLevelPanel.h"

namespace game {

namespace {

using Clock = engine::SceneBuild::Clock;

// Meshes first, then people, one at a time while the frame's share lasts. Building a mesh costs far
// more than finding it built; the renderers keep theirs, and one whose mesh changes before it is
// drawn builds again as it would have. Nothing random goes into a person copied ahead.
// Once the arena is prepared behind its popup it may be opened any frame: what is left then goes
// in two shares, half the meshes and a third of the crowd, then the rest, whatever they cost.
class ArenaWarmer {
public:
    bool operator()(const std::vector<engine::GameObject*>& roots, Clock::time_point until) {
        if (roots.empty()) {  // the arena was let go
            AIMap::DropPeopleAhead();
            return true;
        }
        if (!m_Listed) {
            m_Listed = true;
            // Its mesh takes a worker longer than the few frames between the popup's prepare and
            // "Play": started there, the frame that opens the arena waited for it. Started as soon
            // as the arena's boxes stand, it is done well before; the prepare's own request for the
            // same boxes then finds it under way.
            if (!engine::SceneManager::IsScenePrepared(NewLevelPanel::kArenaScene))
                engine::NavMeshSurface::BuildAhead(roots);
            for (engine::GameObject* root : roots) {
                for (engine::MeshRenderer* r : root->GetComponentsInChildren<engine::MeshRenderer>(true)) {
                    if (engine::MeshPrimitives::IsKnown(r->GetMeshName()))
                        m_Cold.emplace_back(r);
                }
            }
        }
        if (engine::SceneManager::IsScenePrepared(NewLevelPanel::kArenaScene)) {
            const bool last = m_Hurried++ > 0;
            WarmMeshes(last ? m_Cold.size() : m_Next + (m_Cold.size() - m_Next + 1) / 2);
            return AIMap::MakePeopleAhead(roots, last ? AIMap::kMaxFirstCrowd : kPeopleInFirstShare) && last;
        }
        while (m_Next < m_Cold.size()) {
            if (Clock::now() >= until)
                return false;
            WarmMeshes(m_Next + 1);
        }
        while (Clock::now() < until) {
            if (AIMap::MakePeopleAhead(roots, 1))
                return true;
        }
        return false;
    }

private:
    static constexpr int kPeopleInFirstShare = 20;

    void WarmMeshes(size_t upTo) {
        engine::Vector3 scale;
        for (; m_Next < upTo && m_Next < m_Cold.size(); ++m_Next) {
            if (engine::MeshRenderer* r = m_Cold[m_Next].Get())
                r->GetDrawMesh(scale);
        }
    }

    bool m_Listed = false;
    std::vector<engine::Ref<engine::MeshRenderer>> m_Cold;
    size_t m_Next = 0;
    int m_Hurried = 0;
};

}  // namespace

engine::PrepareWork MakeArenaAhead() {
    return ArenaWarmer{};
}

void PrepareOfferedArena(const std::string& loadedScene) {
    if (DataContral::Player && loadedScene == DataContral::Player->GetSceneName() &&
        NewLevelPanel::IsOfferDue())
        engine::SceneManager::PrepareSceneOverFrames(NewLevelPanel::kArenaScene, kArenaAheadMsPerFrame);
}

}  // namespace game
