// TriggerItem: a track item that acts on the avatar once, when something enters its trigger:
// gates and traps change the count, a range marker sets the lateral bound, the finish line ends
// the run.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "game/runner/TriggerType.h"

namespace engine {
class Collider;
}

namespace game {

class TriggerItem : public engine::Behaviour {
    POLYPOD_COMPONENT(TriggerItem)
public:
    TriggerType ItemType = TriggerType::Num;
    float Value = 0.0f;

    void Visit(engine::FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("ItemType", ItemType);
        v("Value", Value);
    }
    void Awake() override;
    /// Shows the item's amount on its label, if it has one (see ShowValue).
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    /// Disables the item's collider, so it acts once.
    virtual void Hide();
    /// Shows the child "Win" of every finish line in the level: the run has been won.
    static void ShowWinAtFinish();

    /// A signed amount as a label shows it: "+3", "-2.5", and "-0" for nothing.
    static std::string FormatAmount(float value);

protected:
    /// Writes Value onto the item's amount label ("Num" or "Model/Num"), if it has one, so that a
    /// trap shows what this map makes it cut rather than the number its model came with.
    void ShowValue();

    engine::Collider* m_Collider = nullptr;
};

}  // namespace game
