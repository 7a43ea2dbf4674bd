#include "engine/widgets/InputField.h"

#include "engine/scene/Input.h"
#include "engine/scene/Time.h"

namespace bm {

namespace {
Ref<InputField>& FocusRef() {
    static Ref<InputField> focused;
    return focused;
}
} // namespace

InputField* InputField::Focused() { return FocusRef().Get(); }

void InputField::SetText(std::string t) {
    if (t == text) return;
    text = std::move(t);
    onValueChanged(text);
}

void InputField::AppendTyped(std::string& into, std::string_view typed) const {
    for (uint32_t cp : DecodeUtf8(typed)) {
        if (cp < 0x20 || cp == 0x7F) continue;
        size_t units = cp >= 0x10000 ? 2 : 1;
        if (characterLimit > 0 && Utf16Length(into) + units > static_cast<size_t>(characterLimit)) break;
        AppendUtf8(into, cp);
    }
}

void InputField::ReplaceTyped(std::string_view typed) {
    std::string next;
    AppendTyped(next, typed);
    SetText(std::move(next));
}

void InputField::Focus() {
    if (!IsInteractable() || IsFocused()) return;
    if (InputField* other = Focused()) other->EndEdit();
    FocusRef() = Ref<InputField>(this);
}

void InputField::EndEdit() {
    if (!IsFocused()) return;
    FocusRef().Reset();
    onEndEdit(text);
}

void InputField::OnPointerClick(PointerEventData&) { Focus(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (IsFocused()) EndEdit();
}

void InputField::Update() {
    if (!IsFocused()) return;
    std::string next = text;
    if (Input::KeyDown(Key::Backspace) && !next.empty()) {
        auto cps = DecodeUtf8(next);
        cps.pop_back();
        next.clear();
        for (uint32_t cp : cps) AppendUtf8(next, cp);
    }
    AppendTyped(next, Input::TypedText());
    SetText(next);
    if (Input::KeyDown(Key::Enter)) EndEdit();
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    if (Object* p = placeholder.Get()) {
        bool show = text.empty() && !IsFocused();
        if (p->ActiveSelf() != show) p->SetActive(show);
    }
    if (Text* t = textComponent.Get()) {
        // What was typed is shown as typed, markup characters and all.
        t->richText = false;
        t->showCaret = IsFocused() && std::fmod(Time::UnscaledTimeSinceStart(), 1.0) < 0.5;
        std::string shown = characterLimit > 0 ? FitUtf16(text, static_cast<size_t>(characterLimit)) : text;
        if (t->text != shown) t->text = std::move(shown);
    }
}

} // namespace bm
