// Tip: a floating number tip. Each time it is shown (spawned) it pops up, rises to LocalH and fades
// out; each time it is returned it is reset for the next show. The visuals sit under the child
// "Tip", with the number at "Tip/Text": UI images and texts on a panel, sprites and 3D text on
// the world canvas.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Image;
class SpriteRenderer;
class Text;
class TextMesh;
class Transform;
}  // namespace engine

namespace game {

class Tip : public engine::Behaviour {
    POLYPOD_COMPONENT(Tip)
public:
    void Visit(engine::FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("LocalH", LocalH);
    }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Writes text into the tip's "Tip/Text" (a UI text or a 3D text).
    static void SetTipText(engine::Transform& tipRoot, const std::string& text);

    std::vector<engine::Ref<engine::Image>> AllImages;
    std::vector<engine::Ref<engine::Text>> AllTexts;
    engine::Ref<engine::Transform> TipTra;
    engine::Sequence sequence;
    /// The local height the tip rises to.
    float LocalH = 120.0f;

    /// Seconds of the show: pop 0.3 s, rise from 0.18 s over 0.6 s, fade from 0.6 s over 0.6 s.
    static constexpr float kShowSeconds = 1.2f;

private:
    // The world-space counterparts of AllImages and AllTexts; they fade the same way.
    std::vector<engine::Ref<engine::SpriteRenderer>> m_Sprites;
    std::vector<engine::Ref<engine::TextMesh>> m_WorldTexts;
};

}  // namespace game
