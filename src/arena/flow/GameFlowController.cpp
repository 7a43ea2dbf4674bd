/*
 * Formats whole seconds as clock text and empties the three flow events on destruction.
 */
#include "arena/flow/GameFlowController.h"

#include <fmt/format.h>

namespace bm {

std::string GameFlowController::ToTimer(int64_t seconds) {
    int64_t hours = seconds / 3600;
    int64_t minutes = (seconds % 3600) / 60;
    int64_t secs = seconds % 60;
    // 3725 seconds give "01:02:05", while 65 give "01:05" because the hours part stays empty.
    std::string text = hours > 0 ? fmt::format("{:02}:", hours) : std::string();
    return text + fmt::format("{:02}:{:02}", minutes, secs);
}

void GameFlowController::OnDestroy() {
    OnInstantiatedGameObjectEvent.Clear();
    OnGameStartedEvent.Clear();
    OnGameEndedEvent.Clear();
}

} // namespace bm
