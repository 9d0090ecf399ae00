#include "game/runner/GameContral.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/core/StartupTimeline.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/data/Const.h"
#include "game/data/DataContral.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/foundation/GameServices.h"
#include "game/foundation/GameSounds.h"
#include "game/foundation/ToolManager.h"
#include "game/runner/CameraControl.h"
#include "game/runner/HeadLineup.h"
#include "game/runner/MapScaling.h"
#include "game/runner/Player.h"
#include "game/runner/RivalMonster.h"
#include "game/runner/WorldDresser.h"
#include "game/runner/WorldLook.h"

namespace game {

namespace {

constexpr int kMaps = 30;
constexpr int kFirstRepeated = 16;  // the rounds after map 30 replay maps 16 to 30
constexpr int kRound = kMaps - kFirstRepeated + 1;

// The copy of the map PreloadMap made, until Init takes it.
struct PreloadedMap {
    int mapNum = 0;
    engine::Ref<engine::GameObject> copy;
};

PreloadedMap& Preloaded() {
    static PreloadedMap preloaded;
    return preloaded;
}

}  // namespace

int GameContral::GetMapNum(int level) {
    if (level < kMaps)
        return std::max(level, 0) + 1;
    return (level - kMaps) % kRound + kFirstRepeated;
}

float GameContral::GetMapScale(int level) {
    if (level < kMaps)
        return 1.0f;
    const int round = (level - kMaps) / kRound + 1;
    return std::min(1.0f + 0.2f * static_cast<float>(round), 2.0f);
}

void GameContral::Awake() {
    Inst = this;
    IsReady = false;
    engine::Transform* p = GetTransform().Find("Player");
    player = p != nullptr ? p->GetGameObject().GetComponent<Player>() : nullptr;
    UISkinShow = GetTransform().Find("UISkinShow");
    if (player == nullptr)
        engine::Log::Error("GameContral: no Player on the child \"Player\"");
}

void GameContral::Start() {
    if (UISkinShow != nullptr)
        UISkinShow->GetGameObject().SetActive(false);
    if (!DataContral::Player) {
        // A runner scene opened on its own (development): load what the boot would have loaded.
        engine::Log::Info("GameContral: no saved game loaded yet; loading it first");
        engine::Ref<GameContral> self(this);
        DataContral::LoadData(*this, [self] {
            if (self)
                self->Init();
        });
        return;
    }
    Init();
}

// The path of the level's map, or when it is missing or broken (its error is logged once by the
// loader) of the next map that loads, so the player gets a level that can be played and won
// instead of a stuck one; its template is loaded. Empty only when no map loads at all.
std::string GameContral::LoadMap(int mapNum) {
    for (int step = 0; step < Const::MaxLevelNum; ++step) {
        const int num = (mapNum - 1 + step) % Const::MaxLevelNum + 1;
        const std::string path = "Map/L" + std::to_string(num);
        if (engine::Resources::Load(path) != nullptr) {
            if (step > 0)
                engine::Log::Error("GameContral: Map/L" + std::to_string(mapNum) +
                                   " does not load; playing " + path + " instead");
            return path;
        }
    }
    engine::Log::Error("GameContral: no map loads; the level cannot be played");
    return {};
}

void GameContral::PreloadMap(int level) {
    const int mapNum = GetMapNum(level);
    PreloadedMap& preloaded = Preloaded();
    if (preloaded.mapNum == mapNum && preloaded.copy)
        return;
    engine::DestroyImmediate(preloaded.copy.Get());
    preloaded = {mapNum, {}};
    const std::string path = LoadMap(mapNum);
    if (path.empty())
        return;
    if (engine::GameObject* tpl = engine::Resources::Load(path))
        preloaded.copy = engine::InstantiateAhead(*tpl);
    engine::Resources::Unload(path);
}

// The level's map in the scene: the copy PreloadMap made when it is of this map, else one made
// now (a broken map's error logged by the loader, once).
engine::GameObject* GameContral::TakeMap(int mapNum) {
    PreloadedMap preloaded = std::exchange(Preloaded(), PreloadedMap{});
    if (engine::GameObject* copy = preloaded.copy.Get()) {
        if (preloaded.mapNum == mapNum) {
            engine::AdoptCopy(*copy);
            return copy;
        }
        engine::DestroyImmediate(copy);
    }
    const std::string path = LoadMap(mapNum);
    engine::GameObject* tpl = path.empty() ? nullptr : engine::Resources::Load(path);
    if (tpl == nullptr)
        return nullptr;
    engine::GameObject* map = engine::Instantiate(*tpl);
    // A map is built once a level; kept, the thirty templates would hold ~20 MB for nothing.
    engine::Resources::Unload(path);
    return map;
}

void GameContral::Init() {
    const int level = DataContral::playerData ? DataContral::playerData->Level : 0;
    if (engine::GameObject* map = TakeMap(GetMapNum(level))) {
        Map = &map->GetTransform();
        ScaleMap(*Map, GetMapScale(level));
        if (std::optional<WorldLook> look = WorldLook::Load(engine::SceneManager::GetActiveSceneName()))
            WorldDresser::Dress(*look, *Map, static_cast<uint32_t>(GetMapNum(level)));
    }
    AIs.clear();
    engine::ForEachSceneRoot([this](engine::GameObject& root) {
        for (RivalMonster* rival : root.GetComponentsInChildren<RivalMonster>())
            AIs.push_back(rival);
    });
    engine::Ref<engine::Object> owner(this);
    engine::Gestures::Subscribe(engine::GestureType::SimpleTap, owner,
                                [this](const engine::Gesture& g) { On_SimpleTap(g); });
    engine::Gestures::Subscribe(engine::GestureType::DoubleTap, owner,
                                [this](const engine::Gesture& g) { On_SimpleTap(g); });
    EvtDispatcher::AddListener(Events::OnTimeChange, Callback(this, &GameContral::OnTimeChange));
    if (player != nullptr)
        player->Init();
    engine::StartupTimeline::Mark("level");
    engine::Ref<GameContral> self(this);
    ToolManager::inst()->DoAction(0.5f, [self] {
        if (self)
            self->DelayedStart();
    });
}

void GameContral::DelayedStart() {
    GameServices::Panels().OpenMainPanel();
    engine::StartupTimeline::Mark(kMainPanelPhase);
    if (CameraControl::Inst)
        CameraControl::Inst->Init();
    if (DataContral::playerData && DataContral::playerData->ShowNewPlayerTutorial) {
        GameServices::Tutorial().GameFirstStartTutorial();
        DataContral::playerData->ShowNewPlayerTutorial = false;
    }
    IsReady = true;
}

void GameContral::StartPlay() {
    const int level = DataContral::playerData ? DataContral::playerData->Level : 0;
    GameServices::Sdk().LevelStart(level + 1);
    GameSounds::Play(GameSounds::Start);
    for (RivalMonster* rival : AIs)
        rival->StartRun();
}

void GameContral::RefreshAITipState(int num) {
    for (RivalMonster* rival : AIs)
        rival->RefreshTipColor(num);
}

void GameContral::ShowSkin(bool isShow, float unlockProgress, int skinIndex) {
    if (UISkinShow == nullptr)
        return;
    UISkinShow->GetGameObject().SetActive(isShow);
    if (engine::Transform* cover = UISkinShow->Find("Progress")) {
        const float rest = 1.0f - unlockProgress;
        cover->SetLocalScale(engine::Vector3(1.0f, rest, 1.0f));
        cover->GetGameObject().SetActive(rest != 0.0f);
    }
    if (skinIndex == -1)
        return;
    const auto& skins = DataContral::Config.Skins;
    if (skinIndex < 0 || skinIndex >= static_cast<int>(skins.size())) {
        engine::Log::Error("GameContral.ShowSkin: no skin " + std::to_string(skinIndex));
        return;
    }
    if (engine::Transform* tentacles = UISkinShow->Find("Player/Tentacles")) {
        for (auto* mesh :
             tentacles->GetGameObject().GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
            mesh->SetMaterial(skins[static_cast<size_t>(skinIndex)]);
    }
}

void GameContral::Update() {
    Debug();
}

void GameContral::Debug() {
    // Development aids: never in a release build played as shipped.
    if (!engine::Application::IsDebugBuild())
        return;
    if (engine::Input::GetKeyDown(engine::Key::Space))
        GameServices::Panels().ToggleDebugPanel();
    if (engine::Input::GetKeyDown(engine::Key::S) && player != nullptr)
        player->AdjustNum(3);
    if (engine::Input::GetKeyDown(engine::Key::H) && player != nullptr && player->HeadModel != nullptr) {
        if (const engine::Camera* camera = engine::Camera::GetMain())
            HeadLineup::Toggle(*player->HeadModel, *camera);
    }
}

float GameContral::EarningSpeed() {
    return DataContral::Player ? DataContral::Player->GetEarningSpeed() : 0.0f;
}

void GameContral::On_SimpleTap(const engine::Gesture&) {}

void GameContral::OnTimeChange(const ObjectArray&) {}

void GameContral::OnDestroy() {
    engine::Gestures::Unsubscribe(engine::GestureType::SimpleTap, this);
    engine::Gestures::Unsubscribe(engine::GestureType::DoubleTap, this);
    EvtDispatcher::RemoveListener(Events::OnTimeChange, Callback(this, &GameContral::OnTimeChange));
}

}  // namespace game
