/*
 * Keeps a text component in step with the current language. Show stores an id and arguments and
 * draws at once; LateUpdate draws again when the localisation revision differs from the one last
 * shown. ShowPlain empties the id, which turns that redrawing off.
 */
#include "game/foundation/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"
#include "game/foundation/Localization.h"

namespace game {

void LocalizedText::LateUpdate() {
    if (m_Shown != Localization::GetRevision())
        Refresh();
}

LocalizedText& LocalizedText::Show(engine::GameObject& go, std::string id, std::vector<std::string> args) {
    auto* text = go.GetComponent<LocalizedText>();
    if (text == nullptr)
        text = go.AddComponent<LocalizedText>();
    text->Key = std::move(id);
    text->m_Args = std::move(args);
    text->Refresh();
    return *text;
}

void LocalizedText::ShowPlain(engine::GameObject& go, std::string text) {
    if (auto* localized = go.GetComponent<LocalizedText>())
        localized->Key.clear();
    if (auto* ui = go.GetComponent<engine::Text>())
        ui->SetText(text);
    if (auto* world = go.GetComponent<engine::TextMesh>())
        world->SetText(text);
}

void LocalizedText::Refresh() {
    if (Key.empty())
        return;
    // Taken before the lookup, which may itself load the first language and raise the revision;
    // LateUpdate then draws once more instead of missing the change.
    m_Shown = Localization::GetRevision();
    std::vector<std::string> args = m_Args;
    // Arguments given in code win over the one from content.
    if (args.empty() && !Arg.empty())
        args.push_back(Arg);
    const std::string shown = args.empty() ? Localization::Get(Key) : Localization::Format(Key, args);
    if (auto* ui = GetComponent<engine::Text>())
        ui->SetText(shown);
    if (auto* world = GetComponent<engine::TextMesh>())
        world->SetText(shown);
}

}  // namespace game
