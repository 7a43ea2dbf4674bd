#pragma once
// Lists filled from data. An element set clones one template view per value
// under its own object, reuses the views it made before and hides the rest;
// an element view shows one value and reports clicks on itself.
//
// C++ has no virtual templates: the typed SetUp hands a count, a binding by
// position and a way to find the view class on an object to one virtual
// Fill, which the scrolling set overrides.
#include "engine/core/Log.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/RectTransform.h"

#include <functional>
#include <memory>
#include <ranges>
#include <stdexcept>
#include <string>
#include <vector>

namespace bm {

class Element : public Component {
public:
    static void Describe(Fields<Element>& f) { f.Inherit<Component>(); }
    RectTransform* GetRectTransform();
    virtual void Clear() {}
    /// Once, right after a set cloned the view.
    virtual void Init() {}
    virtual void Show() { GetObject().SetActive(true); }
    virtual void Hide() { GetObject().SetActive(false); }
    /// A click handler that a set gave this view: which method of which
    /// object it calls, so that a refill with the same one keeps one copy.
    struct SetClick {
        std::string handler;
        EventToken token;
    };
    std::vector<SetClick> setClicks;

private:
    Ref<RectTransform> rect;
};

/// A view bound to one value of T.
template <typename T>
class ElementFor : public Element, public PointerClickHandler {
public:
    using ValueType = T;
    Event<ElementFor<T>&> onClick;
    bool interactable = true;

    void SetUp(const T& v) {
        value = v;
        OnSetUp(value);
    }
    const T& Value() const { return value; }
    Event<ElementFor<T>&>& OnClick() { return onClick; }
    bool Interactable() const { return interactable; }
    void SetInteractable(bool on) { interactable = on; }
    void OnPointerClick(PointerEventData&) override {
        if (!interactable) return;
        OnClicked();
        onClick.Raise(*this);
    }

protected:
    virtual void OnClicked() = 0;
    virtual void OnSetUp(const T& v) = 0;

private:
    T value{};
};

class ElementSet : public Component {
public:
    Ref<Element> element;
    static void Describe(Fields<ElementSet>& f) {
        f.Inherit<Component>();
        f("element", &ElementSet::element);
    }

    /// Fills the set: one view of class E per value, bound by initMethod.
    template <typename E, typename T, typename R>
    void SetUp(R&& values, std::function<void(const T&, E&)> initMethod) {
        auto list = std::make_shared<std::vector<T>>();
        for (auto&& v : values) list->push_back(v);
        Fill(
            Descriptor<E>(), list->size(),
            [list, initMethod](size_t i, Element& e) { initMethod((*list)[i], static_cast<E&>(e)); },
            [list](size_t i, Element& e) { static_cast<E&>(e).SetUp((*list)[i]); });
    }
    /// Fills through each view's own SetUp.
    template <typename E, typename R>
    void SetUp(R&& values) {
        using T = typename E::ValueType;
        SetUp<E, T>(std::forward<R>(values), [](const T& v, E& e) { e.SetUp(v); });
    }
    /// Fills, then gives every pooled view target.method as a click handler.
    /// A handler is the method together with its object: filling again with
    /// the same one keeps a single subscription, another one is added beside
    /// it. The handler falls silent once its object is gone.
    template <typename E, typename R, typename C>
    void SetUp(R&& values, C& target, void (C::*method)(ElementFor<typename E::ValueType>&)) {
        using T = typename E::ValueType;
        SetUp<E>(std::forward<R>(values));
        std::string handler = HandlerKey(target, method);
        Ref<C> owner = &target;
        for (auto& r : elements) {
            auto* view = dynamic_cast<ElementFor<T>*>(r.Get());
            if (!view) continue;
            std::erase_if(view->setClicks, [&](const Element::SetClick& c) {
                if (c.handler != handler) return false;
                view->OnClick().Unsubscribe(c.token);
                return true;
            });
            EventToken token = view->OnClick().Subscribe(&target, [owner, method](ElementFor<T>& clicked) {
                if (C* o = owner.Get()) (o->*method)(clicked);
            });
            view->setClicks.push_back({handler, token});
        }
    }

    /// Hides the template and every pooled view; nothing is destroyed.
    void Clear();
    template <typename T>
    std::vector<T*> GetActiveElements() const {
        std::vector<T*> out;
        for (auto& r : elements)
            if (Element* e = r.Get(); e && e->GetObject().ActiveSelf())
                if (T* t = e->GetObject().Get<T>()) out.push_back(t);
        return out;
    }
    int ActiveElementsCount() const;
    template <typename T>
    T* GetElementAt(int index) const {
        if (index < 0 || static_cast<size_t>(index) >= elements.size())
            throw std::out_of_range("element index " + std::to_string(index));
        return dynamic_cast<T*>(elements[static_cast<size_t>(index)].Get());
    }
    size_t PoolSize() const { return elements.size(); }

protected:
    /// How a fill finds its view class on an object.
    struct ViewType {
        std::string shortName;
        std::function<Element*(Object&)> find;
    };
    template <typename E>
    static ViewType Descriptor() {
        const TypeEntry* t = TypeRegistry::Get().Find(typeid(E));
        return {t ? t->shortName : std::string(typeid(E).name()), [](Object& o) -> Element* { return o.Get<E>(); }};
    }
    /// Names a handler by its object and the bytes of its method pointer.
    template <typename C, typename M>
    static std::string HandlerKey(const C& target, M method) {
        std::string key(reinterpret_cast<const char*>(&method), sizeof(method));
        key += typeid(M).name();
        handles::Id id = target.HandleId();
        key += std::to_string(id.index) + ":" + std::to_string(id.generation);
        return key;
    }
    using Bind = std::function<void(size_t, Element&)>;
    /// bind gives the value at a position to a view through the fill's own
    /// method; rebind through the view's SetUp.
    virtual void Fill(const ViewType& type, size_t count, Bind bind, Bind rebind);
    bool IsElementOfType(const ViewType& type);
    /// A new view cloned from the template under parent, as its class.
    Element* Clone(const ViewType& type, Object& parent);

    std::vector<Ref<Element>> elements;
};

} // namespace bm
