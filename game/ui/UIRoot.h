// UIRoot: the persistent owner of every panel. It opens panels by class from their templates
// ("UI/" + class name), stacks them by a sorting order that only grows, finds and closes them, says
// when only the main panel is left, and holds the shared number and time formatting.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Camera;
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class UIRoot : public engine::Behaviour {
    POLYPOD_COMPONENT(UIRoot)
public:
    static inline engine::Ref<UIRoot> Inst;

    /// The camera on the child "UICamera" (none when that child has no camera).
    engine::Ref<engine::Camera> UICamera;
    /// The child "Root", parent of every panel.
    engine::Ref<engine::RectTransform> Root;
    /// The number suffixes: "", "K", "m", "b", "t", then "aa" … "az", "ba" … "bz".
    static const std::array<std::string, 57> units;

    void Awake() override;

    /// Opens panel T: shows the open one, or creates it from "UI/T", gives it the next sorting order
    /// when it has none, runs Init once and shows it. Nothing (logged) without a usable template.
    template <class T>
    T* Add() {
        return dynamic_cast<T*>(AddByName(T::kTypeName));
    }
    /// The first open panel whose class is exactly T.
    template <class T>
    T* Get() {
        return dynamic_cast<T*>(GetByName(T::kTypeName));
    }
    /// Closes the first open panel whose class is exactly T; raises OnBackMainPanel and logs
    /// "Back!" when only the main panel is left in a level.
    template <class T>
    void Close() {
        CloseByName(T::kTypeName);
    }
    virtual BasePanel* AddByName(const std::string& className);
    BasePanel* GetByName(std::string_view className);
    virtual void CloseByName(const std::string& className);

    /// True in a level (a level controller exists) when only the main panel is open, or the main
    /// panel with the tutorial panel above it.
    bool ChackIsMainPanel();
    /// A world position as a world point of the UI plane (see ToolManager::GetUIPos).
    engine::Vector3 GetUIPos(const engine::Vector3& worldPos);
    /// A screen point as a local point of the UI root's own rectangle; (0, 0) when it misses.
    engine::Vector2 ScreenToUIPos(const engine::Vector2& screenPos);

    /// Money and count text: below 1000 "0" (index 1: "0.0"); above, the number reduced by
    /// thousands with two decimals and its suffix ("1.50K"). Rounding is half away from zero on
    /// the decimal value. Past "bz" the two-letter suffixes go on ("ca", "cb", …).
    static std::string GetNumStr(double num, int index);
    /// Seconds as "[dd:][hh:]mm:ss"; remainMS writes the seconds with the pattern "00:00".
    static std::string GetTimeStr(float s, bool remainMS);

    void Init() {}

    /// The open panels, oldest first.
    const std::vector<engine::Ref<BasePanel>>& GetOpenPanels() const { return m_currentUI; }
    /// The last sorting order handed out.
    int GetCurrentUILayer() const { return currentUILayer; }

private:
    /// Builds the templates of the panels every run opens soon, one a frame on quiet frames after
    /// start-up, so the frame a panel first opens in does not read and build it too.
    engine::Routine ILoadPanelsAhead();
    /// Loads the template at the path, after the prefabs it names, one a frame.
    engine::Routine ILoadAhead(std::string path);
    void DropDeadPanels();
    void AddToRoot(engine::GameObject& panel, const engine::RectTransform* templateRect);
    void AddCanvas(engine::GameObject& panel, int order);

    std::vector<engine::Ref<BasePanel>> m_currentUI;
    int currentUILayer = 0;
};

}  // namespace game
