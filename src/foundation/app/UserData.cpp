#include "foundation/app/UserData.h"

#include "engine/core/Log.h"
#include "foundation/app/AppController.h"
#include "foundation/app/MetaHooks.h"
#include "foundation/shell/MobileController.h"
#include "foundation/store/RemoteVars.h"
#include "foundation/store/SecurePrefs.h"

#include <algorithm>
#include <limits>

namespace bm {

namespace {

struct State {
    Event<int64_t> coinsChanged;
    Event<int64_t, int32_t> experienceChanged;
    std::vector<int64_t> experienceRequiredData;
    bool initialized = false;
    bool usingNewLevelUpData = false;
};
State& St() {
    static State s;
    return s;
}

void Save() {
    if (auto* shell = MobileController::Shell()) shell->SaveProgress();
}

void Announce(int level) {
    if (auto* app = AppController::Existing()) app->OnLevelUp(level);
}

void ReportLevel(int level) {
    if (auto& hook = MetaHooks::Get().playerLevelUp) hook(level);
}

// The rank missions move on a result screen, long after the match's end saved
// the mission set: their progress goes into the store before the next save, so
// that save keeps it beside whatever a completed mission granted.
void SaveMissions() {
    if (auto& save = MetaHooks::Get().saveMissions) save();
}

int64_t Saturated(int64_t held, int32_t added) {
    int64_t out = 0;
    if (!__builtin_add_overflow(held, static_cast<int64_t>(added), &out)) return out;
    return added > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

} // namespace

std::pair<int32_t, int64_t> NextLevel(const std::vector<int64_t>& table, int32_t level, int64_t total) {
    const int32_t lastEntry = static_cast<int32_t>(table.size()) - 1;
    const int64_t required = table[static_cast<size_t>(std::clamp(level, 0, lastEntry))];
    if (required >= total || level == std::numeric_limits<int32_t>::max()) return {level, total};
    // Past the table's end and past the last rank with a banner every level
    // costs the same: the rest is one division instead of a level at a time.
    if (level >= lastEntry && level >= HighestAnnouncedLevel) {
        const int64_t room = std::numeric_limits<int32_t>::max() - static_cast<int64_t>(level);
        const int64_t n = std::min((total - 1) / required, room);
        return {static_cast<int32_t>(level + n), total - n * required};
    }
    return {level + 1, total - required};
}

std::optional<std::string> RankName(int level) {
    static const char* names[] = {"NEWBIE", "HOTSHOT", "VIP", "SUPERSTAR", "WORLD STAR", "ICON", "LEGEND"};
    if (level < 0 || level > 6) return std::nullopt;
    return names[level];
}

int64_t UserData::Coins() { return SecurePrefs::ReadLong("coins"); }

int64_t UserData::AddCoins(int64_t coins) {
    int64_t balance = SecurePrefs::AddLong("coins", coins);
    Save();
    St().coinsChanged.Raise(balance);
    return balance;
}

int64_t UserData::Experience() { return SecurePrefs::ReadLong("user_exp"); }

int32_t UserData::Level() {
    if (St().usingNewLevelUpData) return SecurePrefs::ReadInt("user_level");
    return static_cast<int32_t>(Experience() / 200);
}

int64_t UserData::ExperienceRequired() {
    if (!St().usingNewLevelUpData) return 200;
    auto& t = St().experienceRequiredData;
    size_t i = std::min<size_t>(static_cast<size_t>(std::max(Level(), 0)), t.size() - 1);
    return t[i];
}

void UserData::Initialize() {
    State& s = St();
    std::string text = RemoteVars::GetString("player_experience", "level_up_data");
    s.experienceRequiredData.clear();
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int64_t v = 0;
        try {
            v = StoreText::ToLong(piece);
        } catch (const std::exception&) { v = 0; }
        s.experienceRequiredData.push_back(v);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // An entry below 1 would keep the levelling loop from ever ending.
    bool bad =
        std::any_of(s.experienceRequiredData.begin(), s.experienceRequiredData.end(), [](int64_t v) { return v < 1; });
    if (bad || s.experienceRequiredData.empty()) {
        Log::Error("The level requirement table \"" + text + "\" is not valid; \"200\" is used instead.");
        s.experienceRequiredData = {200};
    }
    s.usingNewLevelUpData = SecurePrefs::ReadBool("is_using_new_level_up_data");
    s.initialized = true;
}

bool UserData::UsingNewLevelUpData() { return St().usingNewLevelUpData; }
const std::vector<int64_t>& UserData::RequirementTable() { return St().experienceRequiredData; }

int64_t UserData::AddExperience(int32_t experience) {
    if (!St().initialized) Initialize();
    if (St().usingNewLevelUpData) {
        const auto& table = St().experienceRequiredData;
        const int32_t from = Level();
        int32_t level = from;
        int64_t total = Saturated(Experience(), experience);
        for (;;) {
            auto [next, left] = NextLevel(table, level, total);
            if (next == level) break;
            // The rank missions compare with the stored level, so tell them first.
            ReportLevel(next);
            SecurePrefs::SetInt("user_level", next);
            level = next;
            total = left;
        }
        // One save however many levels were passed: a stored experience in the
        // millions would otherwise save thousands of times and hold the result
        // screen still.
        if (level != from) SaveMissions();
        SecurePrefs::SetLong("user_exp", total);
        Save();
        for (int32_t l = std::max(from, 0) + 1; l <= level && l <= HighestAnnouncedLevel; l++) Announce(l);
        St().experienceChanged.Raise(total, Level());
        return total;
    }
    int64_t before = Experience();
    int64_t after = Saturated(before, experience);
    int64_t oldLevel = before / 200, newLevel = after / 200;
    if (oldLevel < newLevel) {
        ReportLevel(static_cast<int>(std::min<int64_t>(newLevel, std::numeric_limits<int32_t>::max())));
        SaveMissions();
        if (after < 1400) Announce(static_cast<int>(newLevel));
    }
    SecurePrefs::SetLong("user_exp", after);
    Save();
    St().experienceChanged.Raise(after, Level());
    return 0;
}

void UserData::LevelUp() {
    int next = SecurePrefs::ReadInt("user_level") + 1;
    // The rank missions compare with the stored level, so tell them first.
    ReportLevel(next);
    SecurePrefs::SetInt("user_level", next);
    SaveMissions();
    Save();
    Announce(next);
}

Event<int64_t>& UserData::CoinsChanged() { return St().coinsChanged; }
Event<int64_t, int32_t>& UserData::ExperienceChanged() { return St().experienceChanged; }

void UserData::Reset() { St() = State{}; }

MetaHooks& MetaHooks::Get() {
    static MetaHooks h;
    return h;
}
void MetaHooks::Reset() { Get() = MetaHooks{}; }

namespace {
std::function<void()>& Connection() {
    static std::function<void()> connect;
    return connect;
}
} // namespace

void MetaHooks::SetConnection(std::function<void()> connect) { Connection() = std::move(connect); }
void MetaHooks::Connect() {
    if (Connection()) Connection()();
}

} // namespace bm
