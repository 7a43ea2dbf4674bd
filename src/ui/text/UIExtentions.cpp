/*
 * Turns spans, seconds and multipliers into display text. The forms that take seconds first become
 * a span of 100-ns ticks, and Split then breaks that span into the parts from which the timer and
 * duration texts choose. The time-ago text is built on top of the duration text, so both pick the
 * same unit.
 */
#include "ui/text/UIExtentions.h"

#include <cmath>
#include <fmt/format.h>

namespace bm {

namespace {
constexpr int64_t TicksPerSecond = 10'000'000;
constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
constexpr int64_t TicksPerHour = TicksPerMinute * 60;
constexpr int64_t TicksPerDay = TicksPerHour * 24;

struct Parts {
    int64_t days, hours, minutes, seconds;
    double totalDays, totalHours, totalMinutes;
};
// The counts are what is left after the larger unit, while the totals are the whole span in one
// unit. For 90,061 seconds the counts are 1 day, 1 hour, 1 minute and 1 second, and totalHours is
// about 25.02.
Parts Split(TimeSpan span) {
    return {span / TicksPerDay,
            (span / TicksPerHour) % 24,
            (span / TicksPerMinute) % 60,
            (span / TicksPerSecond) % 60,
            static_cast<double>(span) / TicksPerDay,
            static_cast<double>(span) / TicksPerHour,
            static_cast<double>(span) / TicksPerMinute};
}
std::string Two(int64_t v) {
    // At least two digits after the sign: -5 reads "-05".
    return v < 0 ? "-" + fmt::format("{:02}", -v) : fmt::format("{:02}", v);
}
} // namespace

TimeSpan UIExtentions::SecondsToSpan(double seconds) {
    double ms = std::round(seconds * 1000.0); // halves away from zero
    // Going through whole milliseconds keeps float noise out of the ticks: 1.5 seconds gives 1500
    // ms, then 15,000,000 ticks.
    return static_cast<TimeSpan>(ms) * (TicksPerSecond / 1000);
}

std::string UIExtentions::ToTimerString(TimeSpan span) {
    Parts p = Split(span);
    // From a day on, minutes and seconds are dropped: 90,061 seconds reads "01d01h", while 3,661
    // seconds reads "01:01:01".
    if (p.totalDays >= 1) return Two(p.days) + "d" + Two(p.hours) + "h";
    if (p.totalHours >= 1) return Two(p.hours) + ":" + Two(p.minutes) + ":" + Two(p.seconds);
    return Two(p.minutes) + ":" + Two(p.seconds);
}

std::string UIExtentions::ToTimerStringOfSeconds(int64_t seconds) {
    return ToTimerString(SecondsToSpan(static_cast<double>(seconds)));
}

std::string UIExtentions::ToTimerString(float seconds) {
    return ToTimerString(SecondsToSpan(static_cast<double>(seconds)));
}

std::string UIExtentions::ToDurationString(TimeSpan span, ILocalizationManager& texts) {
    Parts p = Split(span);
    // The count is cut, not rounded: 119 seconds gives "#minutes" with 1.
    if (p.totalDays >= 1) return texts.GetText("#days", {Node(p.days)});
    if (p.totalHours >= 1) return texts.GetText("#hours", {Node(p.hours)});
    if (p.totalMinutes >= 1) return texts.GetText("#minutes", {Node(p.minutes)});
    return texts.GetText("#seconds", {Node(p.seconds)});
}

std::string UIExtentions::ToDurationString(float seconds, ILocalizationManager& texts) {
    return ToDurationString(SecondsToSpan(static_cast<double>(seconds)), texts);
}

std::string UIExtentions::ToDurationStringOfSeconds(int64_t seconds, ILocalizationManager& texts) {
    return ToDurationString(static_cast<float>(seconds), texts);
}

std::string UIExtentions::ToTimeAgoString(TimeSpan span, ILocalizationManager& texts) {
    // A moment stamped ahead of the device clock reads as just now, never as a negative age.
    std::string duration = ToDurationString(std::max<TimeSpan>(span, 0), texts);
    // Fetched without arguments first, to see whether the phrase has a place for the duration.
    std::string ago = texts.GetText("#ago");
    // A language whose phrase holds the duration ("il y a {0}") says where it goes;
    // otherwise the word follows it.
    if (ago.find("{0}") != std::string::npos) return texts.GetText("#ago", {Node(duration)});
    return duration + " " + ago;
}

std::string UIExtentions::ToMultiplierString(float multiplier) {
    if (multiplier == 0) return {};
    // The whole test looks at the value before rounding, so 2 reads "x 2" but 1.96 reads "x 2.0".
    bool whole = std::fmod(multiplier, 1.0f) == 0;
    // One decimal at most: 0.34 reads x 0.3.
    return whole ? fmt::format("x {:.0f}", multiplier) : fmt::format("x {:.1f}", multiplier);
}

std::string UIExtentions::ToMultiplierString(int64_t multiplier) {
    return ToMultiplierString(static_cast<float>(multiplier));
}

std::string UIExtentions::ToMultiplierString(int32_t multiplier) {
    return ToMultiplierString(static_cast<float>(multiplier));
}

void UIExtentions::SubscribeToEvent(Text& label, IStatefulEvent<BigNumber>& value) {
    // Written once here so that the label is right before the first change arrives.
    label.SetText(value.ToString());
    Ref<Text> weak = &label;
    value.OnValueChanged().Subscribe(&label, [weak](const BigNumber& v) {
        if (Text* t = weak.Get()) t->SetText(v.ToString());
    });
}

} // namespace bm
