#include "game/ui/UIRoot.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/content/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/foundation/ToolManager.h"
#include "game/runner/GameContral.h"
#include "game/ui/UIGraphicRaycaster.h"
#include "game/ui/detail/DecimalFormat.h"

namespace game {

namespace {

// The main panel opens at start-up and after every level, the win panel at the first level's end and
// the arena offer at the fifth. Under the loading panel, once the boot has read the level's files,
// frames are quiet until the main panel opens half a second in.
const std::vector<std::string> kPanelsAhead{"MainPanel", "WinPanel", "NewLevelPanel"};
constexpr int kFramesBeforeAhead = 10;

// The resource paths a prefab file names ("prefab": "UI/Cards/Pip"), each once, found in its text
// without parsing it.
std::vector<std::string> NamedPrefabs(const std::string& text) {
    static const std::string kKey = "\"prefab\"";
    std::vector<std::string> out;
    for (size_t at = text.find(kKey); at != std::string::npos; at = text.find(kKey, at + kKey.size())) {
        const size_t colon = text.find_first_not_of(" \t\r\n", at + kKey.size());
        if (colon == std::string::npos || text[colon] != ':')
            continue;
        const size_t open = text.find_first_not_of(" \t\r\n", colon + 1);
        if (open == std::string::npos || text[open] != '"')
            continue;
        const size_t close = text.find('"', open + 1);
        if (close == std::string::npos)
            break;
        std::string name = text.substr(open + 1, close - open - 1);
        if (engine::Resources::IsValidName(name) && std::find(out.begin(), out.end(), name) == out.end())
            out.push_back(std::move(name));
    }
    return out;
}

std::array<std::string, 57> MakeUnits() {
    std::array<std::string, 57> u{"", "K", "m", "b", "t"};
    for (size_t i = 5; i < u.size(); ++i) {
        const size_t n = i - 5;
        u[i] = {static_cast<char>('a' + n / 26), static_cast<char>('a' + n % 26)};
    }
    return u;
}

// Past the table the two-letter run goes on ("ca" follows "bz"), so huge values still read as
// a short number with a suffix; a double never needs more than "dt".
std::string UnitAt(int i) {
    if (i < static_cast<int>(UIRoot::units.size()))
        return UIRoot::units[static_cast<size_t>(i)];
    const int n = i - 5;
    return {static_cast<char>('a' + n / 26), static_cast<char>('a' + n % 26)};
}

// An active level controller in the loaded scenes. The tutorial asks every frame while it waits,
// so the one the runner knows of answers first; the scene walk (by registered type name) is left
// for the frames without one.
bool HasLevelController() {
    if (const GameContral* known = GameContral::Inst.Get()) {
        const engine::GameObject& go = known->GetGameObject();
        if (go.IsInScene() && go.IsActiveInHierarchy() && !go.IsDestroying())
            return true;
    }
    bool found = false;
    engine::ForEachSceneObject([&](engine::GameObject& go) {
        if (found || !go.IsActiveInHierarchy())
            return;
        for (const auto& c : go.GetAllComponents()) {
            if (std::string_view(c->GetTypeName()) == "GameContral") {
                found = true;
                return;
            }
        }
    });
    return found;
}

}  // namespace

const std::array<std::string, 57> UIRoot::units = MakeUnits();

std::string UIRoot::GetNumStr(double num, int index) {
    if (std::isnan(num) || num < 1000)
        return detail::FormatFixed(num, index == 1 ? 1 : 0, true);
    if (std::isinf(num))
        return detail::FormatFixed(num, 0, true);
    int i = 0;
    while (num >= 1000) {
        num /= 1000;
        ++i;
    }
    return detail::FormatFixed(num, 2, false) + UnitAt(i);
}

std::string UIRoot::GetTimeStr(float s, bool remainMS) {
    const int d = static_cast<int>(s / 86400);
    s -= static_cast<float>(d) * 86400;
    const int h = static_cast<int>(s / 3600);
    s -= static_cast<float>(h) * 3600;
    const int m = static_cast<int>(s / 60);
    const float r = s - static_cast<float>(m) * 60;
    std::string out;
    if (d > 0)
        out.append(detail::FormatPadded(d, 2)).append(":");
    if (d > 0 || h > 0)
        out.append(detail::FormatPadded(h, 2)).append(":");
    out.append(detail::FormatPadded(m, 2)).append(":");
    if (remainMS) {
        // The pattern "00:00": four digits at least, a colon before the last two.
        const std::string digits = detail::FormatPadded(r, 4);
        const size_t split = digits.size() - 2;
        out.append(digits, 0, split).append(":").append(digits, split, 2);
    } else {
        out += detail::FormatPadded(r, 2);
    }
    return out;
}

void UIRoot::Awake() {
    Inst = this;
    if (engine::Transform* root = GetTransform().Find("Root"))
        Root = root->GetGameObject().GetComponent<engine::RectTransform>();
    if (engine::Transform* camera = GetTransform().Find("UICamera"))
        UICamera = camera->GetGameObject().GetComponent<engine::Camera>();
    if (GetTransform().GetParent() == nullptr) {
        engine::DontDestroyOnLoad(&GetGameObject());
        StartCoroutine(ILoadPanelsAhead());
    }
}

engine::Routine UIRoot::ILoadPanelsAhead() {
    for (int i = 0; i < kFramesBeforeAhead; ++i)
        co_await engine::NextFrame{};
    for (const std::string& name : kPanelsAhead) {
        // A panel this game does not know (a test's) never opens; one opened already is built.
        if (engine::ComponentRegistry::Has(name) && !engine::Resources::IsLoaded("UI/" + name))
            co_await ILoadAhead("UI/" + name);
    }
}

engine::Routine UIRoot::ILoadAhead(std::string path) {
    // A content folder without the file (a test's) never loads it, so it needs no template.
    const std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text)
        co_return;
    // The prefabs it names first, each on a frame of its own, so no one frame builds them all.
    for (const std::string& named : NamedPrefabs(*text)) {
        if (!engine::Resources::IsLoaded(named))
            co_await ILoadAhead(named);
    }
    if (!engine::Resources::IsLoaded(path))
        engine::Resources::Load(path);
    co_await engine::NextFrame{};
}

void UIRoot::DropDeadPanels() {
    // A panel destroyed behind the root's back cannot be shown or closed again.
    std::erase_if(m_currentUI, [](const engine::Ref<BasePanel>& p) { return !p; });
}

BasePanel* UIRoot::GetByName(std::string_view className) {
    DropDeadPanels();
    for (const auto& panel : m_currentUI) {
        if (className == panel->GetTypeName())
            return panel.Get();
    }
    return nullptr;
}

BasePanel* UIRoot::AddByName(const std::string& className) {
    if (BasePanel* open = GetByName(className)) {
        open->Show();
        return open;
    }
    std::string path = "UI/";
    path += className;
    engine::GameObject* tpl = engine::Resources::Load(path);
    if (tpl == nullptr) {
        engine::Log::Error(std::string("UIRoot: no panel template \"").append(path).append("\""));
        return nullptr;
    }
    BasePanel* tplPanel = nullptr;
    for (auto* candidate : tpl->GetComponents<BasePanel>()) {
        if (className == candidate->GetTypeName())
            tplPanel = candidate;
    }
    if (tplPanel == nullptr) {
        engine::Log::Error(
            std::string("UIRoot: the template \"").append(path).append("\" carries no ").append(className));
        return nullptr;
    }
    engine::Transform* parent = Root ? &Root->GetTransform() : &GetTransform();
    engine::GameObject* copy = engine::Instantiate(*tpl, parent, true);
    BasePanel* panel = nullptr;
    for (auto* candidate : copy->GetComponents<BasePanel>()) {
        if (className == candidate->GetTypeName())
            panel = candidate;
    }
    int order = panel->GetCurrentSortLayer();
    if (order == -1) {
        currentUILayer += 2;
        order = currentUILayer;
        panel->SetCurrentSortLayer(order);
    }
    AddToRoot(*copy, tpl->GetComponent<engine::RectTransform>());
    AddCanvas(*copy, order);
    m_currentUI.emplace_back(panel);
    panel->Init();
    panel->Show();
    return panel;
}

void UIRoot::AddToRoot(engine::GameObject& panel, const engine::RectTransform* templateRect) {
    engine::Transform* parent = Root ? &Root->GetTransform() : &GetTransform();
    if (panel.GetTransform().GetParent() != parent)
        panel.GetTransform().SetParent(parent, true);
    panel.SetLayer(GetGameObject().GetLayer());
    // A template stretched over its parent keeps its stretch.
    if (auto* rect = panel.GetComponent<engine::RectTransform>()) {
        const engine::Vector2 offsetMin = templateRect ? templateRect->GetOffsetMin() : engine::Vector2(0.0f);
        const engine::Vector2 offsetMax = templateRect ? templateRect->GetOffsetMax() : engine::Vector2(0.0f);
        rect->SetOffsetMin(offsetMin);
        rect->SetOffsetMax(offsetMax);
    }
    panel.GetTransform().SetLocalPosition(engine::Vector3(0.0f));
    panel.GetTransform().SetLocalScale(engine::Vector3(1.0f));
    if (auto* rect = panel.GetComponent<engine::RectTransform>())
        rect->Apply();
}

void UIRoot::AddCanvas(engine::GameObject& panel, int order) {
    auto* canvas = panel.GetComponent<engine::Canvas>();
    if (canvas == nullptr)
        canvas = panel.AddComponent<engine::Canvas>();
    if (UICamera)
        canvas->SetWorldCamera(&UICamera->GetGameObject());
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(order);
    auto* raycaster = panel.AddComponent<UIGraphicRaycaster>();
    const int uiLayer = engine::Physics::NameToLayer("UI");
    raycaster->SetLayerMask(uiLayer >= 0 ? (1 << uiLayer) : 0);
    raycaster->IgnoreReversedGraphics = false;
}

void UIRoot::CloseByName(const std::string& className) {
    DropDeadPanels();
    for (auto it = m_currentUI.begin(); it != m_currentUI.end(); ++it) {
        if (className != (*it)->GetTypeName())
            continue;
        BasePanel* panel = it->Get();
        m_currentUI.erase(it);
        panel->Destroy();
        if (ChackIsMainPanel()) {
            EvtDispatcher::Trigger(Events::OnBackMainPanel, {});
            engine::Log::Info("Back!");
        }
        return;
    }
}

bool UIRoot::ChackIsMainPanel() {
    if (!HasLevelController())
        return false;
    DropDeadPanels();
    if (m_currentUI.size() == 1)
        return std::string_view(m_currentUI[0]->GetTypeName()) == "MainPanel";
    // A tutorial that spans a level change opened before the new level's main panel.
    if (m_currentUI.size() == 2) {
        const std::string_view a = m_currentUI[0]->GetTypeName(), b = m_currentUI[1]->GetTypeName();
        return (a == "MainPanel" && b == "TutorialPanel") || (a == "TutorialPanel" && b == "MainPanel");
    }
    return false;
}

engine::Vector3 UIRoot::GetUIPos(const engine::Vector3& worldPos) {
    return ToolManager::GetUIPos(worldPos, Root.Get());
}

engine::Vector2 UIRoot::ScreenToUIPos(const engine::Vector2& screenPos) {
    const auto* own = GetComponent<engine::RectTransform>();
    if (own == nullptr)
        return engine::Vector2(0.0f);
    return engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*own, screenPos)
        .value_or(engine::Vector2(0.0f));
}

}  // namespace game
