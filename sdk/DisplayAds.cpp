/*
 * Simulates banner views that callers own through shared pointers, while a registry of weak
 * pointers lets Live list them without keeping them alive. LoadAd answers through a posted
 * callback, and Show and Hide only set a flag, whether or not an ad has loaded. Destroy is final:
 * later calls on the view do nothing.
 */
#include "sdk/DisplayAds.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"

namespace sdk {

namespace {

std::vector<std::weak_ptr<BannerView>>& Views() {
    static std::vector<std::weak_ptr<BannerView>> v;
    return v;
}

void TraceCall(const char* call, const BannerView& view,
               eng::Trace::Json fields = eng::Trace::Json::object()) {
    if (!eng::Trace::Enabled()) return;
    fields["call"] = call;
    fields["adUnit"] = view.adUnitId();
    eng::Trace::Emit("ads", std::move(fields));
}

}  // namespace

std::shared_ptr<BannerView> BannerView::Create(const std::string& adUnitId, int width, int height, int x,
                                               int y) {
    // Held by a shared_ptr from the start, since LoadAd calls shared_from_this, which needs an
    // existing owner.
    std::shared_ptr<BannerView> v(new BannerView());
    v->adUnitId_ = adUnitId;
    v->width_ = width;
    v->height_ = height;
    v->x_ = x;
    v->y_ = y;
    auto& views = Views();
    // Entries of dropped views are cleared out here, so the registry does not grow with every view
    // ever made.
    views.erase(std::remove_if(views.begin(), views.end(), [](auto& w) { return w.expired(); }), views.end());
    views.push_back(v);
    TraceCall("createBannerView", *v, {{"width", width}, {"height", height}, {"x", x}, {"y", y}});
    return v;
}

BannerView::~BannerView() = default;

void BannerView::LoadAd(const AdRequest& request) {
    if (destroyed_) return;
    request_ = request;
    TraceCall("loadBanner", *this, {{"extras", request.extras}});
    // The answer comes on the next frame; a view destroyed or dropped by then hears nothing.
    std::weak_ptr<BannerView> weak = shared_from_this();
    // The callback holds a weak pointer, so a pending load does not prolong the view's life. Both
    // checks matter: the view may be gone, or still owned but destroyed.
    eng::Engine::PostUi([weak] {
        auto v = weak.lock();
        if (!v || v->destroyed_) return;
        if (v->adUnitId_.empty()) {
            TraceCall("bannerFailed", *v, {{"reason", "no ad unit"}});
            v->OnAdFailedToLoad.Raise("no ad unit");
            return;
        }
        // Set before the event, so handlers already find the view loaded.
        v->loaded_ = true;
        TraceCall("bannerLoaded", *v);
        v->OnAdLoaded.Raise();
    });
}

void BannerView::Show() {
    if (destroyed_) return;
    visible_ = true;
    TraceCall("showBannerView", *this);
}

void BannerView::Hide() {
    if (destroyed_) return;
    visible_ = false;
    TraceCall("hideBannerView", *this);
}

void BannerView::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // Handlers are released here, so what they captured does not have to wait for the last owner
    // to let go of the view.
    OnAdLoaded.Reset();
    OnAdFailedToLoad.Reset();
    TraceCall("destroyBannerView", *this);
}

std::vector<std::shared_ptr<BannerView>> BannerView::Live() {
    std::vector<std::shared_ptr<BannerView>> out;
    // A destroyed view can still have owners, so a successful lock is not enough to count as live.
    // The returned pointers keep the listed views alive while the caller holds them.
    for (auto& w : Views())
        if (auto v = w.lock(); v && !v->destroyed_) out.push_back(v);
    return out;
}

}  // namespace sdk
