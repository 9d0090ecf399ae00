// GameContral: drives one runner level. It loads the level's map, collects the rivals, prepares
// the avatar and half a second later opens the main panel and starts the camera; the start button
// then starts the run. It also tints the rivals' tips and shows the skin preview.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/Gestures.h"
#include "game/foundation/Callback.h"
#include "game/runner/WorldDresser.h"

namespace game {

class Player;
class RivalMonster;

class GameContral : public engine::Behaviour {
    POLYPOD_COMPONENT(GameContral)
public:
    static inline engine::Ref<GameContral> Inst;
    /// The start-up phase marked when the first main panel opens.
    static constexpr const char* kMainPanelPhase = "main panel";
    /// Seconds from Init to the main panel.
    static constexpr float kMainPanelDelay = 0.5f;

    /// False until the delayed start step has run.
    bool IsReady = false;
    /// The avatar on the child "Player".
    Player* player = nullptr;
    /// The skin preview on the child "UISkinShow".
    engine::Transform* UISkinShow = nullptr;
    /// The rivals present once the map is loaded.
    std::vector<RivalMonster*> AIs;
    /// Root of the instantiated map.
    engine::Ref<engine::Transform> Map;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Init();
    /// The level starts: the SDK hears Level + 1, the rivals start running.
    void StartPlay();
    void RefreshAITipState(int num);
    /// Shows or hides the preview, sets its cover to 1 - unlockProgress, and (skinIndex >= 0)
    /// puts that skin on its tentacles.
    void ShowSkin(bool isShow, float unlockProgress, int skinIndex);
    /// Development keys, in a debug build or with --debug only: Space toggles the debug panel, S
    /// adds three tentacles.
    void Debug();
    void On_SimpleTap(const engine::Gesture& gesture);
    void OnTimeChange(const ObjectArray& obj);
    void StartAccelerate() {}
    /// Offline coins a minute: the player model's rate (PlayerModel::GetEarningSpeed).
    float EarningSpeed();
    float OnceProfit() { return 0.0f; }

    /// The map of a 0-based level: Level + 1 below 30, then round and round the hardest fifteen,
    /// maps 16 to 30.
    static int GetMapNum(int level);
    /// How much harder than the first time the level's map plays (see ScaleMap): 1 below level 30,
    /// then 1.2 on the first round after map 30, 1.4 on the second, and so on, at most 2.
    static float GetMapScale(int level);

    /// Reads the level's map template ahead of its scene (the transition between levels does it
    /// while it waits); PreloadMap then copies it.
    static void ReadMap(int level);
    /// Reads (unless ReadMap did) and copies the level's map ahead of its scene, so that Init only
    /// wakes the copy.
    static void PreloadMap(int level);
    /// Dresses the copy PreloadMap made with the look of scene, the level's scene, so that Init
    /// only finishes the dressing (a frame after PreloadMap: each is a few milliseconds).
    static void DressPreloadedMap(const std::string& scene);
    /// For the next Init only: the half second to the main panel counts from this moment (scaled
    /// time) instead of from Init. The boot builds the level ahead, a step a frame, after the frame
    /// it could have loaded it whole in, and the main panel keeps its time.
    static void CountMainPanelFrom(double time);
    /// Gives the renderers of the copy PreloadMap made and of its dressing the meshes already
    /// built, so that the level's first draw does not look them up.
    static void WarmPreloadedMap();

private:
    static std::string LoadMap(int mapNum);
    /// The map in the scene, and the dressing made ahead for it if there is one.
    static engine::GameObject* TakeMap(int mapNum, std::optional<WorldDresser::Ahead>& dressing);
    void DelayedStart();
};

}  // namespace game
