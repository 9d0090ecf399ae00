// ScaleToFit: a popup laid out at a fixed size shrinks uniformly, never grows, until its rectangle
// fits inside its parent's (the safe area on a phone with a notch, a short landscape window).
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class ScaleToFit final : public Behaviour {
    POLYPOD_COMPONENT(ScaleToFit)
public:
    ~ScaleToFit() override;
    void Visit(FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("Margin", Margin);
        v("KeepInSafeArea", KeepInSafeArea);
    }
    void OnEnable() override;
    void OnDisable() override;

    /// The uniform scale that fits the rectangle plus its margin into the parent (at most 1).
    float ComputeScale() const;
    /// Sets the local scale to ComputeScale (the layout pass calls it).
    void Refresh();
    static void RefreshAll();

    /// Parent units kept free on every side.
    float Margin = 0.0f;
    /// The parent spans the whole screen: keep clear of the safe-area insets too, on both sides
    /// alike so a centred popup stays centred.
    bool KeepInSafeArea = false;
};

}  // namespace engine
