#pragma once
// Draws the dialog queue: its front dialog as a card over a shade that
// swallows every touch below it, with the dialog's title, message and one
// button per answer. One dialog at a time; the next comes up once the shown
// one is answered and has gone. The back key dismisses the shown dialog, and
// nothing else hears that press.
#include "engine/scene/Component.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "platform/DialogQueue.h"

#include <vector>

namespace bm {

class DialogView : public Component {
public:
    /// The shade and the card, faded together; its object is off while no dialog shows.
    Ref<CanvasGroup> group;
    /// The card, which pops in and is sized to the dialog's answers.
    Ref<RectTransform> panel;
    Ref<Text> title, message;
    /// The round badge over the card and its picture.
    Ref<Image> badge, badgeIcon;
    /// The rate-us dialog's row of stars.
    Ref<RectTransform> stars;
    /// Up to three answer buttons, top first; each has a Text child.
    std::vector<Ref<Button>> buttons;
    Ref<Sprite> alertIcon, rateIcon;
    Color alertBadge{0.21f, 0.71f, 0.95f, 1}, rateBadge{1, 0.77f, 0.19f, 1};
    /// The one main answer, a further one, and the answer that backs out.
    Ref<Sprite> mainButton, otherButton, quietButton;
    /// Card height without answers (rate-us: plus the stars), and each answer's row.
    float baseHeight = 620, starsHeight = 150, rowHeight = 190;
    float popSeconds = 0.25f, fadeSeconds = 0.12f;

    void Start() override;
    void Update() override;

    /// The id of the dialog on screen, or 0.
    int Shown() const { return shownId; }

    static void Describe(Fields<DialogView>& f);

private:
    void Refresh();
    void Present(const DialogRequest& dialog);
    void Answer(int index);
    void Close();
    Sprite* ButtonSprite(const DialogRequest& dialog, int index) const;
    int shownId = 0;
    bool closing = false;
    bool backPending = false;
};

} // namespace bm
