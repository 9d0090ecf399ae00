#include "game/ui/NewSkinPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WinPanel.h"

namespace game {

namespace {

template <class T>
engine::Ref<T> Part(engine::Transform& root, const char* path) {
    engine::Transform* child = root.Find(path);
    return child ? engine::Ref<T>(child->GetGameObject().GetComponent<T>()) : engine::Ref<T>();
}

}  // namespace

void NewSkinPanel::Awake() {
    engine::Transform& t = GetTransform();
    RootTra = Part<engine::RectTransform>(t, "Root");
    ListImg = Part<engine::Image>(t, "Root/List");
    GetBtn = Part<engine::Button>(t, "Root/Get");
    NameTxt = Part<engine::Text>(t, "Root/Image/Name");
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
