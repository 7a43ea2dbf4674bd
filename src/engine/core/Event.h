#pragma once
// A multicast event. Handlers run in subscription order on a snapshot, so a
// handler may subscribe or unsubscribe during a raise. A handler tied to an
// owner falls silent once the owner is destroyed; a throwing handler is logged
// and the others still run.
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

    EventToken Subscribe(Handler handler) { return Add(std::move(handler), {}, false); }
    /// The handler is skipped, and dropped, once `owner` is destroyed.
    EventToken Subscribe(const EngineObject* owner, Handler handler) {
        return Add(std::move(handler), owner ? owner->HandleId() : handles::Id{}, owner != nullptr);
    }
    EventToken operator+=(Handler handler) { return Subscribe(std::move(handler)); }

    void Unsubscribe(EventToken token) {
        if (!token) return;
        auto next = std::make_shared<List>(*list);
        std::erase_if(*next, [&](const Entry& e) { return e.token == token.value; });
        list = std::move(next);
    }
    void Clear() { list = std::make_shared<List>(); }
    size_t Count() const { return list->size(); }

    void Raise(Args... args) const {
        auto snapshot = list; // keeps the entries alive through the raise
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

    EventToken Add(Handler handler, handles::Id owner, bool owned) {
        auto next = std::make_shared<List>(*list);
        uint64_t token = NextToken();
        next->push_back({std::move(handler), owner, owned, token});
        list = std::move(next);
        return {token};
    }
    void DropStale() {
        auto next = std::make_shared<List>(*list);
        std::erase_if(*next, [](const Entry& e) { return e.owned && !handles::Resolve(e.owner); });
        list = std::move(next);
    }
    static uint64_t NextToken() {
        static std::atomic<uint64_t> counter{0};
        return ++counter;
    }

    std::shared_ptr<List> list = std::make_shared<List>();
};

} // namespace bm
