#include "rewards/Lottery.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace bm {

InstantLotteryHandler::InstantLotteryHandler(ICloudScriptManager& s, IWalletManager* w, const LotteryConfig& c,
                                             Clock clock)
    : scripts(s), wallet(w), config(c), now(std::move(clock)) {
    if (!now) now = [] { return WallClock::UnixSeconds(); };
}

Event<const InstantLotteryState&>& InstantLotteryHandler::OnInstantLotteryChanged() {
    static Event<const InstantLotteryState&> changed;
    return changed;
}

IPromisePtr<std::vector<InstantLotteryState>> InstantLotteryHandler::FetchLotteries() {
    auto done = Promise<std::vector<InstantLotteryState>>::Create();
    auto call = scripts.ExecuteCloudScript<InstantLotteryData>("GetInstantLotteries");
    std::weak_ptr<int> alive = life;
    call->Catch([this, done, alive](const Exception&) {
        done->Resolve(alive.expired() ? std::vector<InstantLotteryState>{} : buffer);
    });
    call->Done([this, done, alive](const std::pair<InstantLotteryData, CloudScriptResponseCode>& answer) {
        if (alive.expired()) return done->Resolve(std::vector<InstantLotteryState>{});
        if (answer.second == CloudScriptResponseCode::OK) buffer = answer.first.instantLotteries;
        done->Resolve(buffer);
    });
    return done;
}

const InstantLotteryConfig* InstantLotteryHandler::GetConfig(const std::string& id) const {
    for (auto& c : config.instantLotteries)
        if (c.id == id) return &c;
    return nullptr;
}

const InstantLotteryState* InstantLotteryHandler::Find(const std::string& id) const {
    for (auto& s : buffer)
        if (s.id == id) return &s;
    return nullptr;
}

TimeSpan InstantLotteryHandler::GetLotteryCooldown(const std::string& id) const {
    const InstantLotteryState* s = Find(id);
    if (!s) return 0;
    int64_t remaining = s->unlockTimestamp - now();
    return remaining < 0 ? 0 : remaining * WallClock::TicksPerSecond;
}

bool InstantLotteryHandler::IsOnCooldown(const std::string& id) const { return GetLotteryCooldown(id) > 0; }

int32_t InstantLotteryHandler::GetLotteryAttemptsLeft(const std::string& id) const {
    const InstantLotteryState* s = Find(id);
    if (!s) return 0;
    const InstantLotteryConfig* c = GetConfig(id);
    if (!c) {
        Log::Error("InstantLotteryConfig with id '" + id + "' not found!");
        return 0;
    }
    return c->maximumAttempts - s->attemptsMade;
}

bool InstantLotteryHandler::IsLocked(const std::string& id, std::pair<int32_t, int32_t>& progress) const {
    progress = {1, 1};
    const InstantLotteryState* s = Find(id);
    const InstantLotteryConfig* c = GetConfig(id);
    // A lottery that the back end reports and the settings lack is open.
    if (!s || !c || c->condition.targetAmount == 0 || c->condition.type.empty()) return false;
    int32_t target = c->condition.targetAmount;
    if (s->conditionCounter >= target) {
        progress = {target, target};
        return false;
    }
    progress = {s->conditionCounter, target};
    return true;
}

void InstantLotteryHandler::Replace(const InstantLotteryState& state) {
    for (auto& s : buffer)
        if (s.id == state.id) {
            s = state;
            OnInstantLotteryChanged().Raise(state);
            return;
        }
}

IPromisePtr<LotteryResult> InstantLotteryHandler::Enroll(const std::string& id) {
    auto done = Promise<LotteryResult>::Create();
    auto call = scripts.ExecuteCloudScript<EnrollInstantLotteryResponse>("EnrollInstantLottery", Node(id), true, false);
    std::weak_ptr<int> alive = life;
    call->Catch([done](const Exception&) { done->Resolve(LotteryResult{}); });
    call->Done([this, done, id, alive](const std::pair<EnrollInstantLotteryResponse, CloudScriptResponseCode>& answer) {
        if (alive.expired()) return done->Resolve(LotteryResult{});
        const auto& r = answer.first;
        LotteryResult result;
        switch (answer.second) {
        case CloudScriptResponseCode::NoInternet:
        case CloudScriptResponseCode::NotLoggedIn:
            attempts = 0;
            break;
        case CloudScriptResponseCode::OK:
            attempts = 0;
            if (r.code == 200) {
                result.type = LotteryResultType::Success;
                if (r.reward > 0 && wallet) wallet->ForceRefresh(r.wallet.rubyCredits);
                result.rewardAmount = r.reward;
                for (auto& affected : r.affectedLotteries) Replace(affected);
                Replace(r.state);
            } else {
                result.type = LotteryResultType::InvalidRequest;
            }
            if (!r.error.empty()) Log::Error("Enroll Instant Lottery with id '" + id + "': " + r.error);
            break;
        default:
            if (attempts <= 1) {
                attempts++;
                Enroll(id)->Done([done](const LotteryResult& again) { done->Resolve(again); });
                return;
            }
            result.type = LotteryResultType::UnknownError;
        }
        done->Resolve(result);
    });
    return done;
}

IPromisePtr<SlotMachineResult> SlotMachineHandler::Spin(int32_t bet) {
    if (bet <= 0 || !wallet || bet > wallet->Credits().Value())
        return Promise<SlotMachineResult>::Resolved(SlotMachineResult{});
    Node args = Node::MakeMap();
    args.Set("bet", bet);
    auto done = Promise<SlotMachineResult>::Create();
    auto call = scripts.ExecuteCloudScript<SlotMachineResponse>("RollSlotMachine", args, true, false);
    IWalletManager* w = wallet;
    call->Catch([done](const Exception&) { done->Resolve(SlotMachineResult{}); });
    call->Done([done, w](const std::pair<SlotMachineResponse, CloudScriptResponseCode>& answer) {
        if (answer.second != CloudScriptResponseCode::OK || answer.first.code != 200)
            return done->Resolve(SlotMachineResult{});
        w->ForceRefresh(answer.first.wallet.rubyCredits);
        done->Resolve(SlotMachineResult{true, answer.first.multiplier, answer.first.reward});
    });
    return done;
}

} // namespace bm
