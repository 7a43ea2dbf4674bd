#include "engine/core/Handle.h"

#include "engine/core/Assert.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace bm::handles {
namespace {
// Slots live in fixed chunks that never move, so Resolve reads without a lock:
// it runs thousands of times a frame. Acquire and Release take the lock, since
// assets may be made on loader threads.
constexpr uint32_t ChunkBits = 12;
constexpr uint32_t ChunkSize = 1u << ChunkBits;
constexpr uint32_t ChunkCount = 4096;

struct Slot {
    std::atomic<EngineObject*> target{nullptr};
    std::atomic<uint32_t> generation{1};
};
struct Table {
    std::mutex mutex;
    std::array<std::atomic<Slot*>, ChunkCount> chunks{};
    uint32_t next = 1;
    std::vector<uint32_t> free;
    size_t live = 0;
};
Table& T() {
    static auto* t = new Table;
    return *t;
}
Slot* SlotAt(Table& t, uint32_t index) {
    Slot* chunk = t.chunks[index >> ChunkBits].load(std::memory_order_acquire);
    return chunk ? &chunk[index & (ChunkSize - 1)] : nullptr;
}
} // namespace

Id Acquire(EngineObject* target) {
    auto& t = T();
    std::lock_guard lock(t.mutex);
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = t.next++;
        if ((index >> ChunkBits) >= ChunkCount) throw std::runtime_error("handle table is full");
        auto& chunk = t.chunks[index >> ChunkBits];
        if (!chunk.load()) chunk.store(new Slot[ChunkSize], std::memory_order_release);
    }
    Slot* s = SlotAt(t, index);
    s->target.store(target, std::memory_order_release);
    t.live++;
    return {index, s->generation.load()};
}

void Release(Id id) {
    auto& t = T();
    std::lock_guard lock(t.mutex);
    Slot* s = id.index ? SlotAt(t, id.index) : nullptr;
    // Only a target's destructor releases its slot, so a slot that is not
    // this id's any more means a handle released twice or never acquired.
    BM_ASSERT(s && s->generation.load() == id.generation, "a handle released twice, or one never acquired");
    if (!s || s->generation.load() != id.generation) return;
    s->target.store(nullptr, std::memory_order_release);
    s->generation.fetch_add(1);
    t.free.push_back(id.index);
    t.live--;
}

EngineObject* Resolve(Id id) {
    auto& t = T();
    // Every id comes from Acquire, which never hands out one past the table.
    BM_ASSERT((id.index >> ChunkBits) < ChunkCount, "a handle index past the end of the handle table");
    if ((id.index >> ChunkBits) >= ChunkCount) return nullptr;
    Slot* s = SlotAt(t, id.index);
    if (!s || s->generation.load(std::memory_order_acquire) != id.generation) return nullptr;
    return s->target.load(std::memory_order_acquire);
}

size_t LiveCount() {
    auto& t = T();
    std::lock_guard lock(t.mutex);
    return t.live;
}

} // namespace bm::handles
