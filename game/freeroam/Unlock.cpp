/*
 * Collects payments toward Num and opens the zone when they reach it. The stored amount is the
 * whole state: zero or more while locked, -1 once open, and it is read again on every use instead
 * of being kept in a field. Awake finds the display parts, any of which may be absent, then Start
 * either removes a zone opened earlier or draws its progress. SetValue adds one arrival, saves,
 * redraws and calls OpenZone at the price, while the trigger methods tell FreePlayer which zone it
 * stands in.
 */
#include "game/freeroam/Unlock.h"

#include <charconv>

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextMesh.h"
#include "engine/storage/Storage.h"
#include "engine/tween/TransformTweens.h"
#include "game/data/GameData.h"
#include "game/data/GameSettings.h"
#include "game/data/PlayerInfo.h"
#include "game/foundation/GameServices.h"
#include "game/foundation/GameSounds.h"
#include "game/freeroam/FreePlayer.h"

namespace game {

using engine::Vector3;

void Unlock::Awake() {
    engine::Transform& t = GetTransform();
    if (engine::Transform* s = t.Find("Root/Scale"))
        Scale = s->GetGameObject().GetComponent<engine::TextMesh>();
    if (engine::Transform* s = t.Find("Pregress/ProgressTxt"))
        ProgressTxt = s->GetGameObject().GetComponent<engine::TextMesh>();
    ProgressValue = t.Find("Pregress/ProgressValue");
    PregressTra = t.Find("Pregress");
    Root = t.Find("Root");
    if (Root != nullptr)
        RootScale = Root->GetLocalScale();
    if (!HasOwnName())
        engine::Log::Error("Unlock '" + GetGameObject().GetName() + "' needs its own save Name, got \"" +
                           Name + "\"; nothing it takes is saved");
}

bool Unlock::HasOwnName() const {
    if (Name.empty())
        return false;
    // A record's key, or the key of a copy the data layer keeps of one ("PlayerInfo.original-...").
    for (const char* record : {PlayerInfo::TypeName, GameData::TypeName, GameSettings::TypeName}) {
        const std::string key = record;
        // rfind from position 0 only tests the start of the name. With the key "GameData", both
        // "GameData" and "GameData.x" are refused, while "GameDataX" passes.
        if (Name == key || Name.rfind(key + ".", 0) == 0)
            return false;
    }
    return true;
}

void Unlock::Start() {
    // A zone opened in an earlier session shows its content directly, without the effects and
    // growth of OpenZone.
    if (GetSaveNum() == -1) {
        GetGameObject().SetActive(false);
        if (LockTra)
            LockTra->GetGameObject().SetActive(true);
        return;
    }
    RefreshDisplay();
    if (LockTra)
        LockTra->GetGameObject().SetActive(false);
}

int Unlock::GetSaveNum() const {
    if (!HasOwnName())
        return 0;
    const std::string text = engine::Storage::Load(Name, "0");
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number in range: "12a" stops before its end, an oversized number
    // sets ec and "-2" lies below the open mark, so all three read as 0.
    if (ec != std::errc() || end != text.data() + text.size() || value < -1) {
        engine::Log::Error("Unlock '" + Name + "': stored amount \"" + text + "\" is not a count; reading 0");
        return 0;
    }
    return value;
}

void Unlock::SetSaveNum(int value) {
    if (HasOwnName())
        engine::Storage::Save(Name, std::to_string(value));
}

float Unlock::GetFill() const {
    const int saved = GetSaveNum();
    // A price of zero or less would make the division below meaningless, and an open zone holds
    // -1; both count as full.
    if (Num <= 0 || saved < 0)
        return 1.0f;
    return static_cast<float>(saved) / static_cast<float>(Num);
}

void Unlock::RefreshDisplay() {
    const int saved = GetSaveNum();
    const float fill = GetFill();
    if (Scale != nullptr)
        Scale->SetText(std::to_string(saved) + "/" + std::to_string(Num));
    if (ProgressValue != nullptr) {
        Vector3 s = ProgressValue->GetLocalScale();
        s.x = fill;
        ProgressValue->SetLocalScale(s);
    }
    // The cast drops the fraction, so 2 of 3 paid shows 66%.
    if (ProgressTxt != nullptr)
        ProgressTxt->SetText(std::to_string(static_cast<int>(fill * 100.0f)) + "%");
}

void Unlock::SetValue(int value) {
    const int saved = GetSaveNum();
    if (saved == -1) {
        // Already open: an orb that lands late must not reopen or corrupt the saved state.
        engine::Log::Info("Unlock '" + Name + "' is open; " + std::to_string(value) + " arrived too late");
        return;
    }
    // Save before redrawing, because RefreshDisplay reads the amount back from storage.
    SetSaveNum(saved + value);
    RefreshDisplay();
    if (PregressTra != nullptr) {
        // Each landing knocks the bar, so a delivery reads as a stream of payments.
        engine::CompleteTweens(*PregressTra);
        // The running punch is completed first, so this one starts from the bar's resting scale
        // and quick landings do not add up to a lasting distortion.
        engine::DOPunchScale(*PregressTra, Vector3(0.18f, 0.3f, 0.0f), 0.2f, 6, 0.5f);
    }
    // With Num 10 and 7 saved, an arrival of 2 makes 9 and the zone stays locked; 1 more makes 10
    // and opens it.
    if (saved + value < Num)
        return;
    OpenZone();
}

bool Unlock::IsAffordable(float money, int power) const {
    const int saved = GetSaveNum();
    if (saved < 0)
        return false;
    // The cast drops part coins: with Num 10 and 4 saved, 5.9 money counts as 5 and does not cover
    // the missing 6.
    const int stock = Resources == ResourcesType::Diamonds ? static_cast<int>(money) : power;
    return stock >= Num - saved;
}

std::vector<engine::Ref<Unlock>> Unlock::FindZones() {
    std::vector<engine::Ref<Unlock>> zones;
    for (Unlock* zone : engine::FindObjectsOfType<Unlock>())
        zones.emplace_back(zone);
    return zones;
}

Unlock* Unlock::FindNearestAffordable(const std::vector<engine::Ref<Unlock>>& zones, const Vector3& from,
                                      float money, int power) {
    Unlock* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const engine::Ref<Unlock>& ref : zones) {
        Unlock* zone = ref.Get();
        // The list may be older than the scene's state, so zones destroyed or hidden by OpenZone
        // since it was made are passed over here.
        if (zone == nullptr || !zone->GetGameObject().IsActiveInHierarchy() ||
            !zone->IsAffordable(money, power))
            continue;
        const Vector3 p = zone->GetTransform().GetPosition();
        // Height is left out of the distance. The strict comparison below keeps the earlier zone
        // when two are equally near.
        const float d = std::hypot(p.x - from.x, p.z - from.z);
        if (d < bestDistance) {
            bestDistance = d;
            best = zone;
        }
    }
    return best;
}

void Unlock::OpenZone() {
    SetSaveNum(-1);
    GameSounds::Play(GameSounds::ZoneOpen);
    engine::Log::Info("Unlock '" + Name + "' opened");
    // The zone switches off its own object here, which is why the content must not sit beneath it:
    // it would stay hidden with its parent.
    GetGameObject().SetActive(false);
    if (LockTra) {
        engine::Transform& content = *LockTra;
        // The reveal: a rising burst in the middle of the content and sparks all round it.
        const Vector3 at = content.GetPosition() + Vector3(0.0f, 1.0f, 0.0f);
        const Vector3 spots[] = {{0, 0, 0}, {-2.5f, 0, 0}, {2.5f, 0, 0}, {0, 0, -2.0f}, {0, 0, 2.0f}};
        for (const Vector3& spot : spots) {
            const char* effect = spot == Vector3(0.0f) ? "Upgrade" : "Spark";
            if (engine::Transform* burst = GameServices::Pool().GetResources(effect, nullptr))
                burst->SetPosition(at + spot);
        }
        // Only Z starts flat; it grows to 1 in half a second, and OutBack carries it slightly past
        // 1 before it settles. The content ends at scale 1 on all axes, whatever it was authored
        // with.
        content.SetLocalScale(Vector3(1.0f, 1.0f, 0.0f));
        content.GetGameObject().SetActive(true);
        engine::DOScaleZ(content, 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
    }
    if (FreePlayer::Inst) {
        ++FreePlayer::Inst->ZonesOpened;
        // The exit is reported directly, without relying on a collider event from the zone that
        // was just deactivated.
        FreePlayer::Inst->TriggerExit(this);
    }
}

void Unlock::OnTriggerEnter(engine::Collider& other) {
    if (other.GetGameObject().GetComponent<FreePlayer>() == nullptr)
        return;
    if (FreePlayer::Inst)
        FreePlayer::Inst->TriggerEnter(this);
    if (Root != nullptr) {
        // The old tween is dropped so the two do not fight over the scale. Targets come from the
        // RootScale kept in Awake, so repeated entries stay at 1.2 times and never compound to
        // 1.44.
        engine::KillTweens(*Root);
        engine::DOScale(*Root, RootScale * 1.2f, 0.25f);
    }
}

void Unlock::OnTriggerExit(engine::Collider& other) {
    if (other.GetGameObject().GetComponent<FreePlayer>() == nullptr)
        return;
    if (FreePlayer::Inst)
        FreePlayer::Inst->TriggerExit(this);
    if (Root != nullptr) {
        engine::KillTweens(*Root);
        engine::DOScale(*Root, RootScale, 0.25f);
    }
}

}  // namespace game
