// The modules' frame work runs in the frame's order whatever order the modules installed it in.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

// Hooks outlive a test (Reset keeps them), so they write only while a test points this somewhere.
std::vector<std::string>* g_Trace = nullptr;

void Note(const char* what) {
    if (g_Trace != nullptr)
        g_Trace->push_back(what);
}

class Marker : public Behaviour {
    POLYPOD_COMPONENT(Marker)
public:
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
};

using FrameHookTest = testing::EngineTest;

TEST_F(FrameHookTest, SlotsRunInFrameOrderWhateverTheInstallOrder) {
    const std::pair<FrameHook, const char*> backwards[] = {
        {FrameHook::Animators, "Animators"},   {FrameHook::Tweens, "Tweens"},
        {FrameHook::Navigation, "Navigation"}, {FrameHook::UiEvents, "UiEvents"},
        {FrameHook::InputState, "InputState"}, {FrameHook::PhysicsStep, "PhysicsStep"},
        {FrameHook::Audio, "Audio"},           {FrameHook::FrameStart, "FrameStart"},
    };
    for (const auto& [slot, name] : backwards)
        Engine::AddHook(slot, [name = name] { Note(name); });
    GameObject::Create("M")->AddComponent<Marker>();
    Frames(1);  // Start

    std::vector<std::string> seen;
    g_Trace = &seen;
    Engine::Step(0.02f);  // exactly one fixed step
    g_Trace = nullptr;
    EXPECT_EQ(seen, (std::vector<std::string>{"FrameStart", "Audio", "FixedUpdate", "PhysicsStep",
                                              "InputState", "UiEvents", "Update", "Navigation", "Tweens",
                                              "Animators", "LateUpdate"}));
}

}  // namespace
}  // namespace engine
