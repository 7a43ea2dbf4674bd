#pragma once
// Object pools: a stack of free items and a list of items handed out; a new
// item is made only when the stack is empty. Items are shared: they live while
// anyone holds them. The pools sit in namespace bm::pools (the game has a
// pool of its own).
#include "engine/core/Event.h"
#include "engine/scene/Object.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace bm::pools {

class IPooled;

class IPool {
public:
    virtual ~IPool() = default;
    /// Hands out an item; Take<T> views it as T (a wrong T is the caller's error).
    virtual std::shared_ptr<IPooled> TakeAny() = 0;
    template <typename T>
    std::shared_ptr<T> Take() {
        return std::dynamic_pointer_cast<T>(TakeAny());
    }
    virtual void Return(IPooled& pooledObject) = 0;
    virtual void WarmUp(int capacity) = 0;
    virtual void ReturnAll() = 0;
};

class IPooled {
public:
    virtual ~IPooled() = default;
    virtual void Init(IPool& pool) = 0;
    virtual void TakeFromPool() = 0;
    virtual void ReturnToPool() = 0;
    virtual int InitialPoolCapacity() const = 0;
    virtual bool Active() const = 0;
    virtual void Dispose() = 0;
};

/// Base of pooled plain objects: marks itself Active while handed out.
class BasePooled : public IPooled {
public:
    void Init(IPool& p) override { pool = &p; }
    void TakeFromPool() override {
        active = true;
        OnTakenFromPool();
    }
    void ReturnToPool() override {
        active = false;
        if (pool) pool->Return(*this);
        OnReturnedToPool();
    }
    int InitialPoolCapacity() const override { return 100; }
    bool Active() const override { return active; }

protected:
    virtual void OnTakenFromPool() {}
    virtual void OnReturnedToPool() {}

private:
    bool active = false;
    IPool* pool = nullptr;
};

/// A pool of plain objects that take part in their pooling.
template <typename P>
class SimplePool : public IPool {
public:
    using Maker = std::function<std::shared_ptr<P>()>;
    explicit SimplePool(Maker instanceHadnler) : instanceHadnler(std::move(instanceHadnler)) {}

    Event<P&> OnItemReturnedToPool;

    std::shared_ptr<P> Take() {
        if (instances.empty()) AddInstanceToPool();
        std::shared_ptr<P> item = instances.back();
        instances.pop_back();
        item->TakeFromPool();
        activeObjects.push_back(item);
        return item;
    }
    std::shared_ptr<IPooled> TakeAny() override { return Take(); }
    void Return(IPooled& pooledObject) override {
        std::shared_ptr<P> item = Find(pooledObject);
        if (!item) return;
        instances.push_back(item);
        std::erase_if(activeObjects, [&](const std::shared_ptr<P>& a) { return a.get() == item.get(); });
        OnItemReturnedToPool.Raise(*item);
    }
    void WarmUp(int capacity) override {
        for (int i = 0; i < capacity; i++) AddInstanceToPool();
    }
    void ReturnAll() override {
        for (size_t i = activeObjects.size(); i-- > 0;)
            if (i < activeObjects.size()) activeObjects[i]->ReturnToPool();
    }
    const std::vector<std::shared_ptr<P>>& ActiveObjects() const { return activeObjects; }
    size_t FreeCount() const { return instances.size(); }

private:
    void AddInstanceToPool() {
        fresh = instanceHadnler();
        fresh->Init(*this);
        fresh->ReturnToPool();
        fresh.reset();
    }
    std::shared_ptr<P> Find(IPooled& p) {
        if (fresh && fresh.get() == &p) return fresh;
        for (auto& a : activeObjects)
            if (a.get() == &p) return a;
        return nullptr;
    }
    std::vector<std::shared_ptr<P>> instances;
    Maker instanceHadnler;
    std::vector<std::shared_ptr<P>> activeObjects;
    std::shared_ptr<P> fresh; // the item being added, between its creation and its first return
};

/// A pool of components whose objects are switched off while free.
template <typename P>
class BehaviourPool : public IPool {
public:
    using Maker = std::function<P*()>;
    explicit BehaviourPool(Maker instanceHadnler) : instanceHadnler(std::move(instanceHadnler)) {}

    P* Take() {
        if (instances.empty()) AddInstanceToPool();
        Ref<P> item = instances.back();
        instances.pop_back();
        item->GetObject().SetActive(true);
        activeObjects.push_back(item);
        return item.Get();
    }
    void Return(P& pooledObject) {
        pooledObject.GetObject().SetActive(false);
        instances.push_back(Ref<P>(&pooledObject));
        std::erase_if(activeObjects, [&](const Ref<P>& a) { return a.Get() == &pooledObject; });
    }
    std::shared_ptr<IPooled> TakeAny() override {
        P* p = Take();
        // The object owns the component: the shared view must not delete it.
        return std::shared_ptr<IPooled>(std::shared_ptr<void>(), dynamic_cast<IPooled*>(p));
    }
    void Return(IPooled& pooledObject) override {
        if (auto* p = dynamic_cast<P*>(&pooledObject)) Return(*p);
    }
    /// Note: starts a new, empty active list (items handed out before are forgotten).
    void WarmUp(int capacity) override {
        activeObjects = {};
        activeObjects.reserve(static_cast<size_t>(capacity));
        for (int i = 0; i < capacity; i++) AddInstanceToPool();
    }
    void ReturnAll() override {
        for (size_t i = activeObjects.size(); i-- > 0;)
            if (i < activeObjects.size())
                if (auto* pooled = dynamic_cast<IPooled*>(activeObjects[i].Get())) pooled->ReturnToPool();
    }
    size_t ActiveCount() const { return activeObjects.size(); }
    size_t FreeCount() const { return instances.size(); }

private:
    void AddInstanceToPool() {
        P* p = instanceHadnler();
        p->GetObject().SetActive(false);
        instances.push_back(Ref<P>(p));
    }
    std::vector<Ref<P>> instances;
    Maker instanceHadnler;
    std::vector<Ref<P>> activeObjects;
};

/// An untyped pool with a registry of every pool made by Create.
class Pool : public IPool {
public:
    using Maker = std::function<std::shared_ptr<IPooled>()>;
    static std::shared_ptr<Pool> Create(Maker createInstanceHandler);
    /// Disposes every registered pool, in registration order, and empties the registry.
    static void DisposeAllPools();

    explicit Pool(Maker createInstanceHandler) : createInstanceHandler(std::move(createInstanceHandler)) {}
    std::shared_ptr<IPooled> TakeAny() override;
    void Return(IPooled& pooledObject) override;
    void WarmUp(int capacity) override;
    void ReturnAll() override;
    /// Disposes the free items and empties the stack; items handed out are left alone.
    void Dispose();

private:
    void AddInstanceToPool();
    Maker createInstanceHandler;
    std::vector<std::shared_ptr<IPooled>> poolStack;
    std::vector<std::shared_ptr<IPooled>> activeItems;
    std::shared_ptr<IPooled> fresh;
};

} // namespace bm::pools
