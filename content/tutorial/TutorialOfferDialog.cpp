// The newcomer's offer of the tutorial, over level selection.
#include "content/frontend/Art.h"
#include "content/frontend/Widgets.h"
#include "content/tutorial/Tutorial.h"
#include "engine/ui/FocusGroup.h"
#include "game/frontend/TutorialOffer.h"

namespace content {

using namespace widgets;

// The handler component goes on `screenRoot`, not on the dialog, so switching the dialog's root
// off does not switch the handler off with it. `screenRoot` is dereferenced unchecked and must not
// be null.
TutorialOffer* BuildTutorialOffer(eng::GameObject* screenRoot, eng::GameObject* canvas) {
    // Added before the dialog because both button callbacks below are bound to it.
    auto* offer = screenRoot->AddComponent<TutorialOffer>();
    Dialog d = MakeDialog(canvas, "TutorialOffer", "NEW HERE?", {1160.f, 640.f}, colors::Play());
    Label(d.panel, "Text",
          "Learn to walk, look and fly in a short tutorial.\nIt takes about two minutes and you can skip it "
          "at any time.",
          At(0.5f, 0.5f, 0.f, 60.f, 1060.f, 160.f),
          TextStyle{40, eng::Color(0.9f, 0.94f, 1.f, 1.f), eng::TextAnchor::MiddleCenter, false, false});
    // With centred rects, offsets of -250 and 250 and widths of 440 put the inner edges at -30 and
    // 30, a gap of 60.
    TextButton(d.panel, "PlayTutorialButton", "PLAY TUTORIAL", At(0.5f, 0.f, -250.f, 110.f, 440.f, 130.f),
               colors::Play(), "TutorialOffer.PlayTutorialClicked",
               On(offer, [](TutorialOffer& o) { o.PlayTutorialClicked(); }), 48);
    eng::Button* notNow =
        TextButton(d.panel, "SkipTutorialOfferButton", "NOT NOW", At(0.5f, 0.f, 250.f, 110.f, 440.f, 130.f),
                   colors::Info(), "TutorialOffer.NotNowClicked",
                   On(offer, [](TutorialOffer& o) { o.NotNowClicked(); }), 48);
    // The focus group needs the decline button itself, hence the pointer kept in `notNow`.
    eng::FocusGroup::Mark(d.root, notNow);
    offer->offerDialogue = d.root;
    return offer;
}

}  // namespace content
