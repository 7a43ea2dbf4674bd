/*
 * Ties the toolkit's C++ classes to the string names under which the registries know them. One
 * function makes a single chained pass over the type registry, then adds the windows manager to
 * the separate module registry. It keeps no state of its own and only fills those two shared
 * registries, so it has to run before anything looks up one of these names.
 */
#include "ui/UiTypes.h"

#include "framework/modules/ModuleRegistry.h"
#include "ui/behaviours/Behaviours.h"
#include "ui/behaviours/Effects.h"
#include "ui/cloud/CloudWindows.h"
#include "ui/cloud/LeaderboardWindow.h"
#include "ui/cloud/SocialButtons.h"
#include "ui/elements/InfiniteElementSet.h"
#include "ui/elements/Toolbar.h"
#include "ui/stock/AdLoadingWindow.h"
#include "ui/stock/DialogWindow.h"
#include "ui/stock/MoreWindows.h"
#include "ui/stock/PopUpWindow.h"
#include "ui/stock/PrivacyPolicyWindow.h"
#include "ui/stock/RateUsWindow.h"
#include "ui/windows/RootCanvas.h"
#include "ui/windows/WindowsManager.h"

namespace bm {

void RegisterUiTypes() {
    // The template argument picks the class, while the string is a separate literal that a lookup
    // has to match. Renaming a class therefore leaves its registered name as it was, and editing a
    // string cuts off whatever refers to the old one. For that reason a spelling such as
    // "UI.DownloadabeRawImage" has to stay letter for letter.
    TypeRegistry::Get()
        .Add<RootCanvas>("UI.RootCanvas")
        .Add<TopBar>("UI.TopBar")
        .Add<WindowCover>("UI.WindowCover")
        .Add<PopUpWindow>("UI.PopUpWindow")
        .Add<PopUpMessage>("UI.PopUpMessage")
        .Add<DialogWindow>("UI.DialogWindow")
        .Add<PrivacyPolicyWindow>("UI.PrivacyPolicyWindow")
        .Add<AdLoadingWindow>("UI.AdLoadingWindow")
        .Add<RateUsWindow>("UI.RateUsWindow")
        .Add<CustomLoopAnimation>("UI.CustomLoopAnimation")
        .Add<AsyncButton>("UI.AsyncButton")
        .Add<SimpleToggle>("UI.SimpleToggle")
        .Add<HyperLink>("UI.HyperLink")
        .Add<DownloadabeRawImage>("UI.DownloadabeRawImage")
        .Add<ClickReminder>("UI.ClickReminder")
        .Add<ui::LocalizedText>("UI.ToolkitLocalizedText") // the game has a LocalizedText of its own
        .Add<WalletView>("UI.WalletView")
        .Add<Rotator>("UI.Rotator")
        .Add<EnterTextWindow>("UI.EnterTextWindow")
        .Add<ProcessWindow>("UI.ProcessWindow")
        .Add<LanguageButton>("UI.LanguageButton")
        .Add<LanguageSelectorWindow>("UI.LanguageSelectorWindow")
        .Add<AppRedirectWindow>("UI.AppRedirectWindow")
        .Add<LoadingScreen>("UI.LoadingScreen")
        .Add<BounceAnimation>("UI.BounceAnimation")
        .Add<ButtonClickBounce>("UI.ButtonClickBounce")
        .Add<Physics2DButton>("UI.Physics2DButton")
        .Add<Effect>("UI.Effect")
        .Add<PopText>("UI.PopText")
        .Add<Animator>("UI.Animator")
        .Add<ManualAnimator>("UI.ManualAnimator")
        .Add<ElementSet>("UI.ElementSet")
        .Add<InfiniteElementSet>("UI.InfiniteElementSet")
        .Add<Toolbar>("UI.Toolbar")
        .Add<ToolbarButton>("UI.ToolbarButton")
        .Add<StarElement>("UI.StarElement")
        .Add<StarBar>("UI.StarBar")
        .Add<ConnectionPanel>("UI.ConnectionPanel")
        .Add<CloudAuthButton>("UI.CloudAuthButton")
        .Add<CloudManagerWindow>("UI.CloudManagerWindow")
        .Add<CloudSaveValueDescription>("UI.CloudSaveValueDescription")
        .Add<SyncCloudSaveWindowPopUp>("UI.SyncCloudSaveWindowPopUp")
        .Add<FacebookLoginButton>("UI.FacebookLoginButton")
        .Add<LinkFacebookButton>("UI.LinkFacebookButton")
        .Add<LeaderboardButton>("UI.LeaderboardButton")
        .Add<LeaderboardEntryView>("UI.LeaderboardEntryView")
        .Add<LeaderboardWindow>("UI.LeaderboardWindow");
    // Modules go into a registry apart from the components. The two template arguments pair the
    // implementation with its interface, so code can ask for IWindowsManager without naming the
    // concrete class.
    ModuleRegistry::Get().AddModule<WindowsManager, IWindowsManager>("UI.WindowsManager");
}

} // namespace bm
