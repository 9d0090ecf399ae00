// InputField: a text box. A tap selects it; while selected it takes the text typed each frame
// (Backspace deletes, Return ends the edit). Numeric content types keep only what parses as a
// number of that kind.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine {

enum class InputContentType { Standard, IntegerNumber, DecimalNumber };
inline constexpr EnumName kInputContentTypeNames[] = {POLYPOD_ENUM_NAME(InputContentType, Standard),
                                                      POLYPOD_ENUM_NAME(InputContentType, IntegerNumber),
                                                      POLYPOD_ENUM_NAME(InputContentType, DecimalNumber)};
constexpr EnumNames EnumNamesOf(InputContentType) {
    return {"InputContentType", kInputContentTypeNames};
}

class InputField : public Behaviour, public IPointerClickHandler, public ISelectHandler {
    POLYPOD_COMPONENT(InputField)
public:
    void Visit(FieldVisitor& v) override;
    void Start() override { Refresh(); }
    void Update() override;
    void OnDisable() override;

    const std::string& GetText() const { return m_Text; }
    /// Sets the text (filtered by the content type) without ending an edit.
    void SetText(const std::string& text);
    bool IsFocused() const { return m_Focused; }

    /// Applies typed text: appended characters (UTF-8), then backspaces, then an optional submit.
    void ProcessTyping(const std::string& typed, int backspaces, bool submit);

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override { m_Focused = true; }
    void OnDeselect() override;

    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    Ref<Text> TextComponent;
    Ref<Text> Placeholder;
    InputContentType ContentType = InputContentType::Standard;
    /// 0 = no limit (characters, not bytes).
    int CharacterLimit = 0;

private:
    bool Accepts(const std::string& candidate) const;
    void Refresh();

    std::string m_Text;
    bool m_Focused = false;
};

}  // namespace engine
