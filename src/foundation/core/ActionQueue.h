#pragma once
// Actions run strictly one after another, one step per pump: an action is
// started in one pump, polled from the next, and dropped in the pump in
// which its test answers true. The owner pumps once per frame.
#include <functional>
#include <memory>
#include <vector>

namespace bm {

class ActionQueue {
public:
    struct Action {
        std::function<void()> start;
        std::function<void()> update;
        std::function<bool()> completed; // required
        virtual ~Action() = default;
    };
    using ActionPtr = std::shared_ptr<Action>;

    void Update();
    void Enqueue(ActionPtr action) { actions.push_back(std::move(action)); }
    void Insert(int index, ActionPtr action);
    void Clear() {
        actions.clear();
        currentAction.reset();
    }
    /// The running action stays queued until dropped.
    bool IsEmpty() const { return actions.empty(); }
    size_t Count() const { return actions.size(); }

private:
    std::vector<ActionPtr> actions;
    ActionPtr currentAction;
};

} // namespace bm
