/*
 * Reads progress records against their settings to get the status, progress and reward that are
 * shown. A quest compares one counter with its target and its unlock time with the clock. An
 * achievement first picks a step, and progress and reward follow from that same choice, so they
 * agree with each other. Nothing is cached, as the records are shared and change between calls.
 * Asking a quest for its status can itself change the record.
 */
#include "framework/contracts/SharedRecords.h"

#include "engine/core/Clock.h"
#include "framework/app/App.h"

#include <algorithm>

namespace bm {

std::string ToString(ProgressItemStatus s) {
    switch (s) {
    case ProgressItemStatus::Active:
        return "Active";
    case ProgressItemStatus::Completed:
        return "Completed";
    case ProgressItemStatus::Rewarded:
        return "Rewarded";
    case ProgressItemStatus::OnCooldown:
        return "OnCooldown";
    case ProgressItemStatus::Obsolete:
        return "Obsolete";
    }
    // Reached by numbers outside the enum, such as 9 cast from stored data.
    return "Active";
}

std::string ToString(OfferStatus s) {
    switch (s) {
    case OfferStatus::Available:
        return "Available";
    case OfferStatus::InProgress:
        return "InProgress";
    case OfferStatus::Expired:
        return "Expired";
    case OfferStatus::RewardAvailable:
        return "RewardAvailable";
    case OfferStatus::Completed:
        return "Completed";
    case OfferStatus::Deleted:
        return "Deleted";
    }
    return "Available";
}

std::shared_ptr<QuestData> QuestConfig::CreateQuest() const {
    auto q = std::make_shared<QuestData>();
    q->id = id;
    return q;
}

const std::vector<StepConfig>& AchievementConfig::Steps() const {
    // Static, so the returned reference stays valid. The list is never empty, which front() and
    // back() below rely on.
    static const std::vector<StepConfig> single{StepConfig{}};
    return steps.empty() ? single : steps;
}

std::shared_ptr<AchievementData> AchievementConfig::CreateAchievement() const {
    auto a = std::make_shared<AchievementData>();
    a->id = id;
    // Progress starts at the step's startAmount, not at 0: a step from 5 to 10 begins at 5 and
    // shows as 0 done. One step is recorded however many are configured.
    a->steps.push_back({false, Steps().front().startAmount});
    return a;
}

// ---- quests ----------------------------------------------------------------

namespace {
// A reference cast throws std::bad_cast when the settings are of the other kind.
const QuestConfig& AsQuest(const ProgressItemConfig& c) { return dynamic_cast<const QuestConfig&>(c); }
const AchievementConfig& AsAchievement(const ProgressItemConfig& c) {
    return dynamic_cast<const AchievementConfig&>(c);
}
// Prefers the application's server time and falls back to the wall clock when there is no
// application or no server time.
int64_t CurrentUnixSeconds() {
    if (IApp* app = App<>::Core())
        if (IServerTime* time = app->ServerTime()) return time->Now().Value();
    return WallClock::UnixSeconds();
}
} // namespace

std::pair<int32_t, int32_t> QuestData::GetProgress(const ProgressItemConfig& config) const {
    return {progress, AsQuest(config).targetAmount};
}

float QuestData::GetProgressNormalized(const ProgressItemConfig& config) const {
    // Converted before dividing, as integers would turn 3 of 4 into 0 instead of 0.75.
    return static_cast<float>(progress) / static_cast<float>(AsQuest(config).targetAmount);
}

ProgressItemStatus QuestData::GetStatus(const ProgressItemConfig& config) {
    return GetStatus(AsQuest(config), CurrentUnixSeconds());
}

ProgressItemStatus QuestData::GetStatus(const QuestConfig& config, int64_t now) {
    if (rewardClaimed) {
        if (!config.repeatable) return ProgressItemStatus::Rewarded;
        rewardClaimed = false;
        return ProgressItemStatus::Active;
    }
    // Zero means no lock. The unlock second itself still counts as locked: with 1000, the quest
    // opens at 1001.
    if (unlockTimestamp != 0 && unlockTimestamp >= now) return ProgressItemStatus::OnCooldown;
    if (progress >= config.targetAmount) return ProgressItemStatus::Completed;
    return ProgressItemStatus::Active;
}

int32_t QuestData::GetReward(const ProgressItemConfig& config) const { return AsQuest(config).reward; }

// ---- achievements ------------------------------------------------------------
// Records come from the back end, so currentStep is tested against both the
// configured and the recorded steps, and below zero too; outside them the
// achievement reads as past its last step.

bool AchievementData::InRange(const AchievementConfig& config) const {
    return currentStep >= 0 && static_cast<size_t>(currentStep) < config.Steps().size() &&
           static_cast<size_t>(currentStep) < steps.size();
}

int32_t AchievementData::WaitingStep(const AchievementConfig& config) const {
    // Without this, -2 would wrap to a huge size_t and every step held by both lists would be
    // searched.
    if (currentStep < 0) return -1;
    // Both lists are indexed below, so the shorter one limits the search. With 3 configured steps,
    // 2 recorded and currentStep 4, min(3, 2, 5) searches steps 0 and 1.
    size_t end = std::min({config.Steps().size(), steps.size(), static_cast<size_t>(currentStep) + 1});
    for (size_t i = 0; i < end; i++)
        if (!steps[i].rewardClaimed && steps[i].progress >= config.Steps()[i].targetAmount)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t AchievementData::ShownStep(const AchievementConfig& config) const {
    int32_t waiting = WaitingStep(config);
    if (waiting >= 0) return waiting;
    return InRange(config) ? currentStep : -1;
}

AchievementData::Step* AchievementData::GetCurrentStep() {
    if (currentStep < 0 || static_cast<size_t>(currentStep) >= steps.size()) return nullptr;
    // Points into the vector, so adding steps invalidates it.
    return &steps[static_cast<size_t>(currentStep)];
}

ProgressItemStatus AchievementData::GetStatus(const ProgressItemConfig& c) {
    const auto& config = AsAchievement(c);
    // Has to precede the range test: currentStep may lie past the end while an earlier reward is
    // unpaid, and that would read as Rewarded.
    if (WaitingStep(config) >= 0) return ProgressItemStatus::Completed;
    if (!InRange(config)) return ProgressItemStatus::Rewarded;
    const Step& step = steps[static_cast<size_t>(currentStep)];
    if (step.rewardClaimed) return ProgressItemStatus::Rewarded;
    return ProgressItemStatus::Active;
}

std::pair<int32_t, int32_t> AchievementData::GetProgress(const ProgressItemConfig& c) const {
    const auto& config = AsAchievement(c);
    if (int32_t shown = ShownStep(config); shown >= 0)
        return {steps[static_cast<size_t>(shown)].progress, config.Steps()[static_cast<size_t>(shown)].targetAmount};
    // Past the last step both numbers are its target, such as 50 of 50, so the display reads full.
    int32_t last = config.Steps().back().targetAmount;
    return {last, last};
}

float AchievementData::GetProgressNormalized(const ProgressItemConfig& c) const {
    const auto& config = AsAchievement(c);
    int32_t shown = ShownStep(config);
    if (shown < 0) return 1;
    const StepConfig& s = config.Steps()[static_cast<size_t>(shown)];
    // Avoids dividing by zero. Otherwise progress 15 in a step from 10 to 20 gives 0.5, and an
    // overshoot to 25 is clamped from 1.5 to 1.
    if (s.targetAmount == s.startAmount) return 0;
    float t = static_cast<float>(steps[static_cast<size_t>(shown)].progress - s.startAmount) /
              static_cast<float>(s.targetAmount - s.startAmount);
    return std::clamp(t, 0.0f, 1.0f);
}

int32_t AchievementData::GetReward(const ProgressItemConfig& c) const {
    const auto& config = AsAchievement(c);
    int32_t shown = ShownStep(config);
    // Pays by the waiting step, which can be earlier than currentStep; 0 when no step is left to
    // show.
    return shown >= 0 ? config.Steps()[static_cast<size_t>(shown)].reward : 0;
}

} // namespace bm
