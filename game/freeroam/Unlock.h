// Unlock: a pad of the free-roam arena that takes money (or power) until its requirement is met,
// then vanishes and lets the content it guards grow into view. The amount paid is saved under the
// zone's name, so a zone fills over several visits and stays open once opened.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/freeroam/ResourcesType.h"

namespace engine {
class TextMesh;
}

namespace game {

class Unlock : public engine::Behaviour {
    POLYPOD_COMPONENT(Unlock)
public:
    ResourcesType Resources = ResourcesType::Diamonds;
    /// The save key; unique per zone.
    std::string Name;
    int Num = 10;
    /// The guarded content; not a descendant of the zone.
    engine::Ref<engine::Transform> LockTra;

    engine::Transform* PregressTra = nullptr;
    engine::TextMesh* Scale = nullptr;
    engine::TextMesh* ProgressTxt = nullptr;
    /// The bar, filled along its local X.
    engine::Transform* ProgressValue = nullptr;
    engine::Transform* Root = nullptr;
    engine::Vector3 RootScale{1.0f};

    void Visit(engine::FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("Resources", Resources);
        v("Name", Name);
        v("Num", Num);
        v("LockTra", LockTra);
    }

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    /// False for an empty Name or one that is a save record's key ("PlayerInfo", "GameData",
    /// "Settings"): such a zone is reported in Awake and neither reads nor writes the save.
    bool HasOwnName() const;
    /// The amount paid so far, -1 once open; 0 when nothing is stored (or the Name is not its own).
    int GetSaveNum() const;
    void SetSaveNum(int value);
    int RequiredNum() const { return Num - GetSaveNum(); }
    /// An amount has arrived.
    void SetValue(int value);
    void RefreshDisplay();
    float GetFill() const;

    /// True while locked and the stock it takes (whole coins of money, or power) covers what it
    /// still requires, so it can be opened now.
    bool IsAffordable(float money, int power) const;
    /// Every zone of the loaded scenes that is still locked (looked up once by whoever keeps it:
    /// the search walks the whole scene).
    static std::vector<engine::Ref<Unlock>> FindZones();
    /// The nearest of zones to from (on the ground plane) that is active and IsAffordable; none if
    /// there is none.
    static Unlock* FindNearestAffordable(const std::vector<engine::Ref<Unlock>>& zones,
                                         const engine::Vector3& from, float money, int power);

private:
    void OpenZone();
};

}  // namespace game
