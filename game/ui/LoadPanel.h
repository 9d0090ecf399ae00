// LoadPanel: the loading screen. It covers every other panel (order 1000) while data and scenes
// load, cycles "加载中" with up to three dots, shows the version, and closes itself a given time
// after Show.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Text;
}

namespace game {

class LoadPanel : public BasePanel {
    POLYPOD_COMPONENT(LoadPanel)
public:
    void Awake() override;
    void Init() override;
    void Start() override;
    void Update() override;

    /// Closes the loading panel time seconds (scaled) from now, then calls cb if given. Runs on
    /// the ToolManager, so callers that cancel its routines before a scene change cancel this too.
    void Show(float time, std::function<void()> cb = nullptr);

    /// The label for a change count: the loading word ("加载中", "Loading") with count % 4 dots.
    static std::string GetLabel(int count);

    /// "Image/Text": the animated label.
    engine::Ref<engine::Text> text;
    /// "Lv": the version.
    engine::Ref<engine::Text> VTxt;
    /// Seconds since the last label change.
    float value = 0;
    /// Label changes so far.
    int num = 0;

    static constexpr int kSortLayer = 1000;
    /// The start-up phase marked when the first loading panel closes.
    static constexpr const char* kClosedPhase = "loading panel closed";
    static constexpr float kLabelSeconds = 0.3f;

private:
    void ChangeLabel();
};

}  // namespace game
