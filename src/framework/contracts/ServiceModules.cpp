/*
 * Ends a leaderboard row's hold on its picture and turns the service enums into text. The ToString
 * overloads share no state and return the enumerator's own spelling. A value that matches no
 * enumerator still yields a fixed text, chosen separately for each enum, so none of them throws or
 * returns an empty string.
 */
#include "framework/contracts/ServiceModules.h"

namespace bm {

// Can be called repeatedly: the first call leaves Avatar null, so a later one returns at the
// check.
void LeaderboardPlayerEntry::Dispose() {
    if (!Avatar) return;
    // The row's hold on the picture ends here; the download cache keeps its own.
    Avatar->Done([](const TexturePtr&) {});
    // Drops only this row's reference. A promise that others still hold lives on, pending or
    // settled; the last release sends it back to its pool.
    Avatar.reset();
}

std::string ToString(RewardedShowResult v) {
    switch (v) {
    case RewardedShowResult::Success:
        return "Success";
    case RewardedShowResult::NotReady:
        return "NotReady";
    case RewardedShowResult::Canceled:
        return "Canceled";
    case RewardedShowResult::Error:
        return "Error";
    }
    return "Success";
}
// Two-way choice without a fallback branch: whatever is not Top reads as "Bottom".
std::string ToString(AdBannerPosition v) { return v == AdBannerPosition::Top ? "Top" : "Bottom"; }
std::string ToString(CloudActionResult v) {
    switch (v) {
    case CloudActionResult::Success:
        return "Success";
    case CloudActionResult::AccountNotFound:
        return "AccountNotFound";
    case CloudActionResult::ServiceUnavailable:
        return "ServiceUnavailable";
    case CloudActionResult::UnknownError:
        return "UnknownError";
    case CloudActionResult::Timeout:
        return "Timeout";
    case CloudActionResult::NewAccountCreated:
        return "NewAccountCreated";
    }
    // Reached when no case matched, for example an integer cast to the enum; the text equals that
    // of the UnknownError case.
    return "UnknownError";
}
std::string ToString(SetDisplayNameResult v) {
    switch (v) {
    case SetDisplayNameResult::Success:
        return "Success";
    case SetDisplayNameResult::InvalidName:
        return "InvalidName";
    case SetDisplayNameResult::UnknownError:
        return "UnknownError";
    case SetDisplayNameResult::Timeout:
        return "Timeout";
    }
    return "UnknownError";
}
std::string ToString(CloudScriptResponseCode v) {
    switch (v) {
    case CloudScriptResponseCode::OK:
        return "OK";
    case CloudScriptResponseCode::CloudFunctionNotFound:
        return "CloudFunctionNotFound";
    case CloudScriptResponseCode::ScriptException:
        return "ScriptException";
    case CloudScriptResponseCode::BadRequest:
        return "BadRequest";
    case CloudScriptResponseCode::EmptyResponse:
        return "EmptyResponse";
    case CloudScriptResponseCode::InvalidJson:
        return "InvalidJson";
    case CloudScriptResponseCode::NotLoggedIn:
        return "NotLoggedIn";
    case CloudScriptResponseCode::NoInternet:
        return "NoInternet";
    }
    return "OK";
}
std::string ToString(SoundType v) { return v == SoundType::SFX ? "SFX" : "Music"; }

} // namespace bm
