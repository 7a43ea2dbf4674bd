#pragma once
// The older skins screen, scene "Skins": one row per head and body, in
// descending id order, each locked, owned or worn. A tap wears an owned part
// or buys a locked one when the coins suffice.
#include "engine/widgets/Graphic.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "meta/looks/Skins.h"

#include <vector>

namespace bm {

/// One row of the skins screen, made from a template.
class SkinsItemUI : public Component {
public:
    Ref<Image> picture, background;
    Ref<Text> label, price;
    Ref<Object> lockMark, equippedMark;
    Ref<Button> button;
    Color lockedColor{0.8f, 0.82f, 0.88f, 1}, unlockedColor{0.21f, 0.71f, 0.95f, 1},
        equippedColor{0.3f, 0.8f, 0.35f, 1};
    void Show(SkinsState state);
    static void Describe(Fields<SkinsItemUI>& f);
};

class SkinsController : public Component {
public:
    std::string rowTemplate = "Templates/Screens/SkinRow";
    Ref<RectTransform> container;
    Ref<Text> textCoins;

    void Start() override;
    /// Taps the row of that part and id, as the row's button does.
    void Tap(Skins::Part part, const std::string& id);
    void Back();
    /// The rows' entries in the order shown.
    struct Entry {
        Skins::Part part;
        SkinsItem item;
        Ref<SkinsItemUI> row;
    };
    const std::vector<Entry>& Entries() const { return entries; }

    static void Describe(Fields<SkinsController>& f);

private:
    void Refresh();
    std::vector<Entry> entries;
    bool leaving = false;
};

} // namespace bm
