/*
 * Implements the untyped pool and the registry of pools made by Create. TakeAny moves an item from
 * poolStack to activeItems, and the item's own ReturnToPool is expected to call Return, which
 * moves it back. The registry shares ownership, so a registered pool lives at least until
 * DisposeAllPools.
 */
#include "framework/util/Pools.h"

namespace bm::pools {
namespace {
std::vector<std::shared_ptr<Pool>>& Registry() {
    static auto* pools = new std::vector<std::shared_ptr<Pool>>();
    return *pools;
}
} // namespace

std::shared_ptr<Pool> Pool::Create(Maker createInstanceHandler) {
    auto pool = std::make_shared<Pool>(std::move(createInstanceHandler));
    Registry().push_back(pool);
    return pool;
}

void Pool::DisposeAllPools() {
    // Moved out first, so a pool created during a Dispose call joins the emptied registry without
    // disturbing this loop.
    auto pools = std::move(Registry());
    Registry().clear();
    for (auto& p : pools) p->Dispose();
}

void Pool::AddInstanceToPool() {
    // A new item is not in activeItems yet; fresh is how Return recognizes it.
    fresh = createInstanceHandler();
    fresh->Init(*this);
    fresh->ReturnToPool();
    fresh.reset();
}

std::shared_ptr<IPooled> Pool::TakeAny() {
    if (poolStack.empty()) AddInstanceToPool();
    auto item = poolStack.back();
    poolStack.pop_back();
    item->TakeFromPool();
    activeItems.push_back(item);
    return item;
}

void Pool::Return(IPooled& pooledObject) {
    std::shared_ptr<IPooled> item;
    if (fresh && fresh.get() == &pooledObject) item = fresh;
    for (auto& a : activeItems)
        if (a.get() == &pooledObject) item = a;
    // An item that is already free is not found, so a second return does not push it twice.
    if (!item) return;
    poolStack.push_back(item);
    std::erase_if(activeItems, [&](const std::shared_ptr<IPooled>& a) { return a.get() == &pooledObject; });
}

void Pool::WarmUp(int capacity) {
    for (int i = 0; i < capacity; i++) AddInstanceToPool();
    activeItems.reserve(activeItems.size() + static_cast<size_t>(capacity));
}

void Pool::ReturnAll() {
    // Returning an item erases it from activeItems, so the walk runs backwards and rechecks the
    // index in case more were removed.
    for (size_t i = activeItems.size(); i-- > 0;)
        if (i < activeItems.size()) activeItems[i]->ReturnToPool();
}

void Pool::Dispose() {
    for (size_t i = poolStack.size(); i-- > 0;) poolStack[i]->Dispose();
    poolStack.clear();
}

} // namespace bm::pools
