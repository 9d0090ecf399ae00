#include "game/ui/NewLevelPanel.h"

#include "engine/content/ContentPrefetch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/DataContral.h"
#include "game/foundation/ToolManager.h"
#include "game/ui/LoadPanel.h"
#include "game/ui/MainPanel.h"
#include "game/ui/UIRoot.h"

namespace game {

namespace {

constexpr const char* kArenaScene = "Play";

}  // namespace

void NewLevelPanel::Awake() {
    engine::Transform& t = GetTransform();
    RootTra = t.FindComponent<engine::RectTransform>("Root");
    GetBtn = t.FindComponent<engine::Button>("Root/Get");
    CloseBtn = t.FindComponent<engine::Button>("Root/Close");
    NameTxt = t.FindComponent<engine::Text>("Root/Image/Name");
}

void NewLevelPanel::Init() {
    BasePanel::Init();
    if (CloseBtn)
        CloseBtn->onClick.AddListener(this, [this] { CloseBtnCB(); });
    if (GetBtn)
        GetBtn->onClick.AddListener(this, [this] { GetBtnCB(); });
    engine::ContentPrefetch::RequestScenes({kArenaScene});
    StartCoroutine(IPrepare());
}

// The arena's scene file is parsed on the content worker as the popup opens, its scene built a
// frame later while the player reads it, and its own work follows over the next frames, so that
// the frame that opens the arena only wakes it.
engine::Routine NewLevelPanel::IPrepare() {
    co_await engine::NextFrame{};
    engine::SceneManager::PrepareScene(kArenaScene);
    if (!WhilePrepared)
        co_return;
    do {
        co_await engine::NextFrame{};
    } while (engine::SceneManager::IsScenePrepared(kArenaScene) && !WhilePrepared());
}

void NewLevelPanel::Close() {
    if (CloseBtn)
        CloseBtn->onClick.RemoveListener(this);
    if (GetBtn)
        GetBtn->onClick.RemoveListener(this);
    if (m_Accepted)
        return;
    engine::ContentPrefetch::ForgetScenes({kArenaScene});  // closed before the scene was built
    if (engine::SceneManager::IsScenePrepared(kArenaScene)) {
        engine::SceneManager::DiscardPreparedScene();
        if (WhilePrepared)
            WhilePrepared();  // with no arena left, what was made for it goes too
    }
}

void NewLevelPanel::GetBtnCB() {
    m_Accepted = true;
    UIRoot* root = UIRoot::Inst.Get();
    if (root != nullptr)
        root->Add<LoadPanel>();
    ToolManager::inst()->StopAllCoroutines();
    DataContral::SaveData();
    if (root != nullptr) {
        if (MainPanel* main = root->Get<MainPanel>()) {
            main->HideTop();
            main->HideLevelTitle();
        }
    }
    engine::SceneManager::LoadScene(kArenaScene);
    if (root != nullptr) {
        if (LoadPanel* load = root->Add<LoadPanel>())
            load->Show(1.0f, nullptr);
    }
    CloseBtnCB();
}

void NewLevelPanel::CloseBtnCB() {
    if (UIRoot::Inst)
        UIRoot::Inst->Close<NewLevelPanel>();
}

}  // namespace game
