#include "app/Monkey.h"

#include <array>
#include <cctype>

namespace bm {

namespace {
void Note(const MonkeyHands& hands, int index, const std::string& what) {
    if (hands.note) hands.note("monkey " + std::to_string(index + 1) + ": " + what);
}
} // namespace

MonkeyTally Monkey::Run(int count, const MonkeyHands& hands) {
    MonkeyTally tally;
    bool paused = false;
    auto randomPoint = [&] {
        return Vec2(random.Range(0.0f, hands.screen.x - 1), random.Range(0.0f, hands.screen.y - 1));
    };
    for (int i = 0; i < count && !hands.stopped(); i++) {
        tally.actions++;
        float roll = random.Value01();
        if (paused) {
            // A paused game takes no touches worth making; come back soon.
            if (roll < 0.6f) {
                Note(hands, i, "resume");
                hands.pause(false);
                paused = false;
            }
            hands.frames(random.Range(1, 30));
            continue;
        }
        if (roll < 0.45f) {
            // Buttons are where the states are; most taps go to one of them.
            auto names = hands.buttons();
            if (!names.empty()) {
                const std::string& name = names[random.Range(0, static_cast<int>(names.size()))];
                auto at = hands.buttonAt(name);
                if (at) {
                    Note(hands, i, "tap @" + name);
                    hands.tap(*at);
                    tally.buttonTaps++;
                }
            }
        } else if (roll < 0.7f) {
            Vec2 at = randomPoint();
            Note(hands, i,
                 "tap " + std::to_string(static_cast<int>(at.x)) + " " + std::to_string(static_cast<int>(at.y)));
            hands.tap(at);
            tally.taps++;
        } else if (roll < 0.9f) {
            // A drag of a few frames: steering in a match, scrolling in a list.
            Vec2 from = randomPoint();
            Note(hands, i, "drag");
            hands.press(from);
            int steps = random.Range(2, 40);
            Vec2 to = randomPoint();
            for (int s = 1; s <= steps && !hands.stopped(); s++) {
                hands.move(from + (to - from) * (static_cast<float>(s) / steps));
                hands.frames(1);
            }
            hands.release(to);
            tally.drags++;
        } else if (roll < 0.96f) {
            Note(hands, i, "back");
            hands.back();
            tally.backs++;
        } else {
            Note(hands, i, "pause");
            hands.pause(true);
            paused = true;
            tally.pauses++;
        }
        // Mostly act again soon; now and then let animations, ads and answers
        // run for up to three seconds. Idle frames are most of a run's cost.
        hands.frames(random.Chance(0.1f) ? random.Range(30, 180) : random.Range(1, 12));
    }
    if (paused) hands.pause(false);
    return tally;
}

namespace {

// Splits "closeButton", "CloseAd" and "no_thanks" into their words, lower case.
std::vector<std::string> NameWords(const std::string& name) {
    std::vector<std::string> words(1);
    for (size_t i = 0; i < name.size(); i++) {
        char c = name[i];
        bool upper = std::isupper(static_cast<unsigned char>(c));
        if (c == '_' || c == ' ' || (upper && i > 0 && !words.back().empty())) words.emplace_back();
        if (c != '_' && c != ' ') words.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return words;
}

template <size_t N>
int Rank(const std::string& name, const std::array<const char*, N>& list) {
    int best = -1;
    for (auto& w : NameWords(name))
        for (size_t r = 0; r < list.size(); r++)
            if (w == list[r] && (best < 0 || static_cast<int>(r) < best)) best = static_cast<int>(r);
    return best;
}

} // namespace

int WayBackRank(const std::string& name) {
    // Declining comes before agreeing: over a "quit the game?" question the
    // way home is No, not Okay.
    static constexpr std::array<const char*, 11> wayBack{"close",    "no",   "cancel", "later", "back", "skip",
                                                         "continue", "done", "ok",     "okay",  "exit"};
    return Rank(name, wayBack);
}

int WayOnRank(const std::string& name) {
    // A free spin ends in the menu; Play Again only in another match.
    static constexpr std::array<const char*, 2> wayOn{"spin", "again"};
    return Rank(name, wayOn);
}

} // namespace bm
