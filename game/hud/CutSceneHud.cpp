/*
 * Camera events switch a hold on or off, and a per-frame step moves the bars towards the end that
 * the hold selects. Take and GiveBack work as a pair around holding_: one saves the controls'
 * CanvasGroup values, the other writes them back, and callers test the flag first. Controls switch
 * at once, while the bars follow over time.
 */
#include "game/hud/CutSceneHud.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/CutSceneCamera.h"
#include "game/hud/ControlHold.h"

namespace {
// The edge is both anchor and pivot, so a bar grows inward from its side of the frame: 1 is the
// top, 0 the bottom. Anchors from 0 to 1 across give full width with a zero sizeDelta.
eng::RectTransform* Bar(eng::GameObject* parent, const char* name, float edge) {
    eng::GameObject* o = eng::GameObject::Create(name, parent);
    auto* rt = o->AddComponent<eng::RectTransform>();
    rt->anchorMin = {0.f, edge};
    rt->anchorMax = {1.f, edge};
    rt->pivot = {0.5f, edge};
    rt->anchoredPosition = {0.f, 0.f};
    rt->sizeDelta = {0.f, 0.f};
    auto* img = o->AddComponent<eng::Image>();
    img->color = {0.f, 0.f, 0.f, 1.f};
    img->raycastTarget = false;
    return rt;
}
}  // namespace

CutSceneHud* CutSceneHud::AddTo(eng::GameObject* canvas, std::vector<eng::Ref<eng::GameObject>> controls) {
    auto* hud = canvas->AddComponent<CutSceneHud>();
    hud->controls = std::move(controls);
    eng::GameObject* frame = eng::GameObject::Create("CinemaBars", canvas);
    frame->AddComponent<eng::RectTransform>()->Stretch();
    frame->SetSiblingIndex(0);  // under the status row and the dialogs
    hud->topBar = Bar(frame, "Top", 1.f);
    hud->bottomBar = Bar(frame, "Bottom", 0.f);
    return hud;
}

void CutSceneHud::OnEnable() {
    subs_.Add(CutSceneCamera::AnyActiveChanged, [this](bool on) {
        if (on && !holding_)
            Take();
        else if (!on && holding_)
            GiveBack();
    });
    // A cut-scene may already be running when the HUD is enabled, with no change left to report.
    if (CutSceneCamera::AnyActive() && !holding_) Take();
    PlaceBars();
}

void CutSceneHud::OnDisable() {
    subs_.Clear();
    // With the subscription gone, nothing else would release the controls and axes.
    if (holding_) GiveBack();
}

void CutSceneHud::Update() {
    // Real time: a cut-scene behind a paused world still frames its picture.
    const float target = holding_ ? 1.f : 0.f;
    // At 0.4 s, a 0.02 s frame moves the bars by 0.05; a zero or negative duration finishes in one
    // step.
    const float step = barSeconds > 0.f ? eng::Time::unscaledDeltaTime() / barSeconds : 1.f;
    bars_ = bars_ < target ? std::min(target, bars_ + step) : std::max(target, bars_ - step);
    PlaceBars();
}

void CutSceneHud::PlaceBars() {
    // Eased, so the bars settle rather than stop.
    const float t = bars_ * bars_ * (3.f - 2.f * bars_);
    for (eng::RectTransform* bar : {topBar.get(), bottomBar.get()}) {
        if (!bar) continue;
        // For example, bars_ at 0.25 gives t = 0.156, so a 120 bar is 18.75 high.
        bar->sizeDelta.y = barHeight * t;
        bar->gameObject()->SetActive(bars_ > 0.f);
    }
}

// Must not run twice in a row: the second pass would save the zeros written here as the values to
// restore.
void CutSceneHud::Take() {
    holding_ = true;
    saved_.clear();
    for (const auto& ref : controls) {
        eng::GameObject* root = ref.get();
        if (!root) continue;
        // A control held down when the cut-scene starts is let go, so the guns stop and the robot
        // stops walking instead of carrying on behind the pictures.
        ControlHold::LetGoUnder(root);
        auto* group = root->GetComponent<eng::CanvasGroup>();
        if (!group) group = root->AddComponent<eng::CanvasGroup>();
        saved_.push_back({group, group->alpha, group->interactable, group->blocksRaycasts});
        group->alpha = 0.f;
        group->interactable = false;
        group->blocksRaycasts = false;
    }
    eng::Input::HoldAxes(true);
}

void CutSceneHud::GiveBack() {
    holding_ = false;
    // Controls destroyed during the cut-scene are skipped.
    for (const Saved& s : saved_)
        if (eng::CanvasGroup* group = s.group.get()) {
            group->alpha = s.alpha;
            group->interactable = s.interactable;
            group->blocksRaycasts = s.blocksRaycasts;
        }
    saved_.clear();
    eng::Input::HoldAxes(false);
}
