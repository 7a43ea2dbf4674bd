/*
 * Builds the world that each window test starts from. Set-up registers the types, clears state
 * shared between tests and starts the framework; a test then writes its templates as assets and
 * asks for a manager that loads them. The probe windows note their hooks in a list, which lets a
 * test compare the order of events afterwards. With a non-zero animation duration a request needs
 * frames to finish, so tests call Settle or Frames before they look at the result.
 */
#pragma once
// A window manager on a phone-sized screen with test windows made from
// templates written by the test, and helpers to run frames and press keys.
#include "engine/scene/Input.h"
#include "engine/scene/Time.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/WidgetTypes.h"
#include "framework/FrameworkTypes.h"
#include "framework/app/App.h"
#include "support/SceneFixture.h"
#include "ui/UiTypes.h"
#include "ui/windows/WindowsManager.h"

namespace bm::test {

/// Records each hook it gets.
class ProbeWindow : public WindowWithArgsAndResult<std::string, bool> {
public:
    static void Describe(Fields<ProbeWindow>& f) { f.Inherit<Window>(); }
    using WindowWithArgs<std::string>::OnStartShowing;
    // Puts the argument into the entry, so one comparison covers both the order of hooks and the
    // value passed.
    void OnStartShowing(const std::string& a) override { hooks.push_back("start:" + a); }
    void OnShown() override { hooks.push_back("shown"); }
    void OnStartHiding() override { hooks.push_back("hiding"); }
    void OnHidden() override { hooks.push_back("hidden"); }
    void Answer(bool v) { Resolve(v); }
    // Grows over the whole life of the window and is not cleared between shows, so later checks
    // look at its end.
    std::vector<std::string> hooks;
};
// This class and the three below add no behaviour. They exist because windows are looked up by
// class, so each test window needs a type of its own.
class PageA : public ProbeWindow {
public:
    static void Describe(Fields<PageA>& f) { f.Inherit<ProbeWindow>(); }
};
class PageB : public ProbeWindow {
public:
    static void Describe(Fields<PageB>& f) { f.Inherit<ProbeWindow>(); }
};
class PopA : public ProbeWindow {
public:
    static void Describe(Fields<PopA>& f) { f.Inherit<ProbeWindow>(); }
};
class PopB : public ProbeWindow {
public:
    static void Describe(Fields<PopB>& f) { f.Inherit<ProbeWindow>(); }
};

class UiFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Log::SetConsoleLevel(LogLevel::Exception);
        RegisterWidgetTypes();
        RegisterFrameworkTypes();
        RegisterUiTypes();
        // Each template names the short form, such as PageA. A probe class left out of this list
        // counts as unknown to the manager.
        TypeRegistry::Get()
            .Add<PageA>("Tests.PageA")
            .Add<PageB>("Tests.PageB")
            .Add<PopA>("Tests.PopA")
            .Add<PopB>("Tests.PopB");
        // These resets drop what an earlier test in the same process left behind, and they come
        // before StartFramework so that they do not undo its work.
        EventSystem::Reset();
        Dispatcher::Reset();
        App<>::ResetClassState();
        StartFramework();
        Input::SetScreenSize({540, 960});
    }
    void TearDown() override {
        Dispatcher::Reset();
        App<>::ResetClassState();
        SceneFixture::TearDown();
    }
    // Glues YAML together from text, so indentation and order matter: the anchor lines belong to
    // the RectTransform entry and must follow it directly.
    static std::string Probe(const std::string& type, bool fullScreen, bool closable = false) {
        std::string t = "template:\n  name: " + type + "\n  components:\n  - type: RectTransform\n";
        // Anchors from 0 to 1 with a zero sizeDelta stretch the window over its whole parent.
        if (fullScreen) t += "    anchorMin: [0, 0]\n    anchorMax: [1, 1]\n    sizeDelta: [0, 0]\n";
        // The brace stays open here so that closeButton can still be added to the same mapping.
        t += "  - {type: Image}\n  - {type: " + type + ", isFullScreen: " + (fullScreen ? "true" : "false");
        // Refers to the Button on the child named Close, which is appended below under the same
        // condition; the two must stay together.
        if (closable) t += ", closeButton: Close:Button";
        t += "}\n";
        if (closable)
            t += "  children:\n  - name: Close\n    components:\n    - {type: RectTransform, sizeDelta: [130, 130]}\n"
                 "    - {type: Image}\n    - {type: Button}\n";
        return t;
    }
    /// A manager with the four probe windows (PopB closable), set up.
    WindowsManager& MakeManager(float duration = 0.5f) {
        // PageA and PopB get a close button, PageB and PopA do not. The Back key tests depend on
        // this split.
        WriteAsset("Windows/PageA.yaml", Probe("PageA", true, true));
        WriteAsset("Windows/PageB.yaml", Probe("PageB", true));
        WriteAsset("Windows/PopA.yaml", Probe("PopA", false));
        WriteAsset("Windows/PopB.yaml", Probe("PopB", false, true));
        return Made(duration);
    }
    WindowsManager& Made(float duration) {
        Object& o = Object::Create("WindowsManager");
        // The canvas has to exist before SetUpWindows, and one test finds it again by the name
        // "Window".
        Object& canvas = Object::Create("Window", &o);
        canvas.Add<RectTransform>();
        canvas.Add<Canvas>()->sortOrder = 1000;
        canvas.Add<RootCanvas>();
        auto* m = o.Add<WindowsManager>();
        m->animationDuration = duration;
        m->SetUpWindows();
        return *m;
    }
    void Frames(int n) { SceneFixture::Frames(n); }
    /// Frames until the manager is idle and its queue empty (at most 5 s).
    void Settle(WindowsManager& m) {
        // Checks the queue as well as the animation, since requests may still wait when one ends.
        // 300 frames in 5 s means 60 a second. Reaching the limit raises no failure; the checks
        // that follow have to notice it.
        for (int i = 0; i < 300 && (m.IsShowingAnimation() || m.QueuedRequests() > 0); i++) Frames(1);
    }
    // Dereferences the lookup without a check, so ask only for classes that have a registered
    // window.
    template <typename T>
    T& W(WindowsManager& m) {
        return *m.GetWindow<T>();
    }
    void Back() {
        // The press takes effect in the frame run after it. A hide it starts may still be
        // animating on return.
        Input::PressKey(Key::Back);
        Frames(1);
    }
};

} // namespace bm::test
