/*
 * Fills a list of entries from the skin catalogue, makes a row widget for each from the template,
 * and repaints the rows and the coin total from stored data. Start must run first, since it builds
 * the entries that Tap searches and Refresh walks. A button press goes to Tap, which changes the
 * store, saves and calls Refresh; no row keeps a state of its own, so the store decides what is
 * shown.
 */
#include "meta/looks/SkinsController.h"

#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "foundation/app/UserData.h"
#include "foundation/core/AdditiveSceneManager.h"
#include "foundation/core/Extensions.h"
#include "foundation/kit/ScreenRules.h"
#include "foundation/shell/MobileController.h"
#include "foundation/store/SecurePrefs.h"
#include "meta/looks/LooksScreen.h"

#include <algorithm>

namespace bm {

void SkinsItemUI::Describe(Fields<SkinsItemUI>& f) {
    using C = SkinsItemUI;
    f.Inherit<Component>();
    f("picture", &C::picture)("background", &C::background)("label", &C::label)("price", &C::price);
    f("lockMark", &C::lockMark)("equippedMark", &C::equippedMark)("button", &C::button);
    f("lockedColor", &C::lockedColor)("unlockedColor", &C::unlockedColor)("equippedColor", &C::equippedColor);
}

void SkinsItemUI::Show(SkinsState state) {
    if (Image* bg = background.Get())
        bg->color = state == SkinsState::Equipped   ? equippedColor
                    : state == SkinsState::Unlocked ? unlockedColor
                                                    : lockedColor;
    if (Object* o = lockMark.Get()) o->SetActive(state == SkinsState::Locked);
    if (Object* o = equippedMark.Get()) o->SetActive(state == SkinsState::Equipped);
    if (Text* t = price.Get()) t->GetObject().SetActive(state == SkinsState::Locked);
}

void SkinsController::Describe(Fields<SkinsController>& f) {
    using C = SkinsController;
    f.Inherit<Component>();
    f("rowTemplate", &C::rowTemplate)("container", &C::container)("textCoins", &C::textCoins);
    f.Op("Back", &C::Back);
}

void SkinsController::Start() {
    Skins::Init();
    for (const SkinsItem& h : Skins::Heads()) entries.push_back({Skins::Part::Head, h, {}});
    for (const SkinsItem& b : Skins::Bodies()) entries.push_back({Skins::Part::Body, b, {}});
    // Ids compare as strings, largest first: head_02, head_01, body_02, body_01. The zero padding
    // keeps this in step with the numbers.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.item.id > b.item.id; });
    Ref<SkinsController> self(this);
    for (Entry& e : entries) {
        Object* row = container ? Resources::Instantiate(rowTemplate, &container->GetObject()) : nullptr;
        SkinsItemUI* ui = row ? row->Get<SkinsItemUI>() : nullptr;
        // An entry whose row could not be made stays in the list: Refresh skips its empty ref, and
        // Tap can still find it.
        if (!ui) continue;
        e.row = Ref<SkinsItemUI>(ui);
        if (Image* p = ui->picture.Get())
            p->sprite = Ref<Sprite>(Resources::Load<Sprite>(Skins::SpritePath(e.part, e.item)));
        if (Text* t = ui->label.Get())
            t->text = e.part == Skins::Part::Head ? "HAIR " + e.item.resourcesName : "CLOTHES " + e.item.resourcesName;
        if (Text* t = ui->price.Get()) t->text = e.item.price == 0 ? "FREE" : Extensions::Format(e.item.price);
        if (Button* b = ui->button.Get()) {
            // Copied out because the handler runs long after this loop; it finds the entry again
            // by part and id rather than holding a reference into the vector.
            Skins::Part part = e.part;
            std::string id = e.item.id;
            b->onClick.Subscribe(this, [self, part, id] {
                if (SkinsController* s = self.Get()) s->Tap(part, id);
            });
        }
    }
    Refresh();
}

void SkinsController::Refresh() {
    for (Entry& e : entries)
        if (SkinsItemUI* ui = e.row.Get()) ui->Show(SkinStateOf(e.part, e.item));
    if (textCoins) textCoins->text = Grouped(UserData::Coins());
}

void SkinsController::Tap(Skins::Part part, const std::string& id) {
    auto it =
        std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.part == part && e.item.id == id; });
    if (it == entries.end() || leaving) return;
    switch (SkinStateOf(part, it->item)) {
    case SkinsState::Equipped:
        return;
    case SkinsState::Unlocked:
        // Each part has a single equipped key, so writing this id takes off the one worn before;
        // Refresh then repaints both rows.
        SecurePrefs::SetString(Skins::EquippedKey(part), id);
        break;
    case SkinsState::Locked:
        // Coins equal to the price are enough, and a price of 0 passes with an empty purse. Buying
        // only unlocks the part: it takes a second tap to wear it.
        if (UserData::Coins() < it->item.price) return;
        // Owned and paid in the one save that the payment makes.
        SecurePrefs::SetBool(Skins::OwnershipKey(part, id), true);
        UserData::AddCoins(-it->item.price);
        break;
    }
    if (MobileController* shell = MobileController::Shell()) shell->SaveProgress();
    Refresh();
}

void SkinsController::Back() {
    if (leaving) return;
    // Stays set, so a second press cannot pop another screen, and Tap ignores the rows from here
    // on.
    leaving = true;
    looks::PopScreen(*this);
}

} // namespace bm
