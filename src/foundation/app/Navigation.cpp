#include "foundation/app/Navigation.h"

#include "engine/scene/Scene.h"

namespace bm {

namespace {
struct State {
    Ref<Component> owner;
    Navigation::Menu menu;
    bool gachaOnReturn = false;
};

State& St() {
    static State s;
    return s;
}

// The registered menu's entry, or nothing once that menu is gone or going:
// a menu whose scene is being unloaded no longer answers.
const std::function<void()>* Entry(std::function<void()> Navigation::Menu::*entry) {
    State& s = St();
    Component* owner = s.owner.Get();
    if (!owner || owner->IsDestroyed()) return nullptr;
    const std::function<void()>& f = s.menu.*entry;
    return f ? &f : nullptr;
}

void Ask(std::function<void()> Navigation::Menu::*entry) {
    const std::function<void()>* f = Entry(entry);
    if (!f) return;
    // Called on a copy: the entry may register another menu or reset the road.
    std::function<void()> call = *f;
    call();
}
} // namespace

void Navigation::RegisterMenu(const Component& menu, Menu does) {
    State& s = St();
    s.owner = Ref<Component>(&menu);
    s.menu = std::move(does);
}

void Navigation::UnregisterMenu(const Component& menu) {
    State& s = St();
    if (s.owner.Get() != &menu) return;
    s.owner.Reset();
    s.menu = {};
}

void Navigation::ShowMenu() { Ask(&Menu::showInterface); }
void Navigation::ShowChosenMap() { Ask(&Menu::showChosenMap); }
void Navigation::ToLoading() { Ask(&Menu::toLoading); }
void Navigation::ToGame() { Ask(&Menu::toGame); }
void Navigation::ConsentClosed() { Ask(&Menu::consentClosed); }

bool Navigation::ToMenu() {
    if (!SceneManager::CanLoad("Menu")) return false;
    SceneManager::Load("Menu", LoadMode::Additive);
    return true;
}

void Navigation::OpenGachaOnReturn() { St().gachaOnReturn = true; }

bool Navigation::TakeGachaOnReturn() {
    bool asked = St().gachaOnReturn;
    St().gachaOnReturn = false;
    return asked;
}

void Navigation::Reset() { St() = State{}; }

} // namespace bm
