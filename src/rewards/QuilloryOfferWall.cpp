/*
 * Keeps a local list of offers and sends the player's actions on them to cloud scripts. Every
 * request goes through Call, which turns the text answer into a parsed node with its response
 * code. A fetch replaces the whole list, whereas accept, delete and claim get back the state of
 * one offer and write it into the matching entry through Update. Status and time left are not
 * stored but worked out on each question from the entry and Now. A script manager has to be in
 * place, through Use or the init, before any request is made.
 */
#include "rewards/QuilloryOfferWall.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/device/UrlOpener.h"
#include "framework/app/App.h"

namespace bm {

namespace {

// The back end is asked by offer and title together, the same pair that Update uses to find the
// entry again.
Node OfferKey(const Offer& offer) {
    Node args = Node::MakeMap();
    args.Set("offerId", offer.id);
    args.Set("titleId", offer.titleId);
    return args;
}

// The answer rule shared by accept, delete and claim: an empty text is success.
std::string Failure(bool hasRecord, CloudScriptResponseCode transport, int32_t code, const std::string& error) {
    // Must come first: a record that was never filled still has code 0 and an empty error, which
    // say nothing about the call.
    if (!hasRecord) return "No response";
    // Both the transport and the script have to agree. An OK transport with code 500 and error
    // "limit" fails with "limit"; a failed transport with no error text fails with the transport's
    // own name.
    if (transport == CloudScriptResponseCode::OK && code == 200) return {};
    return error.empty() ? ToString(transport) : error;
}

// Reads an answer into its record. One the record cannot hold (a number out
// of its field's range) counts as no answer, with a line naming it.
template <typename R>
bool Read(R& record, const Node& answer, const char* what) {
    // Empty and non-JSON answers arrive here as a node that is no map, and are turned down without
    // a log line.
    if (!answer.IsMap()) return false;
    try {
        LoadFields(record, answer);
        return true;
    } catch (const std::exception& e) {
        Log::Warning(std::string("The answer to ") + what + " refused: " + e.what());
        return false;
    }
}

} // namespace

// Rejects only when the script call itself rejects. A bad text still resolves, with an empty node
// beside the response code, so each caller has to check both.
IPromisePtr<std::pair<Node, CloudScriptResponseCode>> QuilloryOfferWall::Call(const std::string& method,
                                                                              const Node& args, bool log) {
    auto parsed = Promise<std::pair<Node, CloudScriptResponseCode>>::Create();
    auto raw = services.cloudScript->ExecuteCloudScriptJson(method, args, log, false);
    raw->Catch([parsed](const Exception& e) { parsed->Reject(e); });
    raw->Done([parsed](const std::pair<std::string, CloudScriptResponseCode>& answer) {
        Node record; // none when the answer is empty or not JSON
        try {
            if (!answer.first.empty()) record = Node::ParseJson(answer.first, "answer");
        } catch (const std::exception&) {}
        // Stands outside the try, so that an exception from a caller's handler is not swallowed as
        // a parse error.
        parsed->Resolve(std::pair{record, answer.second});
    });
    return parsed;
}

// Resolves whether or not the first fetch works, so a failed fetch leaves an empty list but does
// not fail the module's init.
IPromisePtr<> QuilloryOfferWall::GetInitPromise() {
    // Services handed over through Use are kept. The clock is looked up only together with the
    // script manager, so with a given manager and no clock, Now reads the device's time.
    if (!services.cloudScript) {
        services.cloudScript = App()->GetModule<ICloudScriptManager>();
        services.clock = App()->ServerTime();
    }
    auto ready = Promise<>::Create();
    FetchOffersData()->Always([ready] { ready->Resolve(); });
    return ready;
}

// Unix seconds, the unit of lastFetchTime and of the offers' startTimestamp.
int64_t QuilloryOfferWall::Now() const {
    return services.clock ? services.clock->Now().Value() : WallClock::UnixSeconds();
}

// The wallet is not in DependsOn, so it may not exist yet at init; it is looked up at each use and
// may be null.
IWalletManager* QuilloryOfferWall::WalletModule() const {
    if (services.wallet) return services.wallet;
    return App() ? App()->GetModule<IWalletManager>() : nullptr;
}

// The vector is a copy but its entries are shared, so a later Update shows through them. A new
// fetch creates new entries, and pointers taken before it no longer change.
std::vector<std::shared_ptr<OfferData>> QuilloryOfferWall::GetOffers() {
    std::vector<std::shared_ptr<OfferData>> listed;
    for (auto& o : offers)
        if (!o->data.deleted) listed.push_back(o);
    return listed;
}

IPromisePtr<> QuilloryOfferWall::FetchOffersData() {
    // With the last good fetch at 1000 and a gap of 10, a call at 1009 resolves at once with the
    // list as it is, and one at 1010 asks the back end.
    if (Now() - lastFetchTime < minTimeBetweenDataFetch) return Promise<>::Resolved();
    auto done = Promise<>::Create();
    auto call = Call(OfferWalls::GetOffers, Node(), false);
    call->Catch([done](const Exception& e) { done->Reject(e); });
    call->Done([this, done](const std::pair<Node, CloudScriptResponseCode>& answer) {
        const Node* list = answer.first.IsMap() ? answer.first.Find("offers") : nullptr;
        if (answer.second != CloudScriptResponseCode::OK || !list || !list->IsList()) {
            done->Reject(MakeException(ToString(answer.second)));
            return;
        }
        // Set only for a usable answer, so a failed fetch can be repeated at once. The old offers
        // are also kept until this point.
        lastFetchTime = Now();
        offers.clear();
        // Each offer is read on its own: one the game cannot hold (a reward
        // beyond its range) is left out with a line naming it, the rest stay.
        for (size_t i = 0; i < list->Size(); i++) {
            const Node& item = (*list)[i];
            OfferData one;
            try {
                LoadFields(one, item);
            } catch (const std::exception& e) {
                // The record did not load, so the id is taken from the raw node; without a text id
                // the position in the list names the offer.
                const Node* config = item.IsMap() ? item.Find("config") : nullptr;
                const Node* id = config && config->IsMap() ? config->Find("id") : nullptr;
                Log::Warning("Offer " +
                             (id && id->GetKind() == Node::Kind::String ? id->AsString() : std::to_string(i)) +
                             " refused: " + e.what());
                continue;
            }
            offers.push_back(std::make_shared<OfferData>(std::move(one)));
        }
        done->Resolve();
    });
    return done;
}

// Replaces the player's state and leaves the entry's config alone. Returns null when the offer is
// not in the current list, which accept and claim pass on to their callers.
std::shared_ptr<OfferData> QuilloryOfferWall::Update(const OfferData::Data& answer) {
    for (auto& o : offers)
        if (o->data.id == answer.id && o->data.titleId == answer.titleId) {
            o->data = answer;
            return o;
        }
    return nullptr;
}

IPromisePtr<std::shared_ptr<OfferData>> QuilloryOfferWall::AcceptOffer(const Offer& offer) {
    auto done = Promise<std::shared_ptr<OfferData>>::Create();
    // Copied, because the caller's offer may be gone when the answer arrives.
    std::string storeUrl = offer.storeUrl;
    auto call = Call(OfferWalls::AcceptOffer, OfferKey(offer), true);
    call->Catch([done](const Exception& e) { done->Reject(e); });
    call->Done([this, done, storeUrl](const std::pair<Node, CloudScriptResponseCode>& answer) {
        AcceptOfferRequest record;
        bool read = Read(record, answer.first, "AcceptOffer");
        std::string failure = Failure(read, answer.second, record.code, record.error);
        if (!failure.empty()) {
            done->Reject(MakeException(failure));
            return;
        }
        done->Resolve(Update(record.offer));
        // The store opens only after the back end has accepted the offer, never on a failure.
        if (!storeUrl.empty()) {
            if (services.openUrl)
                services.openUrl(storeUrl);
            else
                UrlOpener::Open(storeUrl); // web addresses only, never through a shell
        }
    });
    return done;
}

IPromisePtr<> QuilloryOfferWall::DeleteOffer(const Offer& offer) {
    auto done = Promise<>::Create();
    auto call = Call(OfferWalls::DeleteOffer, OfferKey(offer), true);
    call->Catch([done](const Exception& e) { done->Reject(e); });
    call->Done([this, done](const std::pair<Node, CloudScriptResponseCode>& answer) {
        AcceptOfferRequest record;
        bool read = Read(record, answer.first, "DeleteOffer");
        std::string failure = Failure(read, answer.second, record.code, record.error);
        if (!failure.empty()) return done->Reject(MakeException(failure));
        // The entry stays in the list; GetOffers hides it once the answered state is marked
        // deleted.
        Update(record.offer);
        done->Resolve();
    });
    return done;
}

IPromisePtr<std::pair<Wallet, std::shared_ptr<OfferData>>> QuilloryOfferWall::ClaimOfferReward(const Offer& offer) {
    auto done = Promise<std::pair<bm::Wallet, std::shared_ptr<OfferData>>>::Create();
    auto call = Call(OfferWalls::ClaimOfferReward, OfferKey(offer), true);
    call->Catch([done](const Exception& e) { done->Reject(e); });
    call->Done([this, done](const std::pair<Node, CloudScriptResponseCode>& answer) {
        ClaimOfferRewardRequest record;
        bool read = Read(record, answer.first, "ClaimOfferReward");
        std::string failure = Failure(read, answer.second, record.code, record.error);
        if (!failure.empty()) return done->Reject(MakeException(failure));
        // The wallet module gets the new balance before the promise resolves, so that handlers of
        // the claim run after the refresh.
        if (auto* wallet = WalletModule()) wallet->ForceRefresh(record.wallet.rubyCredits);
        done->Resolve(std::pair{record.wallet, Update(record.offer)});
    });
    return done;
}

// Zero stands for "no countdown": not started, completed or without a limit. Otherwise a limit of
// 2 hours with 3000 seconds gone gives 7200 - 3000 = 4200 seconds, in ticks, and the result turns
// negative once the limit has passed.
TimeSpan QuilloryOfferWall::GetTimeLeft(const OfferData& o) {
    if (o.data.startTimestamp == 0 || o.data.completed || o.config.hoursLimit == 0) return 0;
    int64_t seconds = int64_t{o.config.hoursLimit} * 3600 - (Now() - o.data.startTimestamp);
    return seconds * WallClock::TicksPerSecond;
}

// The order decides: deleted outranks the rest, and completed is tested before the time so that a
// finished offer cannot expire.
OfferStatus QuilloryOfferWall::GetStatus(const OfferData& o) {
    if (o.data.deleted) return OfferStatus::Deleted;
    if (o.data.completed) return o.data.claimed ? OfferStatus::Completed : OfferStatus::RewardAvailable;
    if (o.data.startTimestamp != 0) {
        // The limit is tested as well because GetTimeLeft answers 0 for an offer without one,
        // which would read as expired. With a limit of 1 hour, 3599 seconds gone is in progress
        // and 3600 is expired.
        bool expired = o.config.hoursLimit != 0 && GetTimeLeft(o) / WallClock::TicksPerSecond <= 0;
        return expired ? OfferStatus::Expired : OfferStatus::InProgress;
    }
    return OfferStatus::Available;
}

} // namespace bm
