/*
 * Ends a lost run by showing an amount and a retry button. Init hooks the button and raises the
 * main panel's top bar. Pressing the button queues a restart on the ToolManager that puts up the
 * loading panel, saves and reloads the scene; Close unhooks the button.
 */
#include "game/ui/FailPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/DataContral.h"
#include "game/foundation/ToolManager.h"
#include "game/ui/LoadPanel.h"
#include "game/ui/MainPanel.h"
#include "game/ui/UIRoot.h"

namespace game {

void FailPanel::Awake() {
    engine::Transform& t = GetTransform();
    Point = engine::Ref<engine::Transform>(t.Find("Root/Multiple/Point"));
    if (engine::Transform* get = t.Find("Root/Get"))
        Get = engine::Ref<engine::Button>(get->GetGameObject().GetComponent<engine::Button>());
    if (engine::Transform* num = t.Find("Root/Money/Num"))
        Num = engine::Ref<engine::Text>(num->GetGameObject().GetComponent<engine::Text>());
}

void FailPanel::Init() {
    BasePanel::Init();
    if (Get)
        Get->onClick.AddListener(this, [this] { GetCB(); });
    if (UIRoot::Inst) {
        if (MainPanel* main = UIRoot::Inst->Get<MainPanel>())
            main->ShowTop();
    }
}

void FailPanel::SetMoney(float money) {
    Money = money;
    if (Num)
        Num->SetText(UIRoot::GetNumStr(money, 0));
}

void FailPanel::GetCB() {
    if (Get)
        Get->SetInteractable(false);
    // The action captures nothing and looks the UI root up when it runs, so it does not depend on
    // this panel, which it closes as its last step.
    ToolManager::inst()->DoAction([] {
        UIRoot* root = UIRoot::Inst.Get();
        if (root != nullptr)
            root->Add<LoadPanel>();
        ToolManager::inst()->StopAllCoroutines();
        if (root != nullptr)
            root->Close<MainPanel>();
        DataContral::SaveData();  // the level is unchanged: the same one is played again
        engine::SceneManager::LoadScene("LoadScene");
        // Show queues its timer on the ToolManager, so it has to come after StopAllCoroutines;
        // queued earlier, it would be cancelled and the loading panel would stay up.
        if (root != nullptr) {
            if (LoadPanel* load = root->Add<LoadPanel>())
                load->Show(1.0f, nullptr);
            root->Close<FailPanel>();
        }
    });
}

void FailPanel::Close() {
    BasePanel::Close();
    if (Get)
        Get->onClick.RemoveListener(this);
}

}  // namespace game
