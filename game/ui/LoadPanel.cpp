/*
 * Runs the loading screen: Awake finds the two labels, Init sets the sort layer, Start writes the
 * version and Update steps the dots. Show is separate and only queues the closing, so opening the
 * panel does not by itself start the timer.
 */
#include "game/ui/LoadPanel.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/StartupTimeline.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/foundation/Localization.h"
#include "game/foundation/ToolManager.h"
#include "game/ui/UIRoot.h"

namespace game {

namespace {

engine::Text* TextAt(engine::Transform& root, const char* path) {
    engine::Transform* t = root.Find(path);
    return t ? t->GetGameObject().GetComponent<engine::Text>() : nullptr;
}

}  // namespace

void LoadPanel::Awake() {
    text = TextAt(GetTransform(), "Image/Text");
    VTxt = TextAt(GetTransform(), "Lv");
}

void LoadPanel::Init() {
    BasePanel::Init();
    SetCurrentSortLayer(kSortLayer);
}

void LoadPanel::Start() {
    BasePanel::Start();
    if (VTxt)
        VTxt->SetText("V " + engine::Application::GetVersion());
}

void LoadPanel::Update() {
    value += engine::Time::GetDeltaTime();
    if (value > kLabelSeconds) {
        ChangeLabel();
        value = 0;
    }
}

std::string LoadPanel::GetLabel(int count) {
    // The double modulo keeps the dot count within 0 to 3 even for a negative count: 5 gives 1
    // dot, -1 gives 3.
    return Localization::Get("load.label") + std::string(static_cast<size_t>(((count % 4) + 4) % 4), '.');
}

void LoadPanel::ChangeLabel() {
    if (text)
        text->SetText(GetLabel(num));
    ++num;
}

void LoadPanel::Show(float time, std::function<void()> cb) {
    // The lambda does not capture the panel; it finds the root when the timer fires, closes the
    // panel and only then runs cb.
    ToolManager::inst()->DoAction(time, [cb = std::move(cb)] {
        if (UIRoot::Inst)
            UIRoot::Inst->Close<LoadPanel>();
        engine::StartupTimeline::Mark(kClosedPhase);
        if (cb)
            cb();
    });
}

}  // namespace game
