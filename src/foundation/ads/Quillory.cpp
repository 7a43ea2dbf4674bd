/*
 * Answers the ad and quest calls at once from a single process-wide Placeholder, which callers
 * reach through Stand to preset rewardResult or read the counters back. Init's flag is kept apart
 * from that record, and only IncrementQuest looks at it.
 */
#include "foundation/ads/Quillory.h"

#include "engine/core/Log.h"

namespace bm {

namespace {
bool& Initialized() {
    static bool b = false;
    return b;
}
} // namespace

Quillory::Placeholder& Quillory::Stand() {
    static Placeholder p;
    return p;
}

void Quillory::Reset() {
    // Assigns in place, so references taken from Stand stay valid; connected goes back to false,
    // rewardResult to true, and Init has to run again before quests count.
    Stand() = Placeholder{};
    Initialized() = false;
}

void Quillory::Init(std::function<void()> success, std::function<void(const std::exception&)>) {
    Initialized() = true;
    if (success) success();
}

void Quillory::OpenInterface() { Log::Warning("The rewards interface is not available."); }

bool Quillory::Connected() { return Stand().connected; }

Answer<bool> Quillory::ShowRewardedAd(const std::optional<std::string>&, bool) {
    Answer<bool> a;
    Stand().rewardedShown++;
    a.Resolve(Stand().rewardResult);
    return a;
}

Answer<Nothing> Quillory::ShowInterstitial(const std::optional<std::string>&) {
    Answer<Nothing> a;
    Stand().interstitialsShown++;
    a.Reject("no interstitial is ready");
    return a;
}

Answer<Nothing> Quillory::IncrementQuest(const std::string& questId, int amount) {
    Answer<Nothing> a;
    if (!Initialized()) {
        a.Reject("the rewards client is not initialized");
        return a;
    }
    Stand().quests.emplace_back(questId, amount);
    a.Resolve({});
    return a;
}

} // namespace bm
