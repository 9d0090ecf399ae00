// LocalizedText: shows the text of a string-table id on the Text or 3D TextMesh beside it, with
// optional arguments for its "{n}" places, and shows it again whenever the language changes.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class GameObject;
}

namespace game {

class LocalizedText final : public engine::Behaviour {
    POLYPOD_COMPONENT(LocalizedText)
public:
    void Visit(engine::FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("Key", Key);
        v("Arg", Arg);
    }
    void OnEnable() override { Refresh(); }
    void LateUpdate() override;

    /// Shows id with args on the object's text, adding the component when it has none.
    static LocalizedText& Show(engine::GameObject& go, std::string id, std::vector<std::string> args = {});
    /// Shows a text that is not in the table (a number), so a later change of language leaves it be.
    static void ShowPlain(engine::GameObject& go, std::string text);
    /// Writes the current language's text to the Text or TextMesh beside it.
    void Refresh();

    /// The string-table id.
    std::string Key;
    /// The argument for "{0}" when set in content (a stage number); code passes its own through Show.
    std::string Arg;

private:
    std::vector<std::string> m_Args;
    uint64_t m_Shown = std::numeric_limits<uint64_t>::max();
};

}  // namespace game
