/*
 * Moves the serialised blob of SecurePrefs between memory and the save file. Load and Save share
 * one process-wide flag: a Load that can neither read the file nor move it aside sets it, and Save
 * then refuses to write until another Load clears it. Failures to read, parse or write end as a
 * log line and a false answer, so callers must check the result.
 */
#include "foundation/store/SaveFile.h"

#include "engine/core/Log.h"
#include "engine/device/DataFolder.h"

namespace bm {

namespace fs = std::filesystem;

namespace {
// A file whose load failed and that could not be moved aside may not be
// overwritten by a save of the same run.
bool& Blocked() {
    static bool b = false;
    return b;
}
} // namespace

Bytes SaveFile::ReadAll(const fs::path& file) {
    std::string error;
    auto text = ReadWholeFile(file, &error);
    if (!text) throw StoreError(error);
    return Bytes(text->begin(), text->end());
}

bool SaveFile::Load(const fs::path& file) {
    Blocked() = false;
    std::error_code ec;
    // This has to come before the existence test: symlink_status does not follow links, so a
    // dangling one would count as an existing file and be treated as unreadable.
    if (IsDanglingLink(file)) {
        Log::Warning("The save file " + file.string() + " is a link to " + fs::read_symlink(file, ec).string() +
                     ", which does not exist; the next save replaces the link with a file");
        return true;
    }
    if (!fs::exists(fs::symlink_status(file, ec))) return true;
    try {
        SecurePrefs::Deserialize(ReadAll(file));
        return true;
    } catch (const std::exception& e) { Log::Error(std::string("Error parsing save file: ") + e.what()); }
    // Keep the unreadable file: the player's progress may still be in it.
    fs::path aside = KeepAside(file);
    if (aside.empty()) {
        Log::Error("The unreadable save file could not be kept aside; it will not be overwritten.");
        Blocked() = true;
    } else {
        Log::Warning("The unreadable save file was kept as " + aside.filename().string());
    }
    return false;
}

bool SaveFile::Save(const fs::path& file) {
    try {
        if (Blocked()) throw StoreError("the unreadable save file could not be kept aside");
        auto blob = SecurePrefs::Serialize();
        // An uninitialised store gives no blob; the file stays untouched and nothing is logged.
        if (!blob) return false;
        std::string error;
        if (!WriteFileAtomically(file, std::string_view(reinterpret_cast<const char*>(blob->data()), blob->size()),
                                 &error))
            throw StoreError(error);
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string("Error while saving data: ") + e.what());
        return false;
    }
}

} // namespace bm
