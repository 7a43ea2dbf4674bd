#pragma once
// A multicast event. Handlers run in subscription order on a snapshot, so a
// handler may subscribe or unsubscribe during a raise. A handler tied to an
// owner falls silent once the owner is destroyed; a throwing handler is logged
// and the others still run. Subscribing and unsubscribing swap the handler
// list as a whole and retry when another thread swapped it in between, so
// outside services may subscribe from their own threads.
#include "engine/core/Handle.h"
#include "engine/core/Log.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace bm {

using Action = std::function<void()>;

/// Identifies one subscription, for Unsubscribe.
struct EventToken {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event& other) : list(other.list.load()) {}
    Event& operator=(const Event& other) {
        list.store(other.list.load());
        return *this;
    }

    EventToken Subscribe(Handler handler) { return Add(std::move(handler), {}, false); }
    /// The handler is skipped, and dropped, once `owner` is destroyed.
    EventToken Subscribe(const EngineObject* owner, Handler handler) {
        return Add(std::move(handler), owner ? owner->HandleId() : handles::Id{}, owner != nullptr);
    }
    EventToken operator+=(Handler handler) { return Subscribe(std::move(handler)); }

    void Unsubscribe(EventToken token) {
        if (!token) return;
        Replace([&](List& next) { std::erase_if(next, [&](const Entry& e) { return e.token == token.value; }); });
    }
    void Clear() { list.store(std::make_shared<const List>()); }
    size_t Count() const { return list.load()->size(); }

    void Raise(Args... args) const {
        auto snapshot = list.load(); // keeps the entries alive through the raise
        bool stale = false;
        for (const Entry& e : *snapshot) {
            if (e.owned && !handles::Resolve(e.owner)) {
                stale = true;
                continue;
            }
            Guard("event handler", [&] { e.handler(args...); });
        }
        if (stale) const_cast<Event*>(this)->DropStale();
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    struct Entry {
        Handler handler;
        handles::Id owner;
        bool owned = false;
        uint64_t token = 0;
    };
    using List = std::vector<Entry>;

    /// Builds the next list from the current one and swaps it in, again from
    /// the newer list whenever another thread got there first.
    template <typename Change>
    void Replace(Change&& change) {
        std::shared_ptr<const List> current = list.load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            change(*next);
            if (list.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return;
        }
    }
    EventToken Add(Handler handler, handles::Id owner, bool owned) {
        uint64_t token = NextToken();
        Replace([&](List& next) { next.push_back({handler, owner, owned, token}); });
        return {token};
    }
    void DropStale() {
        Replace([](List& next) {
            std::erase_if(next, [](const Entry& e) { return e.owned && !handles::Resolve(e.owner); });
        });
    }
    static uint64_t NextToken() {
        static std::atomic<uint64_t> counter{0};
        return ++counter;
    }

    std::atomic<std::shared_ptr<const List>> list{std::make_shared<const List>()};
};

} // namespace bm
