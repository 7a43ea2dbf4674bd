#pragma once
// Two toggles of the social account: signing in and out of the social
// network (FacebookLoginButton, over the sign-in module), and linking it to
// or unlinking it from the back-end account (LinkFacebookButton, over the
// linking module). Each looks its module up once the application has started;
// a missing sign-in module leaves its button inert, a missing linking module
// hides its button. Their subscriptions end with them.
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Text.h"
#include "framework/contracts/ServiceModules.h"

#include <memory>

namespace bm {

/// Fills a label with "..." until a social name arrives; only the latest
/// request may fill it, and none once the label is gone.
class SocialNameLabel {
public:
    void Show(const Ref<bm::Text>& label, const FacebookProfilePtr& profile);
    void Clear(const Ref<bm::Text>& label);

private:
    std::shared_ptr<uint64_t> generation = std::make_shared<uint64_t>(0);
};

class FacebookLoginButton : public Component, public PointerClickHandler {
public:
    Ref<bm::Text> statusText;
    Ref<Object> statusCheckmark;
    Ref<bm::Text> nameText;
    static void Describe(Fields<FacebookLoginButton>& f) {
        f.Inherit<Component>();
        f("statusText", &FacebookLoginButton::statusText)("statusCheckmark", &FacebookLoginButton::statusCheckmark);
        f("nameText", &FacebookLoginButton::nameText);
    }
    void OnEnable() override;
    void OnPointerClick(PointerEventData&) override;

    void ShowSignedIn(const FacebookProfilePtr& profile);
    void ShowSignedOut();

private:
    IFacebookProfile* facebook = nullptr;
    SocialNameLabel name;
};

class LinkFacebookButton : public Component, public PointerClickHandler {
public:
    Ref<bm::Text> statusText;
    Ref<Object> loadingIcon;
    Ref<Object> statusCheckmark;
    Ref<Object> contentRoot;
    Ref<bm::Text> nameText;
    static void Describe(Fields<LinkFacebookButton>& f) {
        f.Inherit<Component>();
        f("statusText", &LinkFacebookButton::statusText)("loadingIcon", &LinkFacebookButton::loadingIcon);
        f("statusCheckmark", &LinkFacebookButton::statusCheckmark)("contentRoot", &LinkFacebookButton::contentRoot);
        f("nameText", &LinkFacebookButton::nameText);
    }
    void OnEnable() override;
    void OnPointerClick(PointerEventData&) override;

    void Refresh();
    void SetLoading(bool on);
    bool Loading() const { return loading; }
    void ShowLinked(const FacebookProfilePtr& profile);
    void ShowUnlinked();

private:
    void Failed(const Exception& e);
    IFacebookCloudAuthentication* facebook = nullptr;
    SocialNameLabel name;
    bool loading = false;
};

} // namespace bm
