/*
 * Each update feeds the unscaled frame time into the running average, then rewrites the text
 * component beside it and pins its strip to the bottom edge, so the label follows screen size
 * changes.
 */
#include "foundation/util/FPSDisplay.h"

#include "engine/render/Graphics.h"
#include "engine/scene/Time.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"

#include <cmath>
#include <fmt/format.h>

namespace bm {

void FPSDisplay::Update() {
    // Sampled before the early return, so the average keeps moving without a text component.
    Sample(Time::UnscaledDelta());
    auto* text = Get<Text>();
    if (!text) return;
    Rect strip = LabelRect(Graphics::ScreenWidth(), Graphics::ScreenHeight());
    text->SetText(Label());
    text->fontSize = strip.height;
    text->alignment = TextAnchor::LowerLeft;
    text->color = Color(0, 0, 0.5f, 1);
    if (auto* rect = Get<RectTransform>()) {
        rect->SetAnchors({0, 0}, {1, 0});
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition({0, 0});
        rect->SetSizeDelta({0, strip.height});
    }
}

std::string FPSDisplay::Label() const {
    // An average of 0 shows 0 fps instead of dividing by zero; 0.03 s gives "30.0 ms (33 fps)".
    double fps = deltaTime > 0 ? std::round(1.0 / deltaTime) : 0.0;
    return fmt::format("{:.1f} ms ({:.0f} fps)", deltaTime * 1000.0, fps);
}

Rect FPSDisplay::LabelRect(int screenWidth, int screenHeight) {
    // Integer division: a height of 1080 gives 43, with the strip's top at 1037.
    int h = screenHeight / 25;
    return Rect{0, static_cast<float>(screenHeight - h), static_cast<float>(screenWidth), static_cast<float>(h)};
}

} // namespace bm
