#pragma once
// The records that the rewards client's modules, windows and back end share:
// quest and achievement settings, their progress with the rules that turn it
// into a status, the offers of the rewards service's offer wall and the
// wallet. Each travels as JSON with its fields in declared order, base fields
// first. Progress records are shared (std::shared_ptr) and changed in place.
#include "engine/render/Texture.h"
#include "framework/util/Link.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bm {

enum class ProgressItemStatus : int32_t { Active = 0, Completed = 1, Rewarded = 2, OnCooldown = 3, Obsolete = 4 };
std::string ToString(ProgressItemStatus status);

struct QuestData;
struct AchievementData;

struct ProgressItemConfig {
    std::string id;
    std::string titleKey;
    std::string descriptionKey;
    SpriteLink icon;
    virtual ~ProgressItemConfig() = default;
    static void Describe(Fields<ProgressItemConfig>& f) {
        f("id", &ProgressItemConfig::id)("titleKey", &ProgressItemConfig::titleKey);
        f("descriptionKey", &ProgressItemConfig::descriptionKey)("icon", &ProgressItemConfig::icon);
    }
};

struct QuestConfig : ProgressItemConfig {
    int32_t targetAmount = 0;
    bool autoStart = false;
    std::vector<std::string> questsToUnlock;
    bool repeatable = false;
    int32_t cooldownHours = 0;
    int32_t reward = 0;
    static void Describe(Fields<QuestConfig>& f) {
        f.Inherit<ProgressItemConfig>();
        f("targetAmount", &QuestConfig::targetAmount)("autoStart", &QuestConfig::autoStart);
        f("questsToUnlock", &QuestConfig::questsToUnlock)("repeatable", &QuestConfig::repeatable);
        f("cooldownHours", &QuestConfig::cooldownHours)("reward", &QuestConfig::reward);
    }
    std::shared_ptr<QuestData> CreateQuest() const;
};

struct StepConfig {
    int32_t reward = 0;
    int32_t startAmount = 0;
    int32_t targetAmount = 0;
    static void Describe(Fields<StepConfig>& f) {
        f("reward", &StepConfig::reward)("startAmount", &StepConfig::startAmount);
        f("targetAmount", &StepConfig::targetAmount);
    }
};

struct AchievementConfig : ProgressItemConfig {
    std::vector<StepConfig> steps{StepConfig{}};
    bool allowOvershoot = false;
    static void Describe(Fields<AchievementConfig>& f) {
        f.Inherit<ProgressItemConfig>();
        f("steps", &AchievementConfig::steps)("allowOvershoot", &AchievementConfig::allowOvershoot);
    }
    /// The configured steps; title data may send none, which reads as the one all-zero step.
    const std::vector<StepConfig>& Steps() const;
    std::shared_ptr<AchievementData> CreateAchievement() const;
};

/// The common view of a progress record. `config` is the settings record with
/// the same id, of the matching kind.
class IProgressData {
public:
    virtual ~IProgressData() = default;
    virtual std::string GetId() const = 0;
    virtual std::pair<int32_t, int32_t> GetProgress(const ProgressItemConfig& config) const = 0;
    virtual float GetProgressNormalized(const ProgressItemConfig& config) const = 0;
    /// Not const: a claimed repeatable quest clears its claim when asked.
    virtual ProgressItemStatus GetStatus(const ProgressItemConfig& config) = 0;
    virtual int32_t GetReward(const ProgressItemConfig& config) const = 0;
};

struct QuestData : IProgressData {
    int64_t unlockTimestamp = 0;
    std::string id;
    bool rewardClaimed = false;
    int32_t progress = 0;
    int32_t completedTimesAmount = 0;
    static void Describe(Fields<QuestData>& f) {
        f("unlockTimestamp", &QuestData::unlockTimestamp)("id", &QuestData::id);
        f("rewardClaimed", &QuestData::rewardClaimed)("progress", &QuestData::progress);
        f("completedTimesAmount", &QuestData::completedTimesAmount);
    }
    std::string GetId() const override { return id; }
    std::pair<int32_t, int32_t> GetProgress(const ProgressItemConfig& config) const override;
    /// Not clamped; NaN for 0 of 0.
    float GetProgressNormalized(const ProgressItemConfig& config) const override;
    /// Against the running application's clock (the wall clock when there is none).
    ProgressItemStatus GetStatus(const ProgressItemConfig& config) override;
    ProgressItemStatus GetStatus(const QuestConfig& config, int64_t nowUnixSeconds);
    int32_t GetReward(const ProgressItemConfig& config) const override;
};

/// An achievement answers for the step whose reward waits, if one does, and
/// otherwise for its current step: a step that progress carried past stays
/// claimable until it is paid.
struct AchievementData : IProgressData {
    struct Step {
        bool rewardClaimed = false;
        int32_t progress = 0;
        static void Describe(Fields<Step>& f) { f("rewardClaimed", &Step::rewardClaimed)("progress", &Step::progress); }
    };
    std::vector<Step> steps;
    int32_t currentStep = 0;
    std::string id;
    static void Describe(Fields<AchievementData>& f) {
        f("steps", &AchievementData::steps)("currentStep", &AchievementData::currentStep)("id", &AchievementData::id);
    }
    /// The step in progress; nothing when currentStep is outside the recorded steps.
    Step* GetCurrentStep();
    /// currentStep is below the configured count and the recorded count, and not negative.
    bool InRange(const AchievementConfig& config) const;
    /// The earliest step, up to the current one, whose target is met and whose reward is not claimed;
    /// -1 when none waits. With overshoot the current step may have moved past such a step.
    int32_t WaitingStep(const AchievementConfig& config) const;

    std::string GetId() const override { return id; }
    std::pair<int32_t, int32_t> GetProgress(const ProgressItemConfig& config) const override;
    float GetProgressNormalized(const ProgressItemConfig& config) const override;
    ProgressItemStatus GetStatus(const ProgressItemConfig& config) override;
    int32_t GetReward(const ProgressItemConfig& config) const override;

private:
    /// The waiting step, else currentStep, else -1 when that lies outside either step list.
    int32_t ShownStep(const AchievementConfig& config) const;
};

struct Offer {
    std::string title;
    std::string id;
    std::string titleId;
    int32_t hoursLimit = 0;
    int32_t reward = 0;
    std::string iconUrl;
    std::string storeUrl;
    std::string desc;
    static void Describe(Fields<Offer>& f) {
        f("title", &Offer::title)("id", &Offer::id)("titleId", &Offer::titleId)("hoursLimit", &Offer::hoursLimit);
        f("reward", &Offer::reward)("iconUrl", &Offer::iconUrl)("storeUrl", &Offer::storeUrl)("desc", &Offer::desc);
    }
};

struct OfferData {
    struct Data {
        std::string id;
        std::string titleId;
        bool completed = false;
        bool claimed = false;
        int64_t startTimestamp = 0;
        bool deleted = false;
        static void Describe(Fields<Data>& f) {
            f("id", &Data::id)("titleId", &Data::titleId)("completed", &Data::completed)("claimed", &Data::claimed);
            f("startTimestamp", &Data::startTimestamp)("deleted", &Data::deleted);
        }
    };
    Offer config;
    Data data;
    static void Describe(Fields<OfferData>& f) { f("config", &OfferData::config)("data", &OfferData::data); }
};

enum class OfferStatus : int32_t {
    Available = 0,
    InProgress = 1,
    Expired = 2,
    RewardAvailable = 3,
    Completed = 4,
    Deleted = 5
};
std::string ToString(OfferStatus status);

/// Settings asset of the offers the local back end hands out.
class OfferWallConfig : public Asset {
public:
    std::vector<Offer> offers;
    static void Describe(Fields<OfferWallConfig>& f) { f("offers", &OfferWallConfig::offers); }
};

struct Wallet {
    int32_t rubyCredits = 0;
    std::string country;
    static void Describe(Fields<Wallet>& f) { f("rubyCredits", &Wallet::rubyCredits)("country", &Wallet::country); }
};

} // namespace bm
