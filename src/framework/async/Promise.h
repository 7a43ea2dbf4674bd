#pragma once
// Promises: the result of every asynchronous framework operation. A promise is
// settled once (resolved, with a T unless T is void, or rejected with an
// exception) and runs its callbacks synchronously, on the settling thread or
// inside the attaching call when it is already settled.
//
// Conventions that the layers built on the framework follow:
//  - `Promise<T = void>` is the producer's class (only it settles); consumers
//    hold `IPromisePtr<T>` (the interface, shared ownership). The untyped form
//    is always the `void` argument of the same template.
//  - Promises are pooled per type. The last release resets the promise and
//    puts it back in its pool, on whatever thread drops it; the reset happens
//    outside the pool's lock, because dropping a promise's callbacks can drop
//    the last hold on other promises of the same type.
//  - A promise is not thread-safe. A settlement from another thread passes
//    `waitForMainThread = true` and runs on the main thread in a later frame.
//  - Rejections carry a `std::exception_ptr` shared by every receiver; use
//    ExceptionMessage() to read it.
#include "engine/core/Assert.h"
#include "framework/async/Dispatcher.h"

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace bm {

enum class PromiseState : int32_t { Pending = 0, Resolved = 1, Rejected = 2 };
std::string ToString(PromiseState state);

using Exception = std::exception_ptr;
/// The error that framework code rejects with when it has no better type.
struct PromiseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
Exception MakeException(const std::string& message);
/// The message of a rejection ("unknown error" for a non-standard exception).
std::string ExceptionMessage(const Exception& e);

namespace promise_detail {
/// The callback shapes of a promise of T (void has no argument).
template <typename T>
struct Shapes {
    using Done = std::function<void(const T&)>;
};
template <>
struct Shapes<void> {
    using Done = std::function<void()>;
};
/// The id counter that every promise type shares.
int32_t NextId();
} // namespace promise_detail

/// Identity and state, common to every promise.
class IBasePromise {
public:
    virtual ~IBasePromise() = default;
    virtual int32_t Id() const = 0;
    virtual PromiseState CurrentState() const = 0;
};

template <typename T = void>
class IPromise;
template <typename T = void>
using IPromisePtr = std::shared_ptr<IPromise<T>>;

/// What consumers of a promise of T may do with it.
template <typename T>
class IPromise : public IBasePromise {
public:
    using DoneAction = typename promise_detail::Shapes<T>::Done;
    using ProgressAction = std::function<void(float)>;
    using FailAction = std::function<void(const Exception&)>;

    virtual void Done(DoneAction action) = 0;
    virtual void Progress(ProgressAction action) = 0;
    virtual void Catch(FailAction action) = 0;
    /// Runs on either outcome; a typed promise passes T's default when rejected.
    virtual void Always(DoneAction action) = 0;
    /// A new untyped promise that settles after onSuccess or onError has run.
    virtual IPromisePtr<> Then(DoneAction onSuccess, FailAction onError = {}) = 0;
};

template <typename T = void>
class Promise;
template <typename T = void>
using PromisePtr = std::shared_ptr<Promise<T>>;

/// The producer's side of a promise of T.
template <typename T>
class Promise final : public IPromise<T>, public std::enable_shared_from_this<Promise<T>> {
public:
    using typename IPromise<T>::DoneAction;
    using typename IPromise<T>::ProgressAction;
    using typename IPromise<T>::FailAction;
    static constexpr int POOL_CAPACITY = 8;
    static constexpr int ACTIONS_CAPACITY = 2;

    /// A pending promise from the pool, or a new one.
    static PromisePtr<T> Create();
    /// Fills the untyped pool with POOL_CAPACITY promises; once, at start.
    static void Init() requires std::is_void_v<T>;
    static IPromisePtr<T> Rejected(Exception e) {
        auto p = Create();
        p->Reject(std::move(e));
        return p;
    }
    static IPromisePtr<T> Resolved() requires std::is_void_v<T> {
        auto p = Create();
        p->Resolve();
        return p;
    }
    template <typename U = T>
    requires(!std::is_void_v<U>) static IPromisePtr<T> Resolved(U result) {
        auto p = Create();
        p->Resolve(std::move(result));
        return p;
    }

    void Resolve() requires std::is_void_v<T>;
    template <typename U = T>
    requires(!std::is_void_v<U>) void Resolve(U result, bool waitForMainThread = false);
    void Reject(Exception e, bool waitForMainThread = false);
    void ReportProgress(float value);

    int32_t Id() const override { return id; }
    PromiseState CurrentState() const override { return state.load(std::memory_order_acquire); }
    bool IsPending() const { return CurrentState() == PromiseState::Pending; }

    void Done(DoneAction action) override;
    void Progress(ProgressAction action) override;
    void Catch(FailAction action) override;
    void Always(DoneAction action) override;
    IPromisePtr<> Then(DoneAction onSuccess, FailAction onError = {}) override;

    /// Empties the promise for its next life; only recycling calls it.
    void Dispose();

    /// Idle promises of this type, for tests of the pool.
    static size_t PoolSize();

private:
    Promise() : id(promise_detail::NextId()) {
        doneActions.reserve(ACTIONS_CAPACITY);
        progressActions.reserve(ACTIONS_CAPACITY);
        failActions.reserve(ACTIONS_CAPACITY);
    }
    struct PoolState {
        std::mutex locker;
        std::vector<Promise*> pool;
    };
    /// Never destroyed: promises are still released during exit.
    static PoolState& Pool() {
        static PoolState* p = [] {
            auto* s = new PoolState;
            s->pool.reserve(POOL_CAPACITY);
            return s;
        }();
        return *p;
    }
    static void Recycle(Promise* p);
    /// Resolves here and now: `store` puts the result in place once the state allows it.
    template <typename Store>
    void Settle(Store store);
    void RunDone();
    /// Calls a done action with the result (with nothing for an untyped promise).
    void Deliver(const DoneAction& action) const {
        if constexpr (std::is_void_v<T>)
            action();
        else
            action(result);
    }
    /// Runs the action at once when the promise already is in `now`, keeps it
    /// in `list` while pending, and drops it after the other outcome.
    template <typename A, typename Run>
    void Attach(PromiseState now, std::vector<A>& list, A action, Run run);
    static void Fail(const char* what, PromiseState s);

    int32_t id;
    std::vector<DoneAction> doneActions;
    std::vector<ProgressAction> progressActions;
    std::vector<FailAction> failActions;
    std::atomic<PromiseState> state{PromiseState::Pending};
    Exception exception;
    struct Empty {};
    std::conditional_t<std::is_void_v<T>, Empty, T> result{};
    float progress = 0;
};

/// Settles when every input resolved (first failure rejects at once); the
/// progress callback hears count/total as each input resolves.
template <typename T>
IPromisePtr<> All(const std::vector<IPromisePtr<T>>& inputs, std::function<void(float)> progress = {});
/// Settles like the first input that settles; never when there is none.
template <typename T>
IPromisePtr<> Race(const std::vector<IPromisePtr<T>>& inputs);
/// The typed race: carries the winner's result.
template <typename T>
IPromisePtr<T> RaceTyped(const std::vector<IPromisePtr<T>>& inputs);

// ---- implementation -------------------------------------------------------

namespace promise_detail {
void LogError(const std::string& text);
/// Runs a moved-out list of callbacks by position; lists are never touched
/// again after the state changed, so late attaches run at once instead.
template <typename F, typename... A>
void RunAll(std::vector<F>& list, const A&... args) {
    for (size_t i = 0; i < list.size(); i++)
        if (list[i]) list[i](args...);
}
} // namespace promise_detail

template <typename T>
PromisePtr<T> Promise<T>::Create() {
    Promise* raw = nullptr;
    {
        auto& p = Pool();
        std::lock_guard lock(p.locker);
        if (!p.pool.empty()) {
            raw = p.pool.back();
            p.pool.pop_back();
        }
    }
    if (!raw) raw = new Promise();
    return PromisePtr<T>(raw, &Promise::Recycle);
}

template <typename T>
void Promise<T>::Init() requires std::is_void_v<T> {
    std::vector<Promise*> made;
    for (int i = 0; i < POOL_CAPACITY; i++) made.push_back(new Promise());
    auto& p = Pool();
    std::lock_guard lock(p.locker);
    for (auto* m : made) p.pool.push_back(m);
}

template <typename T>
void Promise<T>::Recycle(Promise* p) {
    p->Dispose(); // outside the lock: dropping callbacks may recycle others
    p->id = promise_detail::NextId();
    auto& pool = Pool();
    std::lock_guard lock(pool.locker);
    pool.pool.push_back(p);
}

template <typename T>
size_t Promise<T>::PoolSize() {
    auto& p = Pool();
    std::lock_guard lock(p.locker);
    return p.pool.size();
}

template <typename T>
void Promise<T>::Dispose() {
    progress = 0;
    if constexpr (!std::is_void_v<T>) result = T{};
    doneActions.clear();
    progressActions.clear();
    failActions.clear();
    state.store(PromiseState::Pending, std::memory_order_release);
    exception = nullptr;
}

template <typename T>
void Promise<T>::Fail(const char* what, PromiseState s) {
    promise_detail::LogError(std::string(what) + ToString(s));
}

template <typename T>
void Promise<T>::RunDone() {
    auto self = this->shared_from_this(); // a callback may drop the last outside hold
    auto list = std::move(doneActions);
    failActions.clear();
    progressActions.clear();
    for (auto& action : list)
        if (action) Deliver(action);
}

template <typename T>
template <typename Store>
void Promise<T>::Settle(Store store) {
    if (CurrentState() != PromiseState::Pending) return Fail("Trying to relolve promise with state: ", CurrentState());
    store();
    state.store(PromiseState::Resolved, std::memory_order_release);
    RunDone();
}

template <typename T>
void Promise<T>::Resolve() requires std::is_void_v<T> {
    Settle([] {});
}

template <typename T>
template <typename U>
requires(!std::is_void_v<U>) void Promise<T>::Resolve(U value, bool waitForMainThread) {
    if (waitForMainThread && !Dispatcher::IsOnMainThread()) {
        Dispatcher::RunOnMainThread(
            [self = this->shared_from_this(), v = std::move(value)]() mutable { self->Resolve(std::move(v), false); });
        return;
    }
    Settle([&] { result = std::move(value); });
}

template <typename T>
void Promise<T>::Reject(Exception e, bool waitForMainThread) {
    // Every receiver reads the rejection's message; one without an exception
    // has nothing to say why, which is always the rejecting code's mistake.
    BM_ASSERT(e != nullptr, "a promise rejected without an exception");
    auto defer = [&] { Dispatcher::RunOnMainThread([self = this->shared_from_this(), e] { self->Reject(e, false); }); };
    // The untyped promise tests its state before the thread, the typed one after.
    if constexpr (std::is_void_v<T>) {
        if (CurrentState() != PromiseState::Pending)
            return Fail("Trying to reject promise with state: ", CurrentState());
        if (waitForMainThread && !Dispatcher::IsOnMainThread()) return defer();
    } else {
        if (waitForMainThread && !Dispatcher::IsOnMainThread()) return defer();
        if (CurrentState() != PromiseState::Pending)
            return Fail("Trying to reject promise with state: ", CurrentState());
    }
    exception = std::move(e);
    state.store(PromiseState::Rejected, std::memory_order_release);
    auto self = this->shared_from_this();
    auto list = std::move(failActions);
    doneActions.clear();
    progressActions.clear();
    promise_detail::RunAll(list, exception);
}

template <typename T>
void Promise<T>::ReportProgress(float value) {
    if (CurrentState() != PromiseState::Pending)
        return Fail(std::is_void_v<T> ? "Trying to report progress on promise with state: "
                                      : "Trying to report progress on promise with state ",
                    CurrentState());
    progress = value;
    auto self = this->shared_from_this();
    // A callback may attach another; walk by position over the live list.
    for (size_t i = 0; i < progressActions.size() && IsPending(); i++) {
        auto action = progressActions[i];
        if (action) action(value);
    }
}

template <typename T>
template <typename A, typename Run>
void Promise<T>::Attach(PromiseState now, std::vector<A>& list, A action, Run run) {
    if (!action) return;
    PromiseState s = CurrentState();
    if (s == now)
        run(action);
    else if (s == PromiseState::Pending)
        list.push_back(std::move(action));
}

template <typename T>
void Promise<T>::Done(DoneAction action) {
    Attach(PromiseState::Resolved, doneActions, std::move(action), [this](const DoneAction& a) { Deliver(a); });
}

template <typename T>
void Promise<T>::Catch(FailAction action) {
    Attach(PromiseState::Rejected, failActions, std::move(action), [this](const FailAction& a) { a(exception); });
}

template <typename T>
void Promise<T>::Always(DoneAction action) {
    if (!action) return;
    if (IsPending()) {
        doneActions.push_back(action);
        failActions.push_back([action](const Exception&) {
            if constexpr (std::is_void_v<T>)
                action();
            else
                action(T{});
        });
        return;
    }
    Deliver(action); // T's default on a rejected promise
}

template <typename T>
void Promise<T>::Progress(ProgressAction action) {
    Attach(PromiseState::Resolved, progressActions, std::move(action),
           [this](const ProgressAction& a) { a(progress); });
}

template <typename T>
IPromisePtr<> Promise<T>::Then(DoneAction onSuccess, FailAction onError) {
    auto chained = Promise<>::Create();
    Progress([chained](float v) { chained->ReportProgress(v); });
    if constexpr (std::is_void_v<T>) {
        Done([chained, onSuccess] {
            if (onSuccess) onSuccess();
            chained->Resolve();
        });
    } else {
        Done([chained, onSuccess](const T& r) {
            if (onSuccess) onSuccess(r);
            chained->Resolve();
        });
    }
    Catch([chained, onError](const Exception& e) {
        if (onError) onError(e);
        chained->Reject(e);
    });
    return chained;
}

namespace promise_detail {
/// `Then` with an argument-free success callback, whatever T is.
template <typename T>
IPromisePtr<> ThenAny(const IPromisePtr<T>& p, std::function<void()> onSuccess) {
    if constexpr (std::is_void_v<T>)
        return p->Then(std::move(onSuccess));
    else
        return p->Then([onSuccess](const T&) { onSuccess(); });
}
} // namespace promise_detail

template <typename T>
IPromisePtr<> All(const std::vector<IPromisePtr<T>>& inputs, std::function<void(float)> progress) {
    const size_t total = inputs.size();
    if (total == 0) return Promise<>::Resolved();
    auto combined = Promise<>::Create();
    auto count = std::make_shared<size_t>(0);
    std::function<void()> success = [combined, count, total, progress] {
        ++*count;
        if (progress) progress(static_cast<float>(*count) / static_cast<float>(total));
        if (*count == total && combined->IsPending()) combined->Resolve();
    };
    std::function<void(const Exception&)> failure = [combined](const Exception& e) {
        if (combined->IsPending()) combined->Reject(e);
    };
    for (auto& input : inputs)
        if (input) promise_detail::ThenAny(input, success)->Catch(failure);
    return combined;
}

template <typename T>
IPromisePtr<> Race(const std::vector<IPromisePtr<T>>& inputs) {
    auto combined = Promise<>::Create();
    std::function<void()> success = [combined] {
        if (combined->IsPending()) combined->Resolve();
    };
    std::function<void(const Exception&)> failure = [combined](const Exception& e) {
        if (combined->IsPending()) combined->Reject(e);
    };
    for (auto& input : inputs)
        if (input) promise_detail::ThenAny(input, success)->Catch(failure);
    return combined;
}

template <typename T>
IPromisePtr<T> RaceTyped(const std::vector<IPromisePtr<T>>& inputs) {
    auto combined = Promise<T>::Create();
    auto success = [combined](const T& r) {
        if (combined->IsPending()) combined->Resolve(r);
    };
    std::function<void(const Exception&)> failure = [combined](const Exception& e) {
        if (combined->IsPending()) combined->Reject(e);
    };
    for (auto& input : inputs)
        if (input) input->Then(success)->Catch(failure);
    return combined;
}

} // namespace bm
