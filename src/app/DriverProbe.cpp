#include "app/DriverProbe.h"

namespace bm {

void DriverProbe::Attach(const GameOptions& o) { options = o; }
void DriverProbe::BeforeFrame() {}
void DriverProbe::AfterFrame() {}

std::vector<std::string> DriverProbe::VisibleTexts() const { return {}; }

bool DriverProbe::TextVisible(const std::string& part) const {
    for (auto& t : VisibleTexts())
        if (t.find(part) != std::string::npos) return true;
    return false;
}

std::vector<std::string> DriverProbe::TouchableButtons() const { return {}; }
std::optional<Vec2> DriverProbe::ButtonByName(const std::string&) const { return std::nullopt; }
std::optional<Vec2> DriverProbe::ButtonByText(const std::string&) const { return std::nullopt; }
void DriverProbe::Type(const std::string&) {}

std::string DriverProbe::Consent(const std::function<bool(double, const std::function<bool()>&)>& runUntil,
                                 const std::function<void(Vec2)>&) {
    runUntil(1.0, [] { return false; });
    return {};
}

void DriverProbe::SetAutoplay(bool on) { autoplay = on; }
std::optional<Node> DriverProbe::MatchState() const { return std::nullopt; }
std::string DriverProbe::Shot(const std::string&) { return "drawing is not available in this build"; }

} // namespace bm
