/*
 * Edits a UTF-8 string at its end. SetText and ProcessTyping both try one character at a time
 * against Accepts, and on a real change store the text, call Refresh and then raise
 * onValueChanged. Focus is tied to the EventSystem's selection, and OnDeselect is where an edit
 * ends and onEndEdit is raised.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

// UTF-8 continuation bytes have 10 as their top two bits, so counting the other bytes counts
// characters: a two-byte "é" adds 1.
size_t CountCodepoints(const std::string& s) {
    size_t n = 0;
    for (char c : s)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Removes bytes from the end up to and including a lead byte, so a multi-byte character goes as a
// whole. An empty string stays empty.
void PopCodepoint(std::string& s) {
    while (!s.empty()) {
        const bool lead = (static_cast<unsigned char>(s.back()) & 0xC0) != 0x80;
        s.pop_back();
        if (lead)
            break;
    }
}

}  // namespace

void InputField::Visit(FieldVisitor& v) {
    Behaviour::Visit(v);
    v("Text", m_Text);
    v("TextComponent", TextComponent);
    v("Placeholder", Placeholder);
    v("ContentType", ContentType);
    v("CharacterLimit", CharacterLimit);
}

// Judges the whole string, not just the new character. Unfinished numbers such as "-" or "." pass,
// so that a number can be typed from its first character; callers must not assume the text
// converts to one.
bool InputField::Accepts(const std::string& s) const {
    if (CharacterLimit > 0 && CountCodepoints(s) > static_cast<size_t>(CharacterLimit))
        return false;
    if (ContentType == InputContentType::Standard)
        return s.find('\n') == std::string::npos;
    bool point = false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9')
            continue;
        if (c == '-' && i == 0)
            continue;
        if (c == '.' && ContentType == InputContentType::DecimalNumber && !point) {
            point = true;
            continue;
        }
        return false;
    }
    return true;
}

void InputField::SetText(const std::string& text) {
    std::string filtered;
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        DecodeUtf8(text, i);
        std::string candidate = filtered + text.substr(start, i - start);
        // A refused character is skipped and the rest still tried: "12a3" becomes "123" in an
        // integer field.
        if (Accepts(candidate))
            filtered = std::move(candidate);
    }
    if (filtered == m_Text)
        return;
    m_Text = std::move(filtered);
    Refresh();
    onValueChanged.Invoke(m_Text);
}

void InputField::ProcessTyping(const std::string& typed, int backspaces, bool submit) {
    if (!m_Focused)
        return;
    std::string next = m_Text;
    for (size_t i = 0; i < typed.size();) {
        const size_t start = i;
        const char32_t cp = DecodeUtf8(typed, i);
        if (cp < 0x20)
            continue;  // control characters are keys, not text
        std::string candidate = next + typed.substr(start, i - start);
        if (Accepts(candidate))
            next = std::move(candidate);
    }
    // Backspaces act after the typed text, so "ab" with "c" typed and one backspace ends as "ab"
    // and raises no change event.
    for (int k = 0; k < backspaces; ++k)
        PopCodepoint(next);
    if (next != m_Text) {
        m_Text = std::move(next);
        Refresh();
        onValueChanged.Invoke(m_Text);
    }
    // Comes last, so the final text is stored and announced before the selection is dropped.
    if (submit)
        EventSystem::SetSelected(nullptr);
}

void InputField::Update() {
    if (!m_Focused)
        return;
    ProcessTyping(Input::GetInputString(), Input::GetKeyDown(Key::Backspace) ? 1 : 0,
                  Input::GetKeyDown(Key::Return));
}

void InputField::OnPointerClick(PointerEventData&) {
    if (EventSystem::GetCurrentSelected() != &GetGameObject())
        EventSystem::SetSelected(&GetGameObject());
    // Set here too, because the selection call is skipped when this object is already selected.
    m_Focused = true;
}

void InputField::OnDeselect() {
    if (!m_Focused)
        return;
    // Cleared before the event, so a listener that causes another deselect can't raise onEndEdit
    // twice.
    m_Focused = false;
    onEndEdit.Invoke(m_Text);
}

void InputField::OnDisable() {
    // The selection is dropped while m_Focused is still true, since OnDeselect ignores a field
    // without focus.
    if (EventSystem::GetCurrentSelected() == &GetGameObject())
        EventSystem::SetSelected(nullptr);
    m_Focused = false;
}

void InputField::Refresh() {
    if (TextComponent)
        TextComponent->SetText(m_Text);
    if (Placeholder)
        Placeholder->GetGameObject().SetActive(m_Text.empty());
}

}  // namespace engine
