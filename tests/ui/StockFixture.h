#pragma once
// The game's own window templates, made by the manager from its template in
// the real assets folder, with an ad module stand-in; and a look at the
// screen through the software rasteriser.
#include "UiFixture.h"
#include "engine/render/RenderTypes.h"
#include "engine/widgets/SoftRaster.h"
#include "engine/widgets/UiSystem.h"
#include "framework/contracts/ServiceModules.h"

#include <cstdlib>

namespace bm::test {

/// Answers each ShowRewarded with the next scripted result (or holds it).
class FakeAds : public IAdsManager {
public:
    std::vector<RewardedShowResult> script;
    int calls = 0;
    PromisePtr<RewardedShowResult> held; // set when `hold` is on
    bool hold = false;
    IStatefulEvent<bool>& BannerShown() override { return banner; }
    Event<const std::string&>& OnRewardedShowStarted() override { return s; }
    Event<>& OnRewardedAdLoaded() override { return v; }
    Event<const std::string&>& OnRewardedSuccessfully() override { return s; }
    Event<const std::string&>& OnRewardedClosed() override { return s; }
    Event<const std::string&>& OnRewardedAttemptToShow() override { return s; }
    Event<>& OnRewardedAdRequested() override { return v; }
    Event<>& OnRewardedAdLoadingFailed() override { return v; }
    Event<const RewardedAdErrorArgs&>& OnRewardedError() override { return e; }
    Event<>& OnInterstitialWatched() override { return v; }
    bool IsRewardedReady() override { return true; }
    void SetBannerShown(bool) override {}
    IPromisePtr<RewardedShowResult> ShowRewarded(const std::string&) override {
        calls++;
        auto p = Promise<RewardedShowResult>::Create();
        if (hold) {
            held = p;
            return p;
        }
        p->Resolve(script.empty() ? RewardedShowResult::NotReady
                                  : script[std::min<size_t>(calls - 1, script.size() - 1)]);
        return p;
    }
    IPromisePtr<bool> ShowRewardedWithLoadingWindow(const std::string&) override { return nullptr; }
    IPromisePtr<> ShowInterstitial(const std::string&) override { return nullptr; }
    bool IsInterstitialReady() override { return false; }
    bool IsBannerEnabled() const override { return false; }
    IPromisePtr<> Init() override { return nullptr; }
    void Unload() override {}
    std::vector<ModuleLink> GetDependencies() override { return {}; }
    void SetUp(IApp&) override {}
    StatefulEvent<bool> banner;
    Event<const std::string&> s;
    Event<> v;
    Event<const RewardedAdErrorArgs&> e;
};

/// Three languages; records SetLanguage.
class FakeTexts : public ILocalizationManager {
public:
    std::vector<SystemLanguage> GetAvailableLanguages() override { return {"English", "German", "Spanish"}; }
    SystemLanguage CurrentLanguage() const override { return current; }
    std::string GetText(const std::string& key) override { return key; }
    std::string GetText(const std::string& key, const std::vector<Node>&) override { return key; }
    Event<>& OnLanguageChanged() override { return changed; }
    void SetLanguage(const SystemLanguage& l) override {
        current = l;
        sets++;
    }
    IPromisePtr<std::string> Download(INetworkManager&) override { return nullptr; }
    Ref<Sprite> GetLanguageIcon(const SystemLanguage&) override { return {}; }
    IPromisePtr<> Init() override { return nullptr; }
    void Unload() override {}
    std::vector<ModuleLink> GetDependencies() override { return {}; }
    void SetUp(IApp&) override {}
    SystemLanguage current = "English";
    int sets = 0;
    Event<> changed;
};

class StockFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        RegisterRenderTypes();
        // The game's assets, found as the programs find them.
        std::filesystem::path assets = Resources::FindRoot(nullptr);
        ASSERT_FALSE(assets.empty()) << "the game's assets were not found: set BRINDLE_ASSETS to the assets folder";
        Resources::SetRoot(assets);
        Input::SetScreenSize({540, 960});
    }
    WindowsManager& Game() {
        Object* o = Resources::Instantiate("Windows/WindowsManager");
        auto* m = o->Get<WindowsManager>();
        m->SetUpWindows();
        return *m;
    }
    /// Draws the frame; with BRINDLE_SHOTS set, also writes it there.
    Picture Shot(const std::string& name, Vec2 size = {540, 960}) {
        Input::SetScreenSize(size);
        Frames(2);
        auto pic = Rasterise(UiOverlay::Current(), static_cast<int>(size.x), static_cast<int>(size.y),
                             Color(0.35f, 0.55f, 0.4f, 1)); // a stand-in for the game behind
        if (const char* dir = std::getenv("BRINDLE_SHOTS")) pic.WritePng(std::string(dir) + "/" + name + ".png");
        return pic;
    }
    /// Presses and releases at the centre of a button, through the pointer path.
    void Tap(Component& c) {
        Vec2 p = c.Get<RectTransform>()->ScreenRect().Center();
        Input::PressPointer(p);
        Frames(1);
        Input::ReleasePointer(p);
        Frames(1);
    }
};

} // namespace bm::test
