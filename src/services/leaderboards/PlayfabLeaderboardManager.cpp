/*
 * Posts scores as statistics and turns the answers into ranking rows. The manager builds its
 * boards while a player is logged in, drops them on logout or a profile change, and offers each
 * one a throttled post every frame. A successful post leads to a fetch of the player's own row,
 * which updates the board, marks the ranking as out of step and raises the event. Requests hold
 * shared ownership of their board, so an answer can still be handled after the list was cleared.
 */
#include "services/leaderboards/PlayfabLeaderboardManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Time.h"
#include "services/playfab/PlayfabApi.h"

namespace bm {

namespace {
// Used both for packing a score and for unpacking it; the two must agree or the scores read back
// would differ from those sent.
constexpr int32_t Precision = 3;

void Send(const std::string& call, Node request, BackendClient::Callback done) {
    PlayfabApi::Send(call, std::move(request), std::move(done));
}
} // namespace

PlayfabLeaderboard::PlayfabLeaderboard(PlayfabLeaderboardConfig& config, INetworkManager* network,
                                       std::function<BigNumber()> score)
    : network(network), id(config.id), titleKey(config.titleKey), maxResultsCount(config.maxResultsCount),
      scorePostFrequency(config.scorePostFrequency), valueIcon(config.valueIcon.Value()),
      scoreHandler(std::move(score)) {}

// For the id "coins" the request has the shape {"Statistics": [{"StatisticName": "coins", "Value":
// n}]}, where n is the compressed score.
Node PlayfabLeaderboard::UpdateRequest(const BigNumber& score) const {
    Node stat = Node::MakeMap();
    stat.Set("StatisticName", id);
    stat.Set("Value", BigNumberExtentions::ToCompressedInt(score.Value(), Precision));
    Node list = Node::MakeList();
    list.Push(stat);
    Node request = Node::MakeMap();
    request.Set("Statistics", list);
    return request;
}

void PlayfabLeaderboard::Fill(LeaderboardPlayerEntry& row, const Node& source) {
    const Node& avatar = source["Profile"]["AvatarUrl"];
    // A row without an address, or a board without a network manager, keeps the entry's default
    // avatar. The download is only started here, so the row is ready before its picture.
    if (network && avatar.GetKind() == Node::Kind::String && !avatar.AsString().empty())
        row.Avatar = network->DownloadImage(avatar.AsString());
    row.ValueIcon = valueIcon;
    row.Score = BigNumber(BigNumber::FromCompressedInt(static_cast<int32_t>(source["StatValue"].AsInt()), Precision));
    row.DisplayName = source["DisplayName"].IsNull() ? std::string() : source["DisplayName"].ToText();
    // The back end counts places from 0, so its position 0 is shown as rank 1.
    row.Position = source["Position"].AsInt() + 1;
}

IPromisePtr<std::vector<std::shared_ptr<LeaderboardPlayerEntry>>> PlayfabLeaderboard::FetchEntries(bool isFriendsOnly) {
    using Rows = std::vector<std::shared_ptr<LeaderboardPlayerEntry>>;
    auto result = Promise<Rows>::Create();
    Node request = Node::MakeMap();
    request.Set("StatisticName", id);
    // A configured 250 asks for 100 rows, a configured 25 for 25.
    request.Set("MaxResultsCount", std::min(maxResultsCount, 100));
    request.Set("StartPosition", 0);
    request.Set("Version", 0);
    if (isFriendsOnly) request.Set("IncludeFacebookFriends", true);
    auto self = shared_from_this();
    Send(isFriendsOnly ? "GetFriendLeaderboard" : "GetLeaderboard", std::move(request),
         [self, result](const BackendAnswer& a) {
             if (!a.Ok()) {
                 Log::Error("PLAYFAB: Cannot get leaderboard: " + a.error->ToText());
                 return result->Reject(MakeException(a.error->message));
             }
             // Cleared only once a good answer is in, so a failed fetch leaves the earlier rows
             // readable. Global and friends rankings share this buffer: it holds whichever
             // answered last.
             self->leaderboardBuffer.clear();
             for (const Node& row : a.data["Leaderboard"].Items()) {
                 auto entry = std::make_shared<LeaderboardPlayerEntry>();
                 self->Fill(*entry, row);
                 self->leaderboardBuffer.push_back(entry);
             }
             result->Resolve(self->leaderboardBuffer);
             self->entriesInSync = true;
         });
    return result;
}

IPromisePtr<std::shared_ptr<LeaderboardPlayerEntry>> PlayfabLeaderboard::FetchPlayerEntry() {
    auto result = Promise<std::shared_ptr<LeaderboardPlayerEntry>>::Create();
    Node request = Node::MakeMap();
    request.Set("StatisticName", id);
    request.Set("MaxResultsCount", 1);
    request.Set("Version", 0);
    auto self = shared_from_this();
    Send("GetLeaderboardAroundPlayer", std::move(request), [self, result](const BackendAnswer& a) {
        if (!a.Ok()) {
            Log::Error("PLAYFAB: Cannot get player leaderboard entry: " + a.error->ToText());
            return result->Reject(MakeException(a.error->message));
        }
        const Node& rows = a.data["Leaderboard"];
        // The stored row stays as it was when the answer holds none.
        if (rows.Size() == 0) return result->Reject(MakeException("not found"));
        auto entry = std::make_shared<LeaderboardPlayerEntry>();
        self->Fill(*entry, rows[0]);
        // Stored before the event is raised, so listeners that ask the board for the player's row
        // get the new one.
        self->playerEntry = entry;
        result->Resolve(entry);
        // The own row is now newer than the ranking in the buffer, until FetchEntries succeeds
        // again.
        self->entriesInSync = false;
        self->onPlayerEntryUpdated.Raise();
    });
    return result;
}

void PlayfabLeaderboard::TryPostScore() {
    float now = static_cast<float>(Time::TimeSinceStart());
    // The frequency is really the shortest gap between posts: with 60 and a last post at 50, a
    // call at 100 returns and one at 110 goes on. As the last time starts at 0, the first post
    // also waits out one full gap.
    if (now - lastPostedScoreTime < static_cast<float>(scorePostFrequency)) return;
    BigNumber score = scoreHandler ? scoreHandler() : BigNumber();
    // Returns without touching the time, so once the gap has passed, a changed score goes out on
    // the next call.
    if (score == lastPostedScore) return;
    // Time and score are noted when the request leaves, not when it is answered; otherwise the
    // following frames would send it again while it is under way.
    lastPostedScoreTime = now;
    lastPostedScore = score;
    auto self = shared_from_this();
    Send("UpdatePlayerStatistics", UpdateRequest(score), [self](const BackendAnswer& a) {
        if (!a.Ok()) return Log::Error("PLAYFAB: Score post failed: " + a.error->message);
        Log::Info("PLAYFAB: Score posted: " + a.data.ToJson());
        self->FetchPlayerEntry();
    });
}

// Ignores the gap and sends even an unchanged score. It notes the score but not the time, so
// TryPostScore skips the same score yet keeps its own rhythm.
IPromisePtr<> PlayfabLeaderboard::PostScore() {
    auto result = Promise<>::Create();
    BigNumber score = scoreHandler ? scoreHandler() : BigNumber();
    lastPostedScore = score;
    auto self = shared_from_this();
    Send("UpdatePlayerStatistics", UpdateRequest(score), [self, result](const BackendAnswer& a) {
        if (!a.Ok()) {
            Log::Error("PLAYFAB: Score post failed: " + a.error->message);
            return result->Reject(MakeException(PlayfabErrorName(*a.error)));
        }
        Log::Info("PLAYFAB: Score posted: " + a.data.ToJson());
        // The promise resolves only after the own row was read back. If that read fails the
        // promise is rejected, although the score itself was accepted.
        auto own = self->FetchPlayerEntry();
        own->Done([result](const std::shared_ptr<LeaderboardPlayerEntry>&) { result->Resolve(); });
        own->Catch([result](const Exception& e) { result->Reject(e); });
    });
    return result;
}

// ---- the module --------------------------------------------------------------------------

void PlayfabLeaderboardManager::OnInit() {
    // With an app, its module replaces whatever SetAuthentication supplied; without one, the
    // supplied object stays.
    if (App()) auth = App()->GetModule<ICloudAuthentication>();
    if (!auth) return;
    auth->OnLogin().Subscribe(this, [this] { GetLeaderboards(); });
    auth->OnLogout().Subscribe(this, [this] { leaderboards.clear(); });
    auth->OnProfileChanged().Subscribe(this, [this](ICloudProfile&) { leaderboards.clear(); });
    // A login that happened before the subscription raises no event here, so the boards are built
    // directly.
    if (auth->LoggedIn()) GetLeaderboards();
}

// Builds the boards on the first call after a login or a clear, and otherwise returns the existing
// ones. The raw pointers are owned by the list: they must not be kept across a logout or profile
// change, which empties it.
std::vector<ILeaderboard*> PlayfabLeaderboardManager::GetLeaderboards() {
    auto* config = GetModuleConfig<LeaderboardsConfig>();
    if (auth && auth->LoggedIn() && leaderboards.empty() && config) {
        ScoresHandler* scores = config->scoresHandler.Value();
        for (auto& link : config->leaderboards)
            if (auto* board = link.Value())
                leaderboards.push_back(std::make_shared<PlayfabLeaderboard>(
                    *board, App() ? App()->Net() : nullptr,
                    scores ? scores->GetScoreForLeaderboard(board->id) : std::function<BigNumber()>{}));
    }
    std::vector<ILeaderboard*> out;
    for (auto& b : leaderboards) out.push_back(b.get());
    return out;
}

IPromisePtr<> PlayfabLeaderboardManager::ForcePostAllScores() {
    // Called for its side effect of filling an empty list; the returned pointers are not needed.
    GetLeaderboards();
    auto boards = leaderboards; // the boards that posted, even if the list is rebuilt meanwhile
    std::vector<IPromisePtr<>> posts;
    for (auto& board : boards) posts.push_back(board->PostScore());
    // Each post settles with its board's own row; once all have, every board
    // reads its row once more, so that the ranks reflect all the new scores.
    return All(posts)->Then([boards] {
        for (auto& board : boards) board->FetchPlayerEntry();
    });
}

void PlayfabLeaderboardManager::Update() {
    auto* config = GetModuleConfig<LeaderboardsConfig>();
    if (!Initialized() || !auth || !auth->Connected().Value() || !config) return;
    ScoresHandler* scores = config->scoresHandler.Value();
    if (!scores) return;
    // The copy keeps the loop and its boards valid should a call inside it clear or rebuild the
    // list.
    auto boards = leaderboards;
    for (auto& b : boards)
        if (scores->CanPostScore(b->GetId())) b->TryPostScore();
}

} // namespace bm
