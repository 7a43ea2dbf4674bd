#include "app/DriverProbe.h"

#include "arena/GameController.h"
#include "arena/avatar/Player.h"
#include "arena/crowd/Follower.h"
#include "engine/core/Log.h"
#include "engine/device/Window.h"
#include "engine/render/Graphics.h"
#include "engine/scene/World.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Selectable.h"

#include <cmath>
#include <cstdlib>

namespace bm {
namespace {
std::optional<Vec2> CentreOf(Component& c) {
    auto* rect = c.GetObject().Get<RectTransform>();
    if (!rect) return std::nullopt;
    return rect->ScreenRect().Center();
}
} // namespace

void DriverProbe::Attach(const GameOptions& o) {
    options = o;
    // Drawing happens only for a shot; without a context every other step still works.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    try {
        WindowOptions w;
        w.width = o.width;
        w.height = o.height;
        w.hidden = true;
        Window::Open(w);
        Graphics::SetDrawing(false);
    } catch (const std::exception& e) { Log::Warning(std::string("No drawing in this run: ") + e.what()); }
}

void DriverProbe::BeforeFrame() {}
void DriverProbe::AfterFrame() {}

std::vector<std::string> DriverProbe::VisibleTexts() const {
    std::vector<std::string> out;
    for (auto& label : EventSystem::VisibleLabels())
        if (!label.text.empty()) out.push_back(label.text);
    return out;
}

bool DriverProbe::TextVisible(const std::string& part) const {
    for (auto& t : VisibleTexts())
        if (t.find(part) != std::string::npos) return true;
    return false;
}

std::vector<std::string> DriverProbe::TouchableButtons() const {
    std::vector<std::string> out;
    for (Button* b : World::FindAll<Button>())
        if (EventSystem::WouldReceiveTouch(*b)) out.push_back(b->Name());
    return out;
}

std::optional<Vec2> DriverProbe::ButtonByName(const std::string& name) const {
    for (Button* b : World::FindAll<Button>())
        if (b->Name() == name && EventSystem::WouldReceiveTouch(*b)) return CentreOf(*b);
    return std::nullopt;
}

std::optional<Vec2> DriverProbe::ButtonByText(const std::string& text) const {
    for (auto& label : EventSystem::VisibleLabels()) {
        if (label.text != text || !label.object) continue;
        Object* owner = EventSystem::HandlerOf<Button>(label.object);
        if (!owner) continue;
        Button* b = owner->Get<Button>();
        if (b && EventSystem::WouldReceiveTouch(*b)) return CentreOf(*b);
    }
    return std::nullopt;
}

void DriverProbe::Type(const std::string& text) {
    if (InputField* field = InputField::Focused()) {
        field->SetText(text);
        field->EndEdit();
    }
}

std::string DriverProbe::Consent(const std::function<bool(double, const std::function<bool()>&)>& runUntil,
                                 const std::function<void(Vec2)>&) {
    // Until the privacy window exists, consent only waits for start-up to settle.
    runUntil(1.0, [] { return false; });
    return {};
}

void DriverProbe::SetAutoplay(bool on) { autoplay = on; }
std::optional<Node> DriverProbe::MatchState() const {
    GameController* game = GameController::Instance();
    if (!game) return std::nullopt;
    Node state = Node::MakeMap();
    state.Set("started", game->GameStarted());
    state.Set("ended", game->GameEnded());
    int free = 0;
    for (auto& f : game->AllFollowers())
        if (f && !f->currentLeader) free++;
    state.Set("free", free);
    Node players = Node::MakeList();
    for (auto& ref : game->AllPlayers()) { // the human comes first
        Player* p = ref.Get();
        if (!p) continue;
        Node one = Node::MakeMap();
        one.Set("name", p->playerName);
        one.Set("bot", p->isBot);
        one.Set("alive", p->GetObject().ActiveSelf());
        one.Set("followers", p->FollowersCount());
        one.Set("level", p->currentLevelUpDataIndex);
        one.Set("kills", p->killCount);
        Vec3 at = p->GetTransform().Position();
        one.Set("x", std::round(static_cast<double>(at.x) * 100) / 100.0);
        one.Set("z", std::round(static_cast<double>(at.z) * 100) / 100.0);
        players.Push(std::move(one));
    }
    state.Set("players", std::move(players));
    return state;
}

std::string DriverProbe::Shot(const std::string& file) {
    if (!Graphics::Ready()) return "drawing is not available on this machine";
    Graphics::DrawFrame();
    return Graphics::SaveScreenshot(file);
}

} // namespace bm
