// EvolutionItemCom: one stage of the evolution ladder: the stage's picture, coloured once reached
// and under a dark silhouette before, with the tentacle count the stage leads up to.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace engine {
class Text;
}

namespace game {

class EvolutionItemCom : public engine::Behaviour {
    POLYPOD_COMPONENT(EvolutionItemCom)
public:
    /// "ShowIcons": coloured pictures, one child per stage.
    engine::Ref<engine::Transform> ShowIcons;
    /// "BlackIcons": dark silhouettes, one child per stage.
    engine::Ref<engine::Transform> BlackIcons;
    /// "Image/Num": the stage's tentacle-count threshold.
    engine::Ref<engine::Text> Num;
    /// The item's position among its siblings, which is its stage (0-based).
    int Index = 0;

    void Awake() override;

    /// Shows this stage's pictures and threshold; the silhouette covers it unless isShow.
    void Init(bool isShow);
    /// The reveal: the silhouette shrinks away, then the coloured picture pops in with a burst.
    void Show();

private:
    engine::Routine IShow();
};

}  // namespace game
