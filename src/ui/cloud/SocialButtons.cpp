/*
 * Runs two account buttons, one for signing in and out and one for linking the account to the
 * cloud login, plus the name label both use. Each button waits for the app's start, fetches its
 * module once, subscribes to its login event and then draws the current state. Clicks start a
 * request whose answer redraws the button. The name arrives later than the profile, so the label
 * numbers its requests and ignores outdated answers.
 */
#include "ui/cloud/SocialButtons.h"

#include "engine/core/Log.h"
#include "framework/app/App.h"
#include "ui/stock/PopUpWindow.h"
#include "ui/windows/Window.h"

#include <memory>

namespace bm {

namespace {
void SetActive(const Ref<Object>& o, bool on) {
    if (o) o->SetActive(on);
}
} // namespace

// ---- the name label -----------------------------------------------------------

void SocialNameLabel::Show(const Ref<bm::Text>& label, const FacebookProfilePtr& profile) {
    // Counted before the label check, so each call outdates earlier requests. If Show takes number
    // 1 and Clear then makes it 2, the name arriving for 1 is dropped.
    uint64_t mine = ++*generation;
    if (!label) return;
    label->GetObject().SetActive(true);
    // Placeholder until the name arrives; it stays if the profile has no name to wait for.
    label->SetText("...");
    if (!profile || !profile->Name) return;
    Ref<bm::Text> target = label;
    // Held weakly, so a late answer can tell that the counter is gone and does not keep it alive.
    std::weak_ptr<uint64_t> latest = generation;
    profile->Name->Done([target, latest, mine](const std::string& n) {
        auto current = latest.lock();
        if (bm::Text* t = target.Get(); t && current && *current == mine) t->SetText(n);
    });
}

void SocialNameLabel::Clear(const Ref<bm::Text>& label) {
    ++*generation;
    if (!label) return;
    label->SetText("");
    // No name: no empty line under the status either.
    label->GetObject().SetActive(false);
}

// ---- FacebookLoginButton --------------------------------------------------------

void FacebookLoginButton::OnEnable() {
    // The button can be enabled many times; a module already found means the subscription exists.
    // The same test is repeated in the callback, because two enables before the app is ready queue
    // two callbacks.
    if (facebook) return;
    Ref<FacebookLoginButton> self = this;
    App<>::InitPromise()->Done(std::function<void()>([self] {
        auto* b = self.Get();
        IApp* app = App<>::Core();
        if (!b || !app || b->facebook) return;
        b->facebook = app->GetModule<IFacebookProfile>();
        if (!b->facebook) return;
        b->facebook->OnLogin().Subscribe(b, [self](const FacebookProfilePtr& p) {
            if (auto* x = self.Get()) x->ShowSignedIn(p);
        });
        // The login may have happened before the subscription, so the present state is drawn once
        // by hand.
        if (auto profile = b->facebook->Profile())
            b->ShowSignedIn(profile);
        else
            b->ShowSignedOut();
    }));
}

void FacebookLoginButton::ShowSignedIn(const FacebookProfilePtr& profile) {
    SetActive(statusCheckmark, true);
    if (statusText) statusText->SetText(LocalizedText("#logout"));
    name.Show(nameText, profile);
}

void FacebookLoginButton::ShowSignedOut() {
    name.Clear(nameText);
    if (statusText) statusText->SetText(LocalizedText("#login"));
    SetActive(statusCheckmark, false);
}

void FacebookLoginButton::OnPointerClick(PointerEventData&) {
    if (!facebook) return;
    // A present profile means signed in, so the click logs out and redraws without waiting for an
    // answer. Otherwise it logs in, and an unsuccessful result shows the signed-out state again.
    if (facebook->Profile()) {
        facebook->Logout();
        ShowSignedOut();
        return;
    }
    Ref<FacebookLoginButton> self = this;
    facebook->Login()->Done([self](const FacebookAuthResult& r) {
        auto* b = self.Get();
        if (!b) return;
        if (r.Success)
            b->ShowSignedIn(r.Profile);
        else
            b->ShowSignedOut();
    });
}

// ---- LinkFacebookButton -----------------------------------------------------------

void LinkFacebookButton::OnEnable() {
    if (facebook) return;
    Ref<LinkFacebookButton> self = this;
    App<>::InitPromise()->Done(std::function<void()>([self] {
        auto* b = self.Get();
        IApp* app = App<>::Core();
        if (!b || b->facebook) return;
        b->facebook = app ? app->GetModule<IFacebookCloudAuthentication>() : nullptr;
        // Without the linking module the button hides itself, whereas the login button merely
        // stays as it is.
        if (!b->facebook) {
            b->GetObject().SetActive(false);
            return;
        }
        b->facebook->OnLogin().Subscribe(b, [self] {
            if (auto* x = self.Get()) x->Refresh();
        });
        b->Refresh();
    }));
}

// Redraws from the module's present state and ends the loading state, so callers should check
// Loading() first if a request may be running.
void LinkFacebookButton::Refresh() {
    SetLoading(false);
    if (facebook && facebook->IsLinked())
        ShowLinked(facebook->Profile());
    else
        ShowUnlinked();
}

// The icon and the content take turns, and the flag also decides what the next click does.
void LinkFacebookButton::SetLoading(bool on) {
    loading = on;
    SetActive(loadingIcon, on);
    SetActive(contentRoot, !on);
}

void LinkFacebookButton::ShowLinked(const FacebookProfilePtr& profile) {
    SetLoading(false);
    SetActive(statusCheckmark, true);
    if (statusText) statusText->SetText(LocalizedText("#unlink_account"));
    name.Show(nameText, profile);
}

void LinkFacebookButton::ShowUnlinked() {
    SetLoading(false);
    name.Clear(nameText);
    if (statusText) statusText->SetText(LocalizedText("#link_account"));
    SetActive(statusCheckmark, false);
}

// The linked or unlinked look is left as it was, since a failed request changed neither. The
// message is logged even when there is no app or windows manager to show it.
void LinkFacebookButton::Failed(const Exception& e) {
    SetLoading(false);
    std::string message = ExceptionMessage(e);
    if (IApp* app = App<>::Core())
        if (IWindowsManager* windows = app->WindowsManager()) windows->Show<PopUpWindow>(message);
    Log::Error(message);
}

void LinkFacebookButton::OnPointerClick(PointerEventData&) {
    // A second tap only stops the spinner; the request goes on and its
    // answer still sets the button.
    if (loading) return SetLoading(false);
    if (!facebook) return;
    // Raised before the request starts, so an answer that comes at once can lower it again.
    SetLoading(true);
    Ref<LinkFacebookButton> self = this;
    auto failed = [self](const Exception& e) {
        if (auto* b = self.Get()) b->Failed(e);
    };
    // The module's state at the click picks the direction: a linked account is unlinked, any other
    // is linked. Both share the same failure handler.
    if (facebook->IsLinked()) {
        auto unlink = facebook->UnlinkAccount();
        unlink->Done([self] {
            if (auto* b = self.Get()) b->ShowUnlinked();
        });
        unlink->Catch(failed);
    } else {
        auto link = facebook->LinkAccount();
        link->Done([self](const FacebookProfilePtr& p) {
            if (auto* b = self.Get()) b->ShowLinked(p);
        });
        link->Catch(failed);
    }
}

} // namespace bm
