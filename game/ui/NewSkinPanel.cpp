/*
 * Looks up the popup's parts by path and keeps its button hooked from Init until Close. Awake has
 * to run before Init, since Init only hooks a button that was found.
 */
#include "game/ui/NewSkinPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WinPanel.h"

namespace game {

namespace {}  // namespace

void NewSkinPanel::Awake() {
    engine::Transform& t = GetTransform();
    RootTra = t.FindComponent<engine::RectTransform>("Root");
    ListImg = t.FindComponent<engine::Image>("Root/List");
    GetBtn = t.FindComponent<engine::Button>("Root/Get");
    NameTxt = t.FindComponent<engine::Text>("Root/Image/Name");
}

void NewSkinPanel::Init() {
    BasePanel::Init();
    if (GetBtn)
        GetBtn->onClick.AddListener(this, [this] { GetBtnCB(); });
}

void NewSkinPanel::Close() {
    if (GetBtn)
        GetBtn->onClick.RemoveListener(this);
}

void NewSkinPanel::GetBtnCB() {
    // The popup closes first, and nothing after this touches a member, so the rest does not depend
    // on the panel still existing. Without an open win panel, the click just closes the popup.
    CloseBtnCB();
    if (UIRoot::Inst) {
        if (WinPanel* win = UIRoot::Inst->Get<WinPanel>())
            win->NextLevel();
    }
}

void NewSkinPanel::CloseBtnCB() {
    if (UIRoot::Inst)
        UIRoot::Inst->Close<NewSkinPanel>();
}

}  // namespace game
