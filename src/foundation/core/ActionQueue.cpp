/*
 * Moves the front action through start, polling and removal, one step per Update. An action
 * inserted ahead of the running one takes over, and the displaced one is started again once it is
 * back in front.
 */
#include "foundation/core/ActionQueue.h"

#include <stdexcept>

namespace bm {

void ActionQueue::Insert(int index, ActionPtr action) {
    if (index < 0 || static_cast<size_t>(index) > actions.size()) throw std::out_of_range("action queue index");
    actions.insert(actions.begin() + index, std::move(action));
}

void ActionQueue::Update() {
    if (actions.empty()) return;
    // This copy keeps the action alive while its own callbacks run, even if one of them clears the
    // queue.
    ActionPtr front = actions.front();
    if (front != currentAction) {
        currentAction = front;
        if (front->start) front->start();
        return;
    }
    if (!currentAction->completed || currentAction->completed()) {
        // The action may have cleared the queue from inside its own test.
        if (!actions.empty() && actions.front() == currentAction) actions.erase(actions.begin());
        currentAction.reset();
        return;
    }
    if (currentAction->update) currentAction->update();
}

} // namespace bm
