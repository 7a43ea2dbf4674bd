/*
 * Declares the configuration assets, a board for one statistic and the module that owns the
 * boards. The module reads the list of board configs and takes a score function for each from the
 * scores handler. A board copies what it needs from its config and keeps the last ranking and own
 * row it received. Its getters return this stored state at once, while the fetch methods request
 * new data and settle a promise.
 */
#pragma once
// The player's scores as back-end statistics and the rankings read back: one
// board per configured statistic, posting throttled or forced, fetching the
// global or friends ranking (at most 100 rows) and the player's own row.
// Scores travel as compressed integers with 3 digits of precision.
#include "engine/render/Texture.h"
#include "framework/app/App.h"
#include "framework/contracts/ServiceModules.h"
#include "framework/modules/Module.h"
#include "framework/util/Link.h"

namespace bm {

class PlayfabLeaderboardConfig : public Asset {
public:
    SpriteLink valueIcon;
    std::string titleKey;
    // Names the statistic in every request and is also the key by which the scores handler tells
    // boards apart.
    std::string id;
    int32_t maxResultsCount = 100;
    // Shortest gap between two throttled posts, so a larger number means fewer posts.
    int32_t scorePostFrequency = 60;
    static void Describe(Fields<PlayfabLeaderboardConfig>& f) {
        f("valueIcon", &PlayfabLeaderboardConfig::valueIcon)("titleKey", &PlayfabLeaderboardConfig::titleKey)(
            "id", &PlayfabLeaderboardConfig::id)("maxResultsCount", &PlayfabLeaderboardConfig::maxResultsCount)(
            "scorePostFrequency", &PlayfabLeaderboardConfig::scorePostFrequency);
    }
};
using PlayfabLeaderboardConfigLink = LinkTo<PlayfabLeaderboardConfig>;

/// Where each board's score comes from; the game supplies a concrete one.
class ScoresHandler : public Asset {
public:
    // Asked once when a board is built; the returned function is then called at each post attempt
    // that needs the current score. An empty function makes the board use a default BigNumber.
    virtual std::function<BigNumber()> GetScoreForLeaderboard(const std::string& id) = 0;
    // Asked on each update before a throttled post; forced posts do not consult it.
    virtual bool CanPostScore(const std::string& id) = 0;
};
using ScoresHandlerLink = LinkTo<ScoresHandler>;

class LeaderboardsConfig : public ModuleConfig {
public:
    std::vector<PlayfabLeaderboardConfigLink> leaderboards;
    ScoresHandlerLink scoresHandler;
    static void Describe(Fields<LeaderboardsConfig>& f) {
        f.Inherit<ModuleConfig>();
        f("leaderboards", &LeaderboardsConfig::leaderboards)("scoresHandler", &LeaderboardsConfig::scoresHandler);
    }
};

/// Shared ownership: answers may arrive after the board left its list.
class PlayfabLeaderboard : public ILeaderboard, public std::enable_shared_from_this<PlayfabLeaderboard> {
public:
    PlayfabLeaderboard(PlayfabLeaderboardConfig& config, INetworkManager* network, std::function<BigNumber()> score);

    // True after a ranking was fetched, false again as soon as a newer own row arrives.
    bool EntriesInSync() const override { return entriesInSync; }
    Event<>& OnPlayerEntryUpdated() override { return onPlayerEntryUpdated; }
    std::string GetId() const override { return id; }
    std::string GetTitle() const override { return titleKey; }
    IPromisePtr<std::vector<std::shared_ptr<LeaderboardPlayerEntry>>> FetchEntries(bool isFriendsOnly) override;
    // Returns a copy of the list, but the rows in it are shared with the board.
    std::vector<std::shared_ptr<LeaderboardPlayerEntry>> GetPlayers() override { return leaderboardBuffer; }
    // Null until the first own row has been fetched.
    std::shared_ptr<LeaderboardPlayerEntry> GetPlayerEntry() override { return playerEntry; }
    IPromisePtr<std::shared_ptr<LeaderboardPlayerEntry>> FetchPlayerEntry() override;
    void TryPostScore() override;
    IPromisePtr<> PostScore() override;

private:
    void Fill(LeaderboardPlayerEntry& row, const Node& source);
    Node UpdateRequest(const BigNumber& score) const;

    Event<> onPlayerEntryUpdated;
    // Not owned and may be null, in which case rows get no avatar download.
    INetworkManager* network;
    std::string id, titleKey;
    int32_t maxResultsCount, scorePostFrequency;
    Ref<Sprite> valueIcon;
    std::shared_ptr<LeaderboardPlayerEntry> playerEntry;
    std::function<BigNumber()> scoreHandler;
    std::vector<std::shared_ptr<LeaderboardPlayerEntry>> leaderboardBuffer;
    // Starts as a default BigNumber, so a score equal to that is not sent by the throttled path.
    BigNumber lastPostedScore;
    float lastPostedScoreTime = 0;
    bool entriesInSync = false;
};

class PlayfabLeaderboardManager : public BehaviourModule, public ICloudLeaderboards {
public:
    using Config = LeaderboardsConfig;
    using DependsOn = TypeList<ICloudAuthentication>;

    std::vector<ILeaderboard*> GetLeaderboards() override;
    IPromisePtr<> ForcePostAllScores() override;
    void Update() override;
    // Serves a manager that runs without an app; call it before OnInit, which subscribes to the
    // object's events. The object is not owned.
    void SetAuthentication(ICloudAuthentication* a) { auth = a; }
    static void Describe(Fields<PlayfabLeaderboardManager>&) {}

protected:
    void OnInit() override;

private:
    ICloudAuthentication* auth = nullptr;
    std::vector<std::shared_ptr<PlayfabLeaderboard>> leaderboards;
};

} // namespace bm
