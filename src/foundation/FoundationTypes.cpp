/*
 * Registers the foundation's component types under their names and, separately, puts its
 * class-wide state back to the start. The two halves do not depend on each other: a reset leaves
 * the registry alone, so the types need no second registration after it. Registration may be
 * called repeatedly, since it stops at once when it finds its own first entry.
 */
#include "foundation/FoundationTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/core/Types.h"
#include "foundation/analytics/FireBase.h"
#include "foundation/analytics/Tracker.h"
#include "foundation/app/AppController.h"
#include "foundation/app/MetaHooks.h"
#include "foundation/app/Navigation.h"
#include "foundation/app/UserData.h"
#include "foundation/core/AdditiveSceneManager.h"
#include "foundation/core/Spawner.h"
#include "foundation/kit/CurrencyEffectController.h"
#include "foundation/kit/DialogView.h"
#include "foundation/kit/Panels.h"
#include "foundation/kit/RewardBannerView.h"
#include "foundation/kit/SafeArea.h"
#include "foundation/kit/UIOrder.h"
#include "foundation/media/AudioManager.h"
#include "foundation/media/FadeController.h"
#include "foundation/media/LoadSign.h"
#include "foundation/media/MainController.h"
#include "foundation/shell/ButtonEx.h"
#include "foundation/shell/MobileController.h"
#include "foundation/shell/MobileGameSettings.h"
#include "foundation/store/MetaStore.h"
#include "foundation/store/PersistentData.h"
#include "foundation/store/RemoteVars.h"
#include "foundation/store/SecurePrefs.h"
#include "foundation/store/StoreConfig.h"
#include "foundation/util/FPSDisplay.h"
#include "foundation/util/Localization.h"
#include "foundation/util/NamedSettings.h"
#include "foundation/util/TabGroup.h"
#include "foundation/util/TestCompression.h"
#include "foundation/web/WebAvatar.h"
#include "foundation/web/WebRequest.h"
#include "rewards/Quillory.h"

namespace bm {

void RegisterFoundationTypes() {
    auto& r = TypeRegistry::Get();
    // One name stands for the whole list. It is the first one added below, so finding it means
    // that an earlier call has been here.
    if (r.Find("MobileGame.StoreConfig")) return;
    // The root scene's sound sources; the app does not register them yet.
    if (!r.Find("Engine.AudioSource")) RegisterAudioTypes();
    // This entry must stay in the list under the same name, as the check above looks for it;
    // without it a second call would go through all the additions again.
    r.Add<StoreConfig>("MobileGame.StoreConfig");
    r.Add<Spawner>("Vorn.Spawner");
    r.Add<ParticleDestroyer>("ParticleDestroyer");
    r.Add<UnscaledTimeParticleSystem>("UnscaledTimeParticleSystem");
    r.Add<AdditiveSceneManager>("Vorn.AdditiveSceneManager");
    r.Add<MobileGameSettings>("MobileGame.MobileGameSettings");
    r.Add<MobileController>("MobileGame.MobileController");
    r.Add<Touchable>("MobileGame.Touchable");
    r.Add<Tracker>("MobileGame.Tracker");
    r.Add<FireBase>("FireBase");
    r.Add<AppController>("AppController");
    // The registered name need not follow the class name: NamedSettings is found as
    // "Vorn.Settings". Look for the string, not the class, when tracing a lookup.
    r.Add<NamedSettings>("Vorn.Settings");
    r.Add<WebRequest>("Vorn.WebRequest");
    r.Add<WebAvatar>("Vorn.WebAvatar");
    r.Add<AudioManager>("Vorn.AudioManager");
    r.Add<FadeController>("FadeController");
    r.Add<MainController>("Follower.MainController");
    r.Add<SplashScreenController>("SplashScreenController");
    r.Add<ShowProgressButton>("ShowProgressButton");
    r.Add<LoadSign>("LoadSign");
    r.Add<ButtonEx>("MobileGame.UI.ButtonEx");
    r.Add<PanelCoin>("PanelCoin");
    r.Add<PanelExperience>("PanelExperience");
    r.Add<DoubleButtonUI>("DoubleButtonUI");
    r.Add<SpinButtonUI>("SpinButtonUI");
    r.Add<CurrencyEffectController>("CurrencyEffectController");
    r.Add<RewardBannerView>("RewardBannerView");
    r.Add<DialogView>("DialogView");
    r.Add<SafeArea>("SafeArea");
    r.Add<UIOrder>("UIOrder");
    r.Add<FPSDisplay>("FPSDisplay");
    r.Add<TabGroup>("TabGroup");
    r.Add<TestCompression>("TestCompression");
    // These three classes live in the vorn namespace, unlike the ones above, which are found from
    // bm without a qualifier.
    r.Add<vorn::Localization>("Vorn.Localization");
    r.Add<vorn::LocalizedText>("Vorn.LocalizedText");
    r.Add<vorn::Example>("Vorn.Example");
}

void ResetFoundationState() {
    // What is cleared here is reached through static calls and members, so it would otherwise
    // outlast the scenes and objects that used it. A class that gains such state needs its own
    // line here, or a restart will carry the old values over.
    SecurePrefs::Reset();
    RemoteVars::Reset();
    PersistentData::Reset();
    Tracker::ResetState();
    MobileController::ResetState();
    UserData::Reset();
    MetaHooks::Reset();
    Navigation::Reset();
    Quillory::ResetState();
    // Whatever was attached to this progress signal before the reset is let go, so it does not
    // hear of progress made after it.
    EzLauncher::OnProgress().Clear();
    MetaStore::Use({});
    PanelCoin::ResetState();
    PanelExperience::ResetState();
    // This padding is a plain static member with no reset function, so it is assigned its default
    // value directly.
    SafeArea::globalSafeAreaPadding = {};
    vorn::Localization::Reset();
    WebAvatar::ResetCache();
}

} // namespace bm
