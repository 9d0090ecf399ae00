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
    if (!engine::SceneManager::IsScenePreparing(kArenaScene))
        engine::ContentPrefetch::RequestScenes({kArenaScene});
    StartCoroutine(IPrepare());
}

bool NewLevelPanel::IsOfferDue() {
    if (!DataContral::Player || !DataContral::playerData)
        return false;
    const int level = DataContral::playerData->Level;
    return level >= 2 && level % 5 == 0 &&
           !DataContral::Player->WasShownNewLevel("Level" + std::to_string(level));
}

// The arena is built a frame after the popup opens, or, usually, in the quiet frames of the
// level before it; either way its objects take their ids here, and the free-roam mode's own work
// for it goes on over the next frames, so that the frame that opens the arena only wakes it.
engine::Routine NewLevelPanel::IPrepare() {
    co_await engine::NextFrame{};
    engine::SceneManager::PrepareScene(kArenaScene);
}

void NewLevelPanel::Close() {
    if (CloseBtn)
        CloseBtn->onClick.RemoveListener(this);
    if (GetBtn)
        GetBtn->onClick.RemoveListener(this);
    if (m_Accepted)
        return;
    engine::ContentPrefetch::ForgetScenes({kArenaScene});  // closed before the scene was built
    if (engine::SceneManager::IsScenePreparing(kArenaScene))
        engine::SceneManager::DiscardPreparedScene();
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
