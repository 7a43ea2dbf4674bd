/*
 * Pools the views a set shows: Fill checks the template, hides everything, then takes view i for
 * value i, cloning only where the pool is shorter than the data. Views are hidden, not destroyed,
 * so pool order stays value order and a later fill reuses the same objects.
 */
#include "ui/elements/ElementSet.h"

namespace bm {

RectTransform* Element::GetRectTransform() {
    if (!rect) rect = Get<RectTransform>();
    return rect.Get();
}

void ElementSet::Clear() {
    if (element) element->GetObject().SetActive(false);
    for (auto& r : elements)
        if (Element* e = r.Get()) {
            e->GetObject().SetActive(false);
            e->Hide();
        }
}

int ElementSet::ActiveElementsCount() const {
    int n = 0;
    for (auto& r : elements)
        if (Element* e = r.Get(); e && e->GetObject().ActiveSelf()) n++;
    return n;
}

bool ElementSet::IsElementOfType(const ViewType& type) {
    if (!element) {
        Log::Error("Cannot init ElementSet <b>" + GetObject().name + "</b>, element source is null!");
        return false;
    }
    if (!type.find(element->GetObject())) {
        Log::Error("Cannot init ElementSet <b>" + GetObject().name + "</b> for type <b>" + type.shortName +
                   "</b>!  <b>" + element->GetObject().name + "</b> does not have this component attached!");
        return false;
    }
    return true;
}

Element* ElementSet::Clone(const ViewType& type, Object& parent) {
    Object& copy = Object::Instantiate(element->GetObject(), &parent);
    // A copy without the wanted class never enters the pool, and the caller gets null.
    Element* view = type.find(copy);
    if (view) elements.push_back(view);
    return view;
}

// With 5 pooled views and 3 values, views 0 to 2 are shown and bound again while 3 and 4 stay
// hidden from Clear.
void ElementSet::Fill(const ViewType& type, size_t count, Bind bind, Bind) {
    if (!IsElementOfType(type)) return;
    element->GetObject().SetActive(false);
    Clear();
    for (size_t i = 0; i < count; i++) {
        Element* view = nullptr;
        if (i < elements.size()) {
            // A pooled view that has since died leaves its position empty; later values keep their
            // own positions.
            Element* pooled = elements[i].Get();
            view = pooled ? type.find(pooled->GetObject()) : nullptr;
        } else {
            view = Clone(type, GetObject());
            if (view) view->Init();
        }
        if (!view) continue;
        view->Show();
        bind(i, *view);
    }
}

} // namespace bm
