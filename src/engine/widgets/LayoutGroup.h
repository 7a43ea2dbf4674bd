#pragma once
// Automatic layout. A LayoutGroup places its active children in a column, a
// row or a grid, from the top left, skipping inactive children and those
// whose LayoutElement says to ignore layout. A ContentSizeFitter sizes its
// rectangle to what the group or the label on it needs.
#include "engine/render/text/TextLayout.h"
#include "engine/widgets/RectTransform.h"

namespace bm {

enum class LayoutDirection { Vertical, Horizontal, Grid };
template <>
struct EnumNames<LayoutDirection> {
    static constexpr std::array names{"Vertical", "Horizontal", "Grid"};
};

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1; // the rectangle's own size when negative
    float preferredHeight = -1;
    static void Describe(Fields<LayoutElement>& f) {
        f.Inherit<Component>();
        f("ignoreLayout", &LayoutElement::ignoreLayout)("preferredWidth", &LayoutElement::preferredWidth);
        f("preferredHeight", &LayoutElement::preferredHeight);
    }
};

class LayoutGroup : public Component {
public:
    LayoutDirection direction = LayoutDirection::Vertical;
    Vec4 padding{0}; // left, right, top, bottom
    float spacing = 0;
    Vec2 gridSpacing{0};
    Vec2 cellSize{100, 100};
    int constraintCount = 0; // grid columns; as many as fit when 0
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    /// Sizes children across the flow to fill the group (width of a column's children).
    bool controlChildCross = false;

    static void Describe(Fields<LayoutGroup>& f) {
        f.Inherit<Component>();
        f("direction", &LayoutGroup::direction)("padding", &LayoutGroup::padding)("spacing", &LayoutGroup::spacing);
        f("gridSpacing", &LayoutGroup::gridSpacing)("cellSize", &LayoutGroup::cellSize);
        f("constraintCount", &LayoutGroup::constraintCount)("childAlignment", &LayoutGroup::childAlignment);
        f("controlChildCross", &LayoutGroup::controlChildCross);
    }
    /// Places the children now; the layout pass calls it each frame.
    void Arrange();
    /// The size the children need, padding included (from the last Arrange).
    Vec2 PreferredSize() const { return preferred; }

private:
    Vec2 preferred{0};
};

enum class FitMode { None, Preferred };
template <>
struct EnumNames<FitMode> {
    static constexpr std::array names{"None", "Preferred"};
};

class ContentSizeFitter : public Component {
public:
    FitMode horizontalFit = FitMode::None;
    FitMode verticalFit = FitMode::None;
    static void Describe(Fields<ContentSizeFitter>& f) {
        f.Inherit<Component>();
        f("horizontalFit", &ContentSizeFitter::horizontalFit)("verticalFit", &ContentSizeFitter::verticalFit);
    }
    void Fit();
};

} // namespace bm
