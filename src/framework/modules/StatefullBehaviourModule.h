#pragma once
// A component module that keeps one state record between runs in the
// application's local record store (ISerializator), keyed by the record type.
#include "framework/app/App.h"

namespace bm {

template <typename T>
class StatefullBehaviourModule : public BehaviourModule {
public:
    /// The cached record; else the stored one; else the default, stored at once.
    T& State() {
        if (state) return *state;
        if (ISerializator* store = App()->Serializator())
            if (auto stored = store->template Deserialize<T>()) {
                state = std::move(stored);
                return *state;
            }
        state = GetDefaultState();
        if (!state) state = std::make_shared<T>();
        SaveState();
        return *state;
    }
    /// Writes the record, replacing the stored one.
    void SaveState() {
        T& s = State();
        if (ISerializator* store = App()->Serializator()) store->Serialize(s);
    }

protected:
    virtual std::shared_ptr<T> GetDefaultState() { return std::make_shared<T>(); }

private:
    std::shared_ptr<T> state;
};

} // namespace bm
