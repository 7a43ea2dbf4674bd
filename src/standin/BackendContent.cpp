#include "standin/BackendContent.h"

#include "engine/core/AssetFolder.h"
#include "engine/core/Log.h"
#include "standin/BackendSecrets.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace bm {

namespace fs = std::filesystem;

namespace {
std::optional<std::string> ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

BackendContent::BackendContent(fs::path f, fs::path overlay)
    : folder(std::move(f)), titleDataOverlay(std::move(overlay)) {
    auto text = File("", "Server.json");
    if (!text) return;
    try {
        Node settings = Node::ParseJson(*text, "Backend/Server.json");
        if (const Node* v = settings.Find("titleId")) titleId = v->ToText();
        if (const Node* v = settings.Find("liveVersion")) liveVersion = v->ToText();
        if (const Node* v = settings.Find("startingCountry"); v && !v->IsNull()) startingCountry = v->ToText();
        if (const Node* v = settings.Find("startingCredits")) startingCredits = v->AsInt();
        if (const Node* v = settings.Find("tokenPassPhrase")) tokenPassPhrase = v->ToText();
        if (const Node* v = settings.Find("tokenSalt"); v && !v->ToText().empty()) {
            auto salt = DecodeBase64(v->ToText());
            if (!salt) throw DataError(*v, "tokenSalt must be Base64");
            tokenSalt = *salt;
        }
    } catch (const std::exception& e) { Log::Error(std::string("Backend settings: ") + e.what()); }
}

fs::path BackendContent::FindDefault() {
    fs::path assets = FindAssetFolder(nullptr, [](const fs::path& p) { return fs::is_directory(p / "Backend"); });
    return assets.empty() ? assets : assets / "Backend";
}

std::optional<std::string> BackendContent::File(std::string_view subFolder, std::string_view name) const {
    if (folder.empty()) return std::nullopt;
    fs::path dir = subFolder.empty() ? folder : folder / subFolder;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().filename().string() == name) return ReadText(entry.path());
    }
    return std::nullopt;
}

std::optional<std::string> BackendContent::Sheet() const {
    if (auto own = File("", "localization.tsv")) return own;
    if (folder.empty()) return std::nullopt;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder.parent_path(), ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file() && it->path().filename() == "localization.csv") return ReadText(it->path());
    }
    return std::nullopt;
}

namespace {
/// Every "<key>.json" of one folder, parsed; a file that does not parse is left out.
void ReadTitleData(const fs::path& dir, std::map<std::string, std::string>& data) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        auto text = ReadText(entry.path());
        if (!text) continue;
        try {
            data[entry.path().stem().string()] = Node::ParseJson(*text, entry.path().string()).ToJson();
        } catch (const std::exception& e) { Log::Error(std::string("Backend title data: ") + e.what()); }
    }
}
} // namespace

std::map<std::string, std::string> BackendContent::TitleData() const {
    std::map<std::string, std::string> data;
    if (!folder.empty()) ReadTitleData(folder / "TitleData", data);
    if (!titleDataOverlay.empty()) ReadTitleData(titleDataOverlay, data);
    return data;
}

} // namespace bm
