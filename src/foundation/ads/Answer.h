#pragma once
// A small settle-once answer for the rewards client's placeholder: Done runs
// with the value when it resolves, Always once it settles either way, at once
// when it already has. Settling twice is logged and ignored.
#include "engine/core/Log.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bm {

template <typename T>
class Answer {
public:
    Answer() : s(std::make_shared<State>()) {}

    void Done(std::function<void(const T&)> fn) const {
        if (s->value) {
            fn(*s->value);
            return;
        }
        if (!s->rejected) s->done.push_back(std::move(fn));
    }
    void Always(std::function<void()> fn) const {
        if (s->value || s->rejected) {
            fn();
            return;
        }
        s->always.push_back(std::move(fn));
    }
    void Resolve(T value) const {
        if (Settled()) return Twice();
        s->value = std::move(value);
        auto done = std::move(s->done);
        auto always = std::move(s->always);
        for (auto& f : done) Guard("answer", [&] { f(*s->value); });
        for (auto& f : always) Guard("answer", f);
    }
    void Reject(std::string reason) const {
        if (Settled()) return Twice();
        s->rejected = true;
        s->reason = std::move(reason);
        auto always = std::move(s->always);
        s->done.clear();
        for (auto& f : always) Guard("answer", f);
    }
    bool Settled() const { return s->value.has_value() || s->rejected; }
    bool IsRejected() const { return s->rejected; }

private:
    struct State {
        std::optional<T> value;
        bool rejected = false;
        std::string reason;
        std::vector<std::function<void(const T&)>> done;
        std::vector<std::function<void()>> always;
    };
    static void Twice() { Log::Warning("An answer was settled twice; the second is ignored."); }
    std::shared_ptr<State> s;
};

struct Nothing {};

} // namespace bm
