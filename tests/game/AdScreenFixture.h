#pragma once
// A connected rewards client, the shell and an empty store, for the screens
// whose buttons ask for a rewarded ad; the test answers the ad itself.
#include "../rewards/QuilloryFixture.h"
#include "foundation/FoundationTypes.h"
#include "foundation/shell/MobileController.h"
#include "foundation/store/RemoteVars.h"
#include "foundation/store/SecurePrefs.h"

#include <string>

namespace bm::test {

class AdScreenFixture : public QuilloryFixture {
protected:
    static constexpr const char* Key = "0123456789abcdef0123456789abcdef";
    static constexpr const char* SerializeKey = "fedcba9876543210";
    void SetUp() override {
        QuilloryFixture::SetUp();
        RegisterFoundationTypes();
        WriteAsset("Configs/StoreConfig.yaml", "asset: MobileGame.StoreConfig\nsecurePrefsKey: \"" + std::string(Key) +
                                                   "\"\nsecurePrefsSerializeKey: \"" + SerializeKey + "\"\n");
        SecurePrefs::Init(Key, SerializeKey);
        Boot();
        Auth().connected.SetValue(true);
        MobileController::Instance();
        Frames(1);
        SecurePrefs::Clear(); // nothing from an earlier run's save
    }
    void TearDown() override {
        SecurePrefs::Reset();
        RemoteVars::Reset();
        QuilloryFixture::TearDown();
    }
};

} // namespace bm::test
