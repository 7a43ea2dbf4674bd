#pragma once
// Small general-purpose pieces: a weighted random picker and a slot grid.
// Nothing in the game uses them yet; they are kept for content that will.
#include "engine/core/Clock.h"

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

namespace bm {

/// Picks items with chances in proportion to their weights.
template <typename T>
class Randomizer {
public:
    struct Item {
        T data;
        float weight;
    };
    void AddItem(T data, float weight) {
        items.push_back({std::move(data), weight});
        totalWeight += weight;
    }
    void RemoveItem(const T& data) {
        for (auto it = items.begin(); it != items.end(); ++it)
            if (it->data == data) {
                totalWeight -= it->weight;
                items.erase(it);
                return;
            }
    }
    /// Nothing when the weights add up to zero.
    std::optional<T> Get(Random& random = Random::Shared()) const {
        if (std::fabs(totalWeight) < std::numeric_limits<float>::min() || items.empty()) return std::nullopt;
        float r = random.Range(0.0f, totalWeight);
        float sum = 0;
        for (const Item& i : items) {
            sum += i.weight;
            if (r < sum) return i.data;
        }
        return items.back().data;
    }
    float TotalWeight() const { return totalWeight; }

private:
    std::vector<Item> items;
    float totalWeight = 0;
};

/// A grid of slots handed out at random and given back all at once.
template <typename T>
class Blueprint {
public:
    struct Slot {
        int x = 0, y = 0;
        std::optional<T> data;
        bool enabled = true;
    };
    struct IPattern {
        virtual ~IPattern() = default;
        virtual int GetSizeX() const = 0;
        virtual int GetSizeY() const = 0;
        virtual T GetData(int x, int y) const = 0;
    };

    Blueprint(int sizeX, int sizeY) : sizeX(sizeX), sizeY(sizeY), slots(static_cast<size_t>(sizeX * sizeY)) {
        for (int y = 0; y < sizeY; y++)
            for (int x = 0; x < sizeX; x++) {
                Slot& s = At(x, y);
                s.x = x;
                s.y = y;
                availableSlot.push_back(&s);
            }
    }
    int SizeX() const { return sizeX; }
    int SizeY() const { return sizeY; }
    Slot& Get(int x, int y) { return At(x, y); }
    void Set(int x, int y, T data, bool enabled) {
        Slot& s = At(x, y);
        s.data = std::move(data);
        s.enabled = enabled;
    }
    /// A uniformly chosen available slot, now in use; none when all are taken.
    Slot* RetainRandomSlot(Random& random = Random::Shared()) {
        if (availableSlot.empty()) return nullptr;
        size_t i = static_cast<size_t>(random.Range(0, static_cast<int>(availableSlot.size())));
        Slot* s = availableSlot[i];
        availableSlot.erase(availableSlot.begin() + static_cast<std::ptrdiff_t>(i));
        usedSlot.push_back(s);
        return s;
    }
    void ReleaseAllSlots() {
        for (Slot* s : usedSlot) availableSlot.push_back(s);
        usedSlot.clear();
    }
    void Clear() {
        ReleaseAllSlots();
        for (Slot& s : slots) {
            s.data.reset();
            s.enabled = true;
        }
    }
    void ApplyPattern(const IPattern& pattern) {
        for (int y = 0; y < pattern.GetSizeY(); y++)
            for (int x = 0; x < pattern.GetSizeX(); x++) Set(x, y, pattern.GetData(x, y), true);
    }
    const std::vector<Slot*>& Available() const { return availableSlot; }
    const std::vector<Slot*>& Used() const { return usedSlot; }

private:
    // A position outside the grid is the caller's error, reported at once.
    Slot& At(int x, int y) {
        if (x < 0 || y < 0 || x >= sizeX || y >= sizeY) throw std::out_of_range("blueprint slot outside the grid");
        return slots[static_cast<size_t>(y * sizeX + x)];
    }
    int sizeX, sizeY;
    std::vector<Slot> slots;
    std::vector<Slot*> availableSlot, usedSlot;
};

} // namespace bm
