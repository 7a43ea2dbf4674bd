#pragma once
// Weak handles. Every engine-owned thing (objects, components, assets) derives
// from EngineObject and gets a slot in one table; a Ref<T> is the slot's index
// and generation, so it reads as absent once its target has been destroyed.
// Nothing outside the owner keeps a raw pointer across frames.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace bm {

class EngineObject;

namespace handles {
struct Id {
    uint32_t index = 0; // 0 is never a live slot
    uint32_t generation = 0;
    bool operator==(const Id&) const = default;
};
Id Acquire(EngineObject* target);
void Release(Id id);
EngineObject* Resolve(Id id);
/// How many slots are live: the leak check of long runs.
size_t LiveCount();
} // namespace handles

/// Base of everything a Ref can point at.
class EngineObject {
public:
    EngineObject() : id(handles::Acquire(this)) {}
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;
    virtual ~EngineObject() { handles::Release(id); }

    handles::Id HandleId() const { return id; }
    /// Destroy() was called; the target still answers until the end of the frame.
    bool IsDestroyPending() const { return destroyPending; }

protected:
    bool destroyPending = false;

private:
    handles::Id id;
};

struct MissingReference : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A weak reference. `ref->x` on an absent target throws MissingReference,
/// which the frame loop logs as that callback's failure.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* target) {
        if (target) id = static_cast<const EngineObject*>(target)->HandleId();
    }
    Ref(const T& target) : Ref(&target) {}
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : id(other.RawId()) {}

    T* Get() const {
        if (id.index == 0) return nullptr;
        return static_cast<T*>(handles::Resolve(id));
    }
    T* operator->() const {
        T* t = Get();
        if (!t) throw MissingReference("reference to a destroyed or missing object");
        return t;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return id == o.id; }
    bool operator==(const T* o) const { return Get() == o; }
    void Reset() { id = {}; }
    handles::Id RawId() const { return id; }
    static Ref FromId(handles::Id raw) {
        Ref r;
        r.id = raw;
        return r;
    }

private:
    handles::Id id;
};

/// A checked down-cast of a Ref; absent when the target is not a U.
template <typename U, typename T>
Ref<U> RefCast(const Ref<T>& r) {
    return Ref<U>(dynamic_cast<U*>(r.Get()));
}

} // namespace bm
