// brindlemoor-save: reads and writes the game's encrypted store.
//   brindlemoor-save --data-dir DIR dump | get KEY | set KEY VALUE ...
#include "engine/core/Log.h"
#include "engine/device/DataFolder.h"
#include "engine/scene/Resources.h"
#include "foundation/FoundationTypes.h"
#include "foundation/store/SaveFile.h"
#include "foundation/store/SecurePrefs.h"
#include "foundation/store/StoreConfig.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

using namespace bm;
namespace fs = std::filesystem;

namespace {

// Control runs once from top to bottom: the arguments are split into a data folder and command
// words, the words are counted, the assets supply the store's settings, and only then is the save
// file touched. SecurePrefs gets its keys before anything is set or decoded. A set loads the file,
// changes entries and saves it; dump and get share one path that decodes the file and prints, with
// no call to Save. Results go to stdout and messages to stderr, with exit code 2 for a bad command
// line and 1 for a later failure.
const char* Usage = "usage: brindlemoor-save [--data-dir DIR] dump | get KEY | set KEY VALUE [KEY VALUE ...]\n"
                    "\n"
                    "Reads and writes the game's encrypted store (save.dat in the data folder).\n"
                    "  dump                 print every entry as one JSON object of plain texts\n"
                    "  get KEY              print the text stored under KEY\n"
                    "  set KEY VALUE ...    store each pair, creating the save file if need be\n"
                    "Setting rv_COLLECTION:KEY overrides a tuning variable of the game.\n"
                    "\n"
                    "  --data-dir DIR       the data folder (default: the XDG data folder)\n"
                    "  --help               this text\n";

int Bad(const std::string& why) {
    std::cerr << "brindlemoor-save: " << why << " (see --help)\n";
    return 2;
}

int Fail(const std::string& why) {
    std::cerr << "brindlemoor-save: " << why << "\n";
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    fs::path dataDir;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); i++) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::cout << Usage;
            return 0;
        }
        if (args[i] == "--data-dir") {
            if (i + 1 >= args.size()) return Bad("--data-dir needs a folder");
            dataDir = args[++i];
            continue;
        }
        if (args[i].rfind("--data-dir=", 0) == 0) {
            // The prefix is 11 characters long. An empty folder after it leaves dataDir empty,
            // which selects the default folder further down.
            dataDir = args[i].substr(11);
            continue;
        }
        // Only words before the command are rejected as unknown options, so a stored value may
        // start with dashes: set KEY --x works. The options handled above are still recognised
        // anywhere.
        if (rest.empty() && args[i].rfind("--", 0) == 0) return Bad("unknown option " + args[i]);
        rest.push_back(args[i]);
    }
    if (rest.empty()) return Bad("no command given");
    const std::string& cmd = rest[0];
    if (cmd == "dump" && rest.size() != 1) return Bad("dump takes no arguments");
    if (cmd == "get" && rest.size() != 2) return Bad("get takes one KEY");
    // The command itself counts, so whole pairs make an odd total: set A 1 has 3 words and passes,
    // set A 1 B has 4 and is refused.
    if (cmd == "set" && (rest.size() < 3 || rest.size() % 2 == 0)) return Bad("set takes KEY VALUE pairs");
    if (cmd != "dump" && cmd != "get" && cmd != "set") return Bad("unknown command " + cmd);

    Log::SetConsoleLevel(LogLevel::Warning);
    fs::path assets = Resources::FindRoot(argv[0]);
    if (assets.empty()) return Fail("cannot find the assets folder");
    Resources::SetRoot(assets);
    RegisterFoundationTypes();
    const StoreConfig* config = Resources::Load<StoreConfig>(StoreConfig::Path);
    if (!config) return Fail(std::string("cannot read the store's settings ") + StoreConfig::Path);

    if (dataDir.empty()) dataDir = DataFolder::Default();
    DataFolder::Set(dataDir);
    fs::path file = dataDir / config->securePrefsFilename;

    try {
        SecurePrefs::Init(config->securePrefsKey, config->securePrefsSerializeKey);
    } catch (const std::exception& e) { return Fail(std::string("the store's settings are not valid: ") + e.what()); }

    if (cmd == "set") {
        std::error_code ec;
        // The error code is not looked at; a folder that could not be made is left to the result
        // of Save.
        fs::create_directories(dataDir, ec);
        // An unreadable file is kept aside by the load, as the game does.
        SaveFile::Load(file);
        for (size_t i = 1; i + 1 < rest.size(); i += 2) SecurePrefs::SetString(rest[i], rest[i + 1]);
        if (!SaveFile::Save(file)) return Fail("cannot write " + file.string());
        return 0;
    }

    std::error_code ec;
    // A missing file is no error in itself: decoding is skipped. One that exists but cannot be
    // read ends the run, unlike in set.
    if (fs::exists(file, ec)) {
        try {
            SecurePrefs::Deserialize(SaveFile::ReadAll(file));
        } catch (const std::exception& e) { return Fail("cannot read " + file.string() + ": " + e.what()); }
    }
    try {
        auto entries = SecurePrefs::PlainEntries();
        // The count goes to stderr so that the JSON of a dump stays whole on stdout.
        if (size_t bad = SecurePrefs::UndecodableEntries())
            std::cerr << "brindlemoor-save: " << bad << (bad == 1 ? " entry" : " entries")
                      << " of the save do not decode and are left out\n";
        if (cmd == "dump") {
            Node out = Node::MakeMap();
            for (auto& [k, v] : entries) out.Set(k, Node(v));
            std::cout << out.ToJson() << "\n";
            return 0;
        }
        for (auto& [k, v] : entries)
            if (k == rest[1]) {
                std::cout << v << "\n";
                return 0;
            }
        return Fail("no entry " + rest[1]);
    } catch (const std::exception& e) { return Fail(std::string("an entry does not decode: ") + e.what()); }
}
