/*
 * Repaints a mesh whenever the palette revision changes, starting each time from the material and
 * colour saved in Awake.
 */
#include "game/foundation/PaletteTint.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/foundation/Palette.h"

namespace game {

void PaletteTint::Awake() {
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) {
        m_Material = renderer->GetMaterial();
        m_Color = renderer->GetColor();
    }
}

void PaletteTint::LateUpdate() {
    if (m_Applied != Palette::GetRevision())
        Apply();
}

void PaletteTint::Apply() {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (renderer == nullptr)
        return;
    m_Applied = Palette::GetRevision();
    const bool alt = Palette::GetMode() == PaletteMode::BlueOrange && !AltMaterial.empty();
    renderer->SetMaterial(alt ? AltMaterial : m_Material);
    // Maps the saved colour, not the current one, so going back to red/green restores the authored
    // shade.
    renderer->SetColor(Palette::Map(m_Color));
}

}  // namespace game
