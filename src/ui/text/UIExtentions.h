#pragma once
// The toolkit's text forms for windows: countdowns in a fixed clock form,
// localized durations and time-ago texts, multipliers, and a label bound to
// an observable big number. All but the binding are pure functions.
#include "engine/widgets/Text.h"
#include "framework/contracts/ServiceInterfaces.h"
#include "framework/util/BigNumber.h"

namespace bm {

class UIExtentions {
public:
    // A span is a count of 100-ns ticks, the same integer type as a count of
    // seconds: the whole-second forms carry "OfSeconds" in their names.
    /// "02d05h" from a day on, "01:00:00" from an hour on, else "59:59".
    static std::string ToTimerString(TimeSpan span);
    static std::string ToTimerStringOfSeconds(int64_t seconds);
    static std::string ToTimerString(float seconds);
    /// The largest unit only: "#days", "#hours", "#minutes" or "#seconds" with its count.
    static std::string ToDurationString(TimeSpan span, ILocalizationManager& texts);
    static std::string ToDurationString(float seconds, ILocalizationManager& texts);
    static std::string ToDurationStringOfSeconds(int64_t seconds, ILocalizationManager& texts);
    /// The duration, a space and "#ago". A span in the future counts as none.
    static std::string ToTimeAgoString(TimeSpan span, ILocalizationManager& texts);
    /// "x 2", "x 1.5"; empty for 0.
    static std::string ToMultiplierString(float multiplier);
    static std::string ToMultiplierString(int64_t multiplier);
    static std::string ToMultiplierString(int32_t multiplier);
    /// The label shows the value now and follows it for as long as the label lives.
    static void SubscribeToEvent(Text& label, IStatefulEvent<BigNumber>& value);

    /// Seconds to a span, rounded to the nearest millisecond.
    static TimeSpan SecondsToSpan(double seconds);
};

} // namespace bm
