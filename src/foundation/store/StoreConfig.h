#pragma once
// The settings of the store and its save file, kept in "Configs/StoreConfig".
// The two key texts are the cipher keys: each 16, 24 or 32 UTF-8 bytes, and
// they never change once save files exist. They are never written to a log.
#include "engine/core/Types.h"

namespace bm {

class StoreConfig : public Asset {
public:
    static constexpr const char* Path = "Configs/StoreConfig";
    std::string securePrefsKey;
    std::string securePrefsSerializeKey;
    std::string securePrefsFilename = "save.dat";

    static void Describe(Fields<StoreConfig>& f) {
        f("securePrefsKey", &StoreConfig::securePrefsKey)("securePrefsSerializeKey",
                                                          &StoreConfig::securePrefsSerializeKey);
        f("securePrefsFilename", &StoreConfig::securePrefsFilename);
    }
};

} // namespace bm
