#pragma once
// Observable values: one value of T and two events raised on every SetValue,
// also when the value does not change. Services hand out IStatefulEvent<T>;
// the owning module keeps the StatefulEvent<T> and sets it.
// Subscriptions are tokens (EventToken); a subscription tied to an owner
// object falls silent once the owner is destroyed.
#include "engine/core/Event.h"

#include <fmt/format.h>
#include <string>

namespace bm {

template <typename T>
using ValueHanlder = std::function<void(const T&)>;
template <typename T>
using ValueDeltaHadnler = std::function<void(const T&, const T&)>;

template <typename T>
class IStatefulEvent {
public:
    virtual ~IStatefulEvent() = default;
    /// Raised with the new value after every SetValue.
    virtual Event<const T&>& OnValueChanged() = 0;
    /// Raised with (old, new) right after OnValueChanged.
    virtual Event<const T&, const T&>& OnValueChangedDelta() = 0;
    virtual const T& Value() const = 0;
    /// The value as text, for labels bound to it.
    virtual std::string ToString() const = 0;
};

template <typename T>
class StatefulEvent final : public IStatefulEvent<T> {
public:
    explicit StatefulEvent(T defaultValue = T{}) : value(std::move(defaultValue)) {}

    Event<const T&>& OnValueChanged() override { return changed; }
    Event<const T&, const T&>& OnValueChangedDelta() override { return delta; }
    const T& Value() const override { return value; }
    std::string ToString() const override {
        if constexpr (requires(const T& v) { v.ToString(); })
            return value.ToString();
        else if constexpr (fmt::is_formattable<T>::value)
            return fmt::format("{}", value);
        else
            return {};
    }

    void SetValue(T newValue) {
        T old = std::move(value);
        value = std::move(newValue);
        T now = value; // handlers may set the value again
        changed.Raise(now);
        delta.Raise(old, now);
    }

private:
    T value;
    Event<const T&> changed;
    Event<const T&, const T&> delta;
};

} // namespace bm
