#pragma once
// A one-line text entry. A click focuses it; while focused it takes typed
// text, backspace and enter, and a press anywhere else ends the edit. The
// character limit counts UTF-16 units and holds for typing only: text set in
// code is kept whole, and shown cut to the limit with an ellipsis when it is
// longer.
#include "engine/core/Encoding.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"

namespace bm {

class InputField : public Selectable, public PointerClickHandler {
public:
    std::string text;
    int characterLimit = 0; // 0: none
    Ref<Text> textComponent;
    Ref<Object> placeholder; // shown while the text is empty
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    static void Describe(Fields<InputField>& f) {
        f.Inherit<Selectable>();
        f("text", &InputField::text)("characterLimit", &InputField::characterLimit);
        f("textComponent", &InputField::textComponent)("placeholder", &InputField::placeholder);
        f.Op("Focus", &InputField::Focus);
    }
    void SetText(std::string t);
    /// Replaces the text with `typed` as if it had been typed on a keyboard
    /// into the emptied field: control characters are dropped and typing
    /// stops at the character limit.
    void ReplaceTyped(std::string_view typed);
    /// Length in UTF-16 units, as minimum-length rules count it.
    size_t Length() const { return Utf16Length(text); }
    bool IsFocused() const { return Focused() == this; }
    void Focus();
    void EndEdit();
    static InputField* Focused();

    void OnPointerClick(PointerEventData& e) override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    /// `typed` added to `into` as the keyboard adds it.
    void AppendTyped(std::string& into, std::string_view typed) const;
};

} // namespace bm
