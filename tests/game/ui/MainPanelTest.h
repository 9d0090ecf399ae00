// Fixture for the main panel and its cards: the shipped panel template opened through a UI root
// over fresh save records, the shipped tables and the effects pool, with the game's own panels and
// pool services and fakes for the SDK bridge and the tutorial.
#pragma once

#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/data/DataContral.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/ui/EffectsPoolService.h"
#include "game/ui/MainPanel.h"
#include "game/ui/MainPanelComponents.h"
#include "game/ui/PanelsService.h"
#include "game/ui/UIRoot.h"
#include "game/ui/VFX.h"
#include "tests/game/FakeServices.h"
#include "tests/game/ShippedData.h"
#include "tests/game/ui/UiTest.h"

namespace game::testing {

/// A UI root that records the panels other than the main panel it is asked to open.
class RecordingUIRoot : public UIRoot {
    POLYPOD_COMPONENT(RecordingUIRoot)
public:
    BasePanel* AddByName(const std::string& className) override {
        if (className == MainPanel::kTypeName)
            return UIRoot::AddByName(className);
        Opened.push_back(className);
        return nullptr;
    }
    std::vector<std::string> Opened;
};

struct EventCounter {
    int calls = 0;
    void On(const ObjectArray&) { ++calls; }
};

class MainPanelTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RegisterMainPanelComponents();
        DataContral::ResetForTests();
        EvtDispatcher::ResetForTests();
        LoadData();
        // The game's own panels and pool; the SDK bridge and the tutorial are fakes.
        Services = std::make_shared<FakeServices>();
        GameServices::Install(
            {std::make_shared<PanelsService>(), std::make_shared<EffectsPoolService>(), Services, Services});

        auto* rootObject = engine::GameObject::Create("UIRoot");
        rootObject->AddComponent<engine::RectTransform>();
        rootObject->AddComponent<engine::Canvas>();
        rootObject->AddComponent<engine::CanvasScaler>();
        auto* root = engine::GameObject::Create("Root");
        root->GetTransform().SetParent(&rootObject->GetTransform(), false);
        root->AddComponent<engine::RectTransform>()->Stretch();
        auto* camera = engine::GameObject::Create("UICamera");
        camera->GetTransform().SetParent(&rootObject->GetTransform(), false);
        camera->AddComponent<engine::Camera>();
        ui = rootObject->AddComponent<RecordingUIRoot>();

        if (engine::GameObject* pool = engine::Resources::Load("Effects/VFX"))
            engine::Instantiate(*pool);
    }
    void TearDown() override {
        UiTest::TearDown();
        DataContral::ResetForTests();
        EvtDispatcher::ResetForTests();
        GameServices::ResetForTests();
    }

    /// The tuning record, the shipped tables and fresh save records, as the boot loads them.
    static void LoadData() { LoadShippedData(ContentDir()); }

    MainPanel* Open(int level) {
        DataContral::playerData->Level = level;
        return ui->Add<MainPanel>();
    }
    static WorldModel& World() { return DataContral::GetCurrentWorld(); }
    static bool Shown(const engine::Transform* t) {
        return t != nullptr && t->GetGameObject().IsActiveSelf();
    }
    static bool Shown(const engine::Component* c) {
        return c != nullptr && c->GetGameObject().IsActiveSelf();
    }
    /// The index of the one shown child, -1 when none or several are.
    static int OnlyShownChild(const engine::Transform& parent) {
        int shown = -1;
        for (int i = 0; i < parent.GetChildCount(); ++i) {
            if (!parent.GetChild(i)->GetGameObject().IsActiveSelf())
                continue;
            if (shown != -1)
                return -1;
            shown = i;
        }
        return shown;
    }
    static std::string TextAt(const engine::Transform& root, const char* path) {
        engine::Transform* t = root.Find(path);
        auto* text = t ? t->GetGameObject().GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<none>";
    }

    RecordingUIRoot* ui = nullptr;
    std::shared_ptr<FakeServices> Services;
};

}  // namespace game::testing
