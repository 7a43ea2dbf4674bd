#pragma once
// The title's own files that the local back end serves: title data (one JSON
// file per key), the server's settings, the localization sheet, small web
// pages and icons, all under one folder (assets/Backend). A name that comes in
// with a request is looked up in a folder's listing, never joined to a path.
#include "engine/core/Node.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace bm {

class BackendContent {
public:
    /// An empty folder serves nothing but still answers every call. Title
    /// data found in `titleDataOverlay` replaces the folder's entry of the
    /// same key; the rest of the folder's title data stays.
    explicit BackendContent(std::filesystem::path folder, std::filesystem::path titleDataOverlay = {});
    /// Backend/ in the assets folder, found as the game finds its assets
    /// (FindAssetFolder). Empty when there is none.
    static std::filesystem::path FindDefault();

    const std::filesystem::path& Folder() const { return folder; }
    /// Every title-data key with its value as compact JSON text.
    std::map<std::string, std::string> TitleData() const;
    /// The text of a file of a sub-folder, found by its name with extension.
    std::optional<std::string> File(std::string_view subFolder, std::string_view name) const;

    /// The title the back end serves; a login for another is refused. Empty
    /// takes any.
    const std::string& TitleId() const { return titleId; }
    /// The live version that the version check compares with.
    const std::string& LiveVersion() const { return liveVersion; }
    void SetLiveVersion(std::string version) { liveVersion = std::move(version); }
    /// The country and balance a new account starts with.
    const std::optional<std::string>& StartingCountry() const { return startingCountry; }
    int64_t StartingCredits() const { return startingCredits; }
    /// The pass phrase and salt of the web page's player token; the same as
    /// the game's. Empty when not configured: the page then names no player.
    const std::string& TokenPassPhrase() const { return tokenPassPhrase; }
    const std::string& TokenSalt() const { return tokenSalt; }
    /// The localization sheet: Backend/localization.tsv when there is one,
    /// else the game's own built-in sheet, so that a download never brings
    /// fewer texts than the game has.
    std::optional<std::string> Sheet() const;

private:
    std::filesystem::path folder, titleDataOverlay;
    std::string titleId;
    std::string liveVersion = "1.4";
    std::optional<std::string> startingCountry;
    int64_t startingCredits = 0;
    std::string tokenPassPhrase, tokenSalt;
};

} // namespace bm
