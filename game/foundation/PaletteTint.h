// PaletteTint: recolours a good/bad mesh (a gate's glass, bar and glow) for the current palette:
// its authored red or green becomes the palette's bad or good colour, and a material tinted in
// the material itself can be swapped for its colour-blind twin.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace game {

class PaletteTint final : public engine::Behaviour {
    POLYPOD_COMPONENT(PaletteTint)
public:
    void Visit(engine::FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("AltMaterial", AltMaterial);
    }
    void Awake() override;
    void OnEnable() override { Apply(); }
    void LateUpdate() override;
    /// Paints the renderer for the current palette.
    void Apply();

    /// The material drawn with the colour-blind palette; empty keeps the authored one.
    std::string AltMaterial;

private:
    std::string m_Material;
    engine::Color m_Color;
    uint64_t m_Applied = std::numeric_limits<uint64_t>::max();
};

}  // namespace game
