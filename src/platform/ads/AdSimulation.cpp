#include "platform/ads/AdSimulation.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ads/AdCreatives.h"

namespace pelora::ads {

namespace {

std::vector<AdSimulation*>& simulations() {
    static std::vector<AdSimulation*> list;
    return list;
}

constexpr int kOverlaySortOrder = 30000;  // above every scene and every banner
constexpr int kBannerSortOrder = 29000;

const char* formatTitle(Format f) {
    switch (f) {
        case Format::Rewarded:
            return "rewarded video";
        case Format::Interstitial:
            return "interstitial";
        case Format::AppOpen:
            return "app open ad";
        case Format::Banner:
            return "banner";
        case Format::Native:
            return "native ad";
    }
    return "ad";
}

GameObject& child(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject& o = parent.scene()->createObject(name, &parent);
    o.rect().anchorMin = o.rect().anchorMax = anchor;
    o.rect().anchoredPosition = pos;
    o.rect().sizeDelta = size;
    return o;
}

Text& label(GameObject& o, const std::string& s, float size, Color c, bool bold = false) {
    Text& t = o.addText();
    t.text = s;
    t.fontSize = size;
    t.color = c;
    t.bold = bold;
    t.alignment = TextAnchor::MiddleCenter;
    return t;
}

}  // namespace

// The full-screen ad on the screen: "Advertisement", the advertiser's picture, a countdown and
// a close button. It runs on the unscaled clock, as a phone's ad does not stop for the game.
class AdOverlay : public Behaviour {
    PELORA_BEHAVIOUR(AdOverlay)
public:
    AdSimulation* sim = nullptr;
    FullScreenShow show;
    double endsAt = 0;
    Text* countdown = nullptr;

    void Update() override {
        double left = endsAt - engine().time().unscaledTime;
        if (left <= 1e-9) return finish(true);
        if (countdown) countdown->text = std::to_string(int(std::ceil(left - 1e-9)));
    }
    void close() { finish(false); }

    void finish(bool watched) {
        if (done_) return;
        done_ = true;
        engine().Destroy(&gameObject());
        if (sim) sim->overlayClosed(this);
        if (auto closed = std::move(show.closed)) closed(watched);
    }
    void detach() {
        sim = nullptr;
        done_ = true;
    }
    void OnDestroy() override {
        if (sim) sim->overlayClosed(this);
    }

private:
    bool done_ = false;
};

void AdOverlay::describe(ClassBuilder<AdOverlay>& c) { c.op("close", &AdOverlay::close); }

AdSimulation::AdSimulation(Engine& engine, AdSettings settings) : engine_(engine), settings_(std::move(settings)) {
    for (int n = 0; n < kNetworks; ++n)
        for (int f = 0; f < kFormats; ++f) requests_[n * kFormats + f] = shows_[n * kFormats + f] = 0;
    simulations().push_back(this);
}

AdSimulation::~AdSimulation() {
    std::erase(simulations(), this);
    if (overlay_) {
        overlay_->detach();
        engine_.Destroy(&overlay_->gameObject());
    }
    for (auto& [id, o] : banners_) engine_.Destroy(o);
}

AdSimulation* AdSimulation::current() { return simulations().empty() ? nullptr : simulations().back(); }

bool AdSimulation::alive(const AdSimulation* s) {
    return s && std::find(simulations().begin(), simulations().end(), s) != simulations().end();
}

AdSettings AdSimulation::settings() const {
    std::lock_guard lock(settingsMutex_);
    return settings_;
}

void AdSimulation::setSettings(const AdSettings& s) {
    std::lock_guard lock(settingsMutex_);
    settings_ = s;
}

void AdSimulation::set(Network n, Format f, const FormatSettings& s) {
    std::lock_guard lock(settingsMutex_);
    settings_.at(n, f) = s;
}

Outcome AdSimulation::decide(Network n, Format f) const {
    std::lock_guard lock(settingsMutex_);
    if (settings_.off) return Outcome::Off;
    const FormatSettings& s = settings_.at(n, f);
    if (s.loadFailure) return Outcome::Failed;
    return s.fill ? Outcome::Filled : Outcome::NoFill;
}

bool AdSimulation::showFails(Network n, Format f) const {
    std::lock_guard lock(settingsMutex_);
    return settings_.at(n, f).showFailure;
}

double AdSimulation::latency(Network n, Format f) const {
    std::lock_guard lock(settingsMutex_);
    return settings_.off ? 0 : settings_.at(n, f).latency;
}

double AdSimulation::showSeconds() const {
    std::lock_guard lock(settingsMutex_);
    return settings_.showSeconds;
}

bool AdSimulation::off() const {
    std::lock_guard lock(settingsMutex_);
    return settings_.off;
}

std::string AdSimulation::nextResponseId(Format f) {
    return std::string("sim-") + formatName(f) + "-" + std::to_string(++responses_);
}

void AdSimulation::requestOnWorker(Format f, std::function<void(Outcome)> onMainLoop) {
    countRequest(Network::AdMob, f);
    Engine* engine = &engine_;
    Outcome o = decide(Network::AdMob, f);
    auto job = [engine, o, answer = std::move(onMainLoop)]() mutable {
        engine->post([answer = std::move(answer), o] { answer(o); });
    };
    double delay = latency(Network::AdMob, f);
    if (delay <= 0 && handOverBeforeReturning())
        worker_.now(std::move(job));
    else
        worker_.after(delay, std::move(job));
}

void AdSimulation::raiseFromWorker(std::function<void()> onMainLoop) {
    Engine* engine = &engine_;
    auto job = [engine, event = std::move(onMainLoop)]() mutable { engine->post(std::move(event)); };
    if (handOverBeforeReturning())
        worker_.now(std::move(job));
    else
        worker_.after(0, std::move(job));
}

bool AdSimulation::handOverBeforeReturning() const {
    std::lock_guard lock(settingsMutex_);
    return settings_.handOverBeforeReturning;
}

// ---- the overlay ----

bool AdSimulation::showFullScreen(FullScreenShow show) {
    if (overlay_) return false;
    countShow(show.network, show.format);
    const AdCreative& ad = creative(nextCreative());
    bool adMob = show.network == Network::AdMob;

    GameObject& root = engine_.persistentScene().createObject("AdOverlay");
    root.sortOrder = kOverlaySortOrder;
    root.rect().anchorMin = {0, 0};
    root.rect().anchorMax = {1, 1};
    root.rect().sizeDelta = {0, 0};
    root.addImage().color = {0.05f, 0.06f, 0.08f, 1};
    root.addCanvasGroup();

    Color white = Color::white(), grey = {0.62f, 0.66f, 0.72f, 1};
    label(child(root, "AdOverlayLabel", {0.5f, 1}, {0, -110}, {700, 70}), "Advertisement", 44, white, true);
    label(child(root, "AdOverlayNetwork", {0.5f, 1}, {0, -170}, {700, 50}),
          std::string(adMob ? "AdMob" : "Adfurikun") + " · " + formatTitle(show.format) + " (simulated)", 26, grey);
    GameObject& picture = child(root, "AdOverlayPicture", {0.5f, 0.5f}, {0, 120}, {640, 360});
    Image& img = picture.addImage();
    img.sprite = ad.picture;
    img.preserveAspect = true;
    if (show.clicked) picture.addButton().AddListener(show.clicked);
    label(child(root, "AdOverlayHeadline", {0.5f, 0.5f}, {0, -140}, {680, 120}), ad.headline, 36, white, true);
    label(child(root, "AdOverlayAdvertiser", {0.5f, 0.5f}, {0, -220}, {680, 50}), ad.advertiser, 26, grey);
    if (show.format == Format::Rewarded)
        label(child(root, "AdOverlayRewardNote", {0.5f, 0}, {0, 160}, {700, 60}), "Watch to the end to get your reward",
              28, grey);

    GameObject& timer = child(root, "AdOverlayCountdown", {1, 1}, {-90, -110}, {96, 96});
    timer.addImage().color = {1, 1, 1, 0.15f};
    double seconds = showSeconds();
    Text& count = label(timer, std::to_string(int(std::ceil(seconds))), 44, white, true);

    GameObject& close = child(root, "AdOverlayClose", {0, 1}, {100, -110}, {150, 76});
    close.addImage().color = {1, 1, 1, 0.15f};
    Button& button = close.addButton();
    button.escape = true;  // the back button closes a full-screen ad, as on the phones
    label(child(close, "AdOverlayCloseText", {0.5f, 0.5f}, {0, 0}, {150, 76}), "Close", 30, white);

    AdOverlay& o = root.AddComponent<AdOverlay>();
    o.sim = this;
    o.show = std::move(show);
    o.endsAt = engine_.time().unscaledTime + seconds;
    o.countdown = &count;
    button.AddListener([&o] { o.close(); });
    overlay_ = &o;
    return true;
}

GameObject* AdSimulation::overlay() const { return overlay_ ? &overlay_->gameObject() : nullptr; }

void AdSimulation::overlayClosed(AdOverlay* o) {
    if (overlay_ == o) overlay_ = nullptr;
}

// ---- banners ----

int AdSimulation::addBanner(Rect r, std::function<void()> clicked) {
    int id = ++lastBanner_;
    const AdCreative& ad = creative(id - 1);
    GameObject& strip = engine_.persistentScene().createObject("AdBanner");
    strip.sortOrder = kBannerSortOrder;
    strip.rect().anchorMin = strip.rect().anchorMax = strip.rect().pivot = {0, 0};
    Image& back = strip.addImage();
    back.color = {0.98f, 0.97f, 0.95f, 1};
    Button& b = strip.addButton();
    b.tint = false;
    if (clicked) b.AddListener(std::move(clicked));
    for (float side : {0.0f, 1.0f}) {
        GameObject& edge = child(strip, "AdBannerEdge", {0, side}, {0, 0}, {0, 2});
        edge.rect().anchorMin = {0, side};
        edge.rect().anchorMax = {1, side};
        edge.rect().pivot = {0.5f, side};
        Image& line = edge.addImage();
        line.color = {0.80f, 0.78f, 0.74f, 1};
        line.raycastTarget = false;
    }
    // The advertiser's icon, its headline and name, and a button that asks for the tap; the
    // badge in the corner says what a player should know: this is a test ad.
    const float h = r.h, w = r.w, icon = h * 0.7f, margin = h * 0.12f, cta = std::min(w * 0.24f, h * 1.6f);
    GameObject& iconObj = child(strip, "AdBannerIcon", {0, 0.5f}, {margin + icon / 2, 0}, {icon, icon});
    Image& iconImg = iconObj.addImage();
    iconImg.sprite = ad.icon;
    iconImg.raycastTarget = false;
    const float textLeft = margin * 2 + icon, textWidth = w - textLeft - cta - margin * 3;
    GameObject& headline = child(strip, "AdBannerText", {0, 0.5f}, {textLeft + textWidth / 2, h * 0.13f}, {textWidth, h * 0.48f});
    label(headline, ad.headline, h * 0.2f, {0.16f, 0.13f, 0.11f, 1}, true).alignment = TextAnchor::MiddleLeft;
    GameObject& advertiser = child(strip, "AdBannerAdvertiser", {0, 0.5f}, {textLeft + textWidth / 2, -h * 0.24f}, {textWidth, h * 0.26f});
    label(advertiser, ad.advertiser, h * 0.16f, {0.45f, 0.42f, 0.38f, 1}).alignment = TextAnchor::MiddleLeft;
    GameObject& action = child(strip, "AdBannerAction", {1, 0.5f}, {-(margin + cta / 2), 0}, {cta, h * 0.46f});
    Image& pill = action.addImage();
    pill.color = {0.10f, 0.45f, 0.85f, 1};
    pill.cornerRadius = h * 0.23f;
    pill.raycastTarget = false;
    label(action, ad.callToAction, h * 0.17f, Color::white(), true);
    GameObject& badge = child(strip, "AdBannerBadge", {1, 1}, {-(margin + h * 0.36f), -h * 0.11f}, {h * 0.72f, h * 0.2f});
    Image& tag = badge.addImage();
    tag.color = {0.96f, 0.76f, 0.18f, 1};
    tag.cornerRadius = h * 0.05f;
    tag.raycastTarget = false;
    label(badge, "Test Ad", h * 0.13f, {0.16f, 0.13f, 0.11f, 1}, true);
    banners_[id] = &strip;
    moveBanner(id, r);
    return id;
}

void AdSimulation::setBannerShown(int id, bool shown) {
    if (GameObject* o = banner(id)) o->SetActive(shown);
}

void AdSimulation::moveBanner(int id, Rect r) {
    if (GameObject* o = banner(id)) {
        o->rect().anchoredPosition = {r.x, r.y};
        o->rect().sizeDelta = {r.w, r.h};
    }
}

void AdSimulation::removeBanner(int id) {
    auto it = banners_.find(id);
    if (it == banners_.end()) return;
    engine_.Destroy(it->second);
    banners_.erase(it);
}

GameObject* AdSimulation::banner(int id) const {
    auto it = banners_.find(id);
    return it == banners_.end() ? nullptr : it->second;
}

std::vector<GameObject*> AdSimulation::shownBanners() const {
    std::vector<GameObject*> out;
    for (auto& [id, o] : banners_)
        if (o->activeSelf() && !o->destroyed) out.push_back(o);
    return out;
}

float AdSimulation::screenScale() const {
    Vec2 s = engine_.os().screenSize();
    if (s.x <= 0 || s.y <= 0) return 1;
    return std::min(s.x / kCanvasWidth, s.y / kCanvasHeight);
}

Rect AdSimulation::screenToCanvas(Rect p) const {
    Vec2 s = engine_.os().screenSize();
    float k = screenScale();
    float offX = (s.x - kCanvasWidth * k) / 2, offY = (s.y - kCanvasHeight * k) / 2;
    float w = p.w / k, h = p.h / k;
    float x = (p.x - offX) / k, top = (p.y - offY) / k;
    return {x, kCanvasHeight - top - h, w, h};
}

}  // namespace pelora::ads
