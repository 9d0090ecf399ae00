#include "game/runner/GameContral.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/core/StartupTimeline.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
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

// The map ReadMap read, the copy PreloadMap made of it and the dressing made on that for a scene,
// until Init takes them.
struct PreloadedMap {
    int mapNum = 0;
    bool read = false;
    std::string path;  // the template read and not copied yet
    engine::Ref<engine::GameObject> copy;
    std::string dressedFor;
    std::optional<WorldDresser::Ahead> dressing;
};

// Frees what a preload made that will not be used.
void Drop(PreloadedMap& preloaded) {
    if (preloaded.dressing)
        WorldDresser::DropAhead(*preloaded.dressing);
    engine::DestroyImmediate(preloaded.copy.Get());
    if (!preloaded.path.empty())
        engine::Resources::Unload(preloaded.path);
    preloaded = {};
}

PreloadedMap& Preloaded() {
    static PreloadedMap preloaded;
    static bool installed = false;
    if (!installed) {
        installed = true;
        // A reset frees the copy and its props; the templates it names are no longer its own.
        engine::Engine::AddResetHook([] { Preloaded() = {}; });
    }
    return preloaded;
}

std::optional<double>& MainPanelFrom() {
    static std::optional<double> from;
    static bool installed = false;
    if (!installed) {
        installed = true;
        engine::Engine::AddResetHook([] { MainPanelFrom().reset(); });
    }
    return from;
}

}  // namespace

void GameContral::CountMainPanelFrom(double time) {
    MainPanelFrom() = time;
}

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

void GameContral::ReadMap(int level) {
    const int mapNum = GetMapNum(level);
    PreloadedMap& preloaded = Preloaded();
    if (preloaded.read && preloaded.mapNum == mapNum)
        return;
    Drop(preloaded);
    preloaded.mapNum = mapNum;
    preloaded.read = true;
    preloaded.path = LoadMap(mapNum);
}

void GameContral::PreloadMap(int level) {
    ReadMap(level);
    PreloadedMap& preloaded = Preloaded();
    if (preloaded.copy || preloaded.path.empty())
        return;
    if (engine::GameObject* tpl = engine::Resources::Load(preloaded.path))
        preloaded.copy = engine::InstantiateAhead(*tpl);
    engine::Resources::Unload(preloaded.path);
    preloaded.path.clear();
}

void GameContral::DressPreloadedMap(const std::string& scene) {
    PreloadedMap& preloaded = Preloaded();
    engine::GameObject* copy = preloaded.copy.Get();
    if (copy == nullptr || preloaded.dressing)
        return;
    // A look that does not read is left to Init, which says why at the moment it always has.
    std::string error;
    std::optional<WorldLook> look = WorldLook::LoadQuietly(scene, &error);
    if (!look)
        return;
    preloaded.dressedFor = scene;
    preloaded.dressing =
        WorldDresser::DressAhead(*look, copy->GetTransform(), static_cast<uint32_t>(preloaded.mapNum));
}

void GameContral::WarmPreloadedMap() {
    const PreloadedMap& preloaded = Preloaded();
    if (const engine::GameObject* copy = preloaded.copy.Get())
        engine::MeshRenderer::WarmMeshes(*copy);
    if (preloaded.dressing) {
        if (const engine::GameObject* props = preloaded.dressing->props.Get())
            engine::MeshRenderer::WarmMeshes(*props);
    }
}

// The level's map in the scene: the copy PreloadMap made when it is of this map (and dressed, if
// it is, for this scene), else one made now (a broken map's error logged by the loader, once).
engine::GameObject* GameContral::TakeMap(int mapNum, std::optional<WorldDresser::Ahead>& dressing) {
    PreloadedMap preloaded = std::exchange(Preloaded(), PreloadedMap{});
    engine::GameObject* copy = preloaded.copy.Get();
    const bool dressedHere =
        !preloaded.dressing || preloaded.dressedFor == engine::SceneManager::GetActiveSceneName();
    if (copy != nullptr && preloaded.mapNum == mapNum && dressedHere) {
        engine::AdoptCopy(*copy);
        dressing = std::move(preloaded.dressing);
        return copy;
    }
    // A map read ahead but not copied yet is copied from the template read.
    const bool readHere = copy == nullptr && preloaded.mapNum == mapNum && !preloaded.path.empty();
    std::string path = readHere ? std::exchange(preloaded.path, {}) : std::string();
    Drop(preloaded);
    if (!readHere)
        path = LoadMap(mapNum);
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
    std::optional<WorldDresser::Ahead> dressing;
    if (engine::GameObject* map = TakeMap(GetMapNum(level), dressing)) {
        Map = &map->GetTransform();
        ScaleMap(*Map, GetMapScale(level));
        if (dressing)
            WorldDresser::FinishDress(*dressing);
        else if (std::optional<WorldLook> look = WorldLook::Load(engine::SceneManager::GetActiveSceneName()))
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
    float wait = kMainPanelDelay;
    if (std::optional<double> from = std::exchange(MainPanelFrom(), std::nullopt))
        wait = std::max(0.0f, static_cast<float>(kMainPanelDelay - (engine::Time::GetTime() - *from)));
    engine::Ref<GameContral> self(this);
    ToolManager::inst()->DoAction(wait, [self] {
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
