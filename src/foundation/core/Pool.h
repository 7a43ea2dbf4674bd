#pragma once
// A stack pool with four hooks. It neither counts nor limits what it hands
// out: an item recycled twice sits in the stack twice.
#include <functional>
#include <stdexcept>
#include <vector>

namespace bm {

template <typename T>
class Pool {
public:
    using Make = std::function<T()>;
    using Hook = std::function<void(T)>;

    Pool(Make constructor, Hook onGet, Hook onRecycle, Hook onDispose)
        : make(std::move(constructor)), get(std::move(onGet)), recycle(std::move(onRecycle)),
          dispose(std::move(onDispose)) {
        if (!make || !get || !recycle || !dispose) throw std::invalid_argument("a pool needs all four hooks");
    }

    T Get() {
        T item;
        if (!bin.empty()) {
            item = bin.back();
            bin.pop_back();
        } else {
            item = make();
            recycle(item);
        }
        get(item);
        return item;
    }
    void Recycle(T item) {
        recycle(item);
        bin.push_back(item);
    }
    void Fill(int count) {
        for (int i = 0; i < count; i++) {
            T item = make();
            recycle(item);
            bin.push_back(item);
        }
    }
    void Dispose() {
        while (!bin.empty()) {
            T item = bin.back();
            bin.pop_back();
            dispose(item);
        }
    }
    /// Idle items; the last one is handed out next.
    const std::vector<T>& Bin() const { return bin; }

private:
    Make make;
    Hook get, recycle, dispose;
    std::vector<T> bin;
};

} // namespace bm
