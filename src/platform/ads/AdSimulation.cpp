/*
 * Answers ad requests as the settings say and draws the ads as scene objects. A request settles
 * its outcome when it is made; a worker waits out the latency and posts the answer to the engine,
 * so the handler runs on the main loop. A full-screen ad is a single overlay whose AdOverlay
 * component counts down, frees the simulation's slot through overlayClosed and then tells the
 * caller whether it was watched. Banners stay in a map by id until they are removed. The settings
 * are guarded by a mutex, while the overlay and the banners are used without one and so belong to
 * one thread.
 */
#include "platform/ads/AdSimulation.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ads/AdCreatives.h"

namespace pelora::ads {

namespace {

// Live simulations in the order they were constructed. The list has no lock, so simulations must
// be made and destroyed on one thread.
std::vector<AdSimulation*>& simulations() {
    static std::vector<AdSimulation*> list;
    return list;
}

constexpr int kOverlaySortOrder = 30000;  // above every scene and every banner
constexpr int kBannerSortOrder = 29000;

// Pins both anchors to one point of the parent, so size is the object's own size and pos its
// offset from that point. A caller that wants stretching sets the anchors again afterwards, as the
// banner edges do.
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

// The full-screen ad on the screen, laid out as the networks' test videos are: the advertiser's
// picture playing as the video with a progress line under it, a small Test Ad badge, the seconds
// left in a ring at the top right, a close button at the top left and the advertiser's card with
// its button below. It runs on the unscaled clock, as a phone's ad does not stop for the game.
class AdOverlay : public Behaviour {
    PELORA_BEHAVIOUR(AdOverlay)
public:
    // Null after detach, so it is tested before each use.
    AdSimulation* sim = nullptr;
    FullScreenShow show;
    // endsAt is a point on the unscaled clock; seconds is the full length, needed to turn the time
    // left into a fraction.
    double endsAt = 0, seconds = 0;
    Text* countdown = nullptr;
    GameObject* progress = nullptr;  // the played part of the progress line
    float progressWidth = 0;

    void Update() override {
        double left = endsAt - engine().time().unscaledTime;
        // The tolerance lets the ad end in the intended frame when summed frame times fall short
        // by a rounding error.
        if (left <= 1e-9) return finish(true);
        // Rounds up, so 4.2 seconds left show as 5. Taking off the tolerance keeps a value like
        // 4.0000000001 at 4, and the check above means that 0 is not shown.
        if (countdown) countdown->text = std::to_string(int(std::ceil(left - 1e-9)));
        // With 2 of 5 seconds left the line is at 1 - 2/5, or 0.6 of its full width. The test for
        // seconds > 0 avoids a division by zero.
        if (progress && seconds > 0)
            progress->rect().sizeDelta.x = progressWidth * float(std::clamp(1 - left / seconds, 0.0, 1.0));
    }
    void close() { finish(false); }

    void finish(bool watched) {
        // Whichever comes first, the end of the countdown or a close, decides the result; later
        // calls do nothing, so closed runs at most once.
        if (done_) return;
        done_ = true;
        engine().Destroy(&gameObject());
        // Frees the slot before the handler runs, so that the handler can start the next ad at
        // once; showFullScreen refuses while overlay_ is set.
        if (sim) sim->overlayClosed(this);
        // Moved into a local, so the handler does not depend on this component while it runs.
        if (auto closed = std::move(show.closed)) closed(watched);
    }
    // Cuts the tie when the simulation goes first: the object can then be destroyed without
    // calling back into it, and the closed handler will not run.
    void detach() {
        sim = nullptr;
        done_ = true;
    }
    void OnDestroy() override {
        // Frees the slot when the object is destroyed without finish, for example from outside.
        // After finish it is a repeated call, which overlayClosed ignores.
        if (sim) sim->overlayClosed(this);
    }

private:
    bool done_ = false;
};

void AdOverlay::describe(ClassBuilder<AdOverlay>& c) { c.op("close", &AdOverlay::close); }

AdSimulation::AdSimulation(Engine& engine, AdSettings settings) : engine_(engine), settings_(std::move(settings)) {
    // Both tables are flat, indexed by network * kFormats + format: Adfurikun's banner is 1 * 5 +
    // 3 = 8.
    for (int n = 0; n < kNetworks; ++n)
        for (int f = 0; f < kFormats; ++f) requests_[n * kFormats + f] = shows_[n * kFormats + f] = 0;
    simulations().push_back(this);
}

AdSimulation::~AdSimulation() {
    // Leaves the list first, so that alive() and current() no longer give out an object that is
    // being taken down.
    std::erase(simulations(), this);
    if (overlay_) {
        // Must come before Destroy, so that OnDestroy finds no simulation to call. The engine has
        // to outlive the simulation, as it is still used here.
        overlay_->detach();
        engine_.Destroy(&overlay_->gameObject());
    }
    for (auto& [id, o] : banners_) engine_.Destroy(o);
}

// The most recently constructed one wins; when it goes, the one before it is current again.
AdSimulation* AdSimulation::current() { return simulations().empty() ? nullptr : simulations().back(); }

bool AdSimulation::alive(const AdSimulation* s) {
    // Only compares addresses and does not look into s, so it can be asked about a pointer whose
    // simulation is already gone.
    return s && std::find(simulations().begin(), simulations().end(), s) != simulations().end();
}

// Returns a copy, since a reference would be read after the lock was released.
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

// Off outranks a load failure, which outranks fill: with loadFailure and fill both true the answer
// is Failed.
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
    // One counter serves every format, so after sim-banner-4 comes sim-rewarded-5.
    return std::string("sim-") + formatName(f) + "-" + std::to_string(++responses_);
}

void AdSimulation::requestOnWorker(Format f, std::function<void(Outcome)> onMainLoop) {
    countRequest(Network::AdMob, f);
    Engine* engine = &engine_;
    // Decided now and not when the latency has passed, so changing the settings does not alter a
    // request already under way.
    Outcome o = decide(Network::AdMob, f);
    // Captures the engine and not this, so the worker does not touch the simulation. It is mutable
    // because the callback is moved on into the posted lambda; in a const lambda that move would
    // be a copy.
    auto job = [engine, o, answer = std::move(onMainLoop)]() mutable {
        engine->post([answer = std::move(answer), o] { answer(o); });
    };
    double delay = latency(Network::AdMob, f);
    // Both conditions are needed: a request with a latency takes the delayed path even when
    // handOverBeforeReturning is set.
    if (delay <= 0 && handOverBeforeReturning())
        worker_.now(std::move(job));
    else
        worker_.after(delay, std::move(job));
}

// The same route as an answer, without an outcome, a latency or a count. The event reaches its
// handler from the main loop and not from inside the caller's own call.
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
    // Refused before the show is counted or a creative is taken; the closed handler of a refused
    // show is not called.
    if (overlay_) return false;
    countShow(show.network, show.format);
    const AdCreative& ad = creative(nextCreative());

    GameObject& root = engine_.persistentScene().createObject("AdOverlay");
    root.sortOrder = kOverlaySortOrder;
    root.rect().anchorMin = {0, 0};
    root.rect().anchorMax = {1, 1};
    // With the anchors at opposite corners, a zero sizeDelta makes the root cover its whole
    // parent.
    root.rect().sizeDelta = {0, 0};
    root.addImage().color = {0.05f, 0.06f, 0.08f, 1};
    root.addCanvasGroup();

    const Color white = Color::white(), grey = {0.70f, 0.72f, 0.76f, 1}, ink = {0.16f, 0.13f, 0.11f, 1};
    const Color glass = {1, 1, 1, 0.16f}, accent = {0.10f, 0.45f, 0.85f, 1};

    // The video: the advertiser's picture across the screen, the progress line under it.
    const float videoW = kCanvasWidth, videoH = kCanvasWidth * 9 / 16, videoY = 90;
    GameObject& picture = child(root, "AdOverlayPicture", {0.5f, 0.5f}, {0, videoY}, {videoW, videoH});
    Image& img = picture.addImage();
    img.sprite = ad.picture;
    img.preserveAspect = true;
    // Passed as a copy, because the card's button further down takes the same handler.
    if (show.clicked) picture.addButton().AddListener(show.clicked);
    // For a video 450 high this is 90 - 225 - 4 = -139, just under the picture's lower edge.
    const float lineY = videoY - videoH / 2 - 4;
    GameObject& track = child(root, "AdOverlayTrack", {0.5f, 0.5f}, {0, lineY}, {videoW, 6});
    track.addImage().color = {1, 1, 1, 0.22f};
    track.image()->raycastTarget = false;
    GameObject& played = child(root, "AdOverlayProgress", {0, 0.5f}, {0, lineY}, {0, 6});
    // Anchor and pivot are both at the left, so the line grows to the right as Update widens it
    // from 0.
    played.rect().pivot = {0, 0.5f};
    played.addImage().color = {0.96f, 0.76f, 0.18f, 1};
    played.image()->raycastTarget = false;

    // The badge a test ad wears, on the video's corner.
    GameObject& badge = child(root, "AdOverlayBadge", {0, 0.5f}, {24 + 60, videoY + videoH / 2 - 28}, {120, 36});
    Image& tag = badge.addImage();
    tag.color = {0.96f, 0.76f, 0.18f, 1};
    tag.cornerRadius = 8;
    tag.raycastTarget = false;
    label(child(badge, "AdOverlayLabel", {0.5f, 0.5f}, {0, 0}, {120, 36}), "Test Ad", 22, ink, true);

    // The top row: close at the left, what the wait is for, the seconds left in a ring.
    if (show.format == Format::Rewarded)
        label(child(root, "AdOverlayRewardNote", {0.5f, 1}, {0, -80}, {440, 60}), "Watch to the end to get your reward", 24, grey);
    GameObject& timer = child(root, "AdOverlayCountdown", {1, 1}, {-80, -80}, {76, 76});
    Image& ring = timer.addImage();
    ring.color = glass;
    ring.cornerRadius = 38;
    // Read once, so that the first number in the ring, the end time and the progress line agree
    // even if the settings change meanwhile.
    double seconds = showSeconds();
    Text& count = label(timer, std::to_string(int(std::ceil(seconds))), 34, white, true);

    GameObject& close = child(root, "AdOverlayClose", {0, 1}, {80, -80}, {76, 76});
    Image& closeBack = close.addImage();
    closeBack.color = glass;
    closeBack.cornerRadius = 38;
    Button& button = close.addButton();
    button.escape = true;  // the back button closes a full-screen ad, as on the phones
    label(child(close, "AdOverlayCloseText", {0.5f, 0.5f}, {0, 0}, {76, 76}), "×", 44, white);

    // The advertiser's card: icon, headline, name and the button that asks for the tap.
    GameObject& card = child(root, "AdOverlayCard", {0.5f, 0}, {0, 330}, {680, 270});
    Image& cardBack = card.addImage();
    cardBack.color = {0.98f, 0.97f, 0.95f, 1};
    cardBack.cornerRadius = 24;
    // 30 of margin plus half of the 110 icon puts its centre 85 from the card's left and top
    // edges.
    GameObject& icon = child(card, "AdOverlayIcon", {0, 1}, {30 + 55, -30 - 55}, {110, 110});
    Image& iconImg = icon.addImage();
    iconImg.sprite = ad.icon;
    iconImg.raycastTarget = false;
    // The text starts at 30 + 110 + 24 = 164 and is 680 - 164 - 30 = 486 wide, so the two lines
    // below are centred at 164 + 243 = 407.
    const float textX = 30 + 110 + 24, textW = 680 - textX - 30;
    label(child(card, "AdOverlayHeadline", {0, 1}, {textX + textW / 2, -60}, {textW, 76}), ad.headline, 26, ink, true).alignment =
        TextAnchor::MiddleLeft;
    label(child(card, "AdOverlayAdvertiser", {0, 1}, {textX + textW / 2, -122}, {textW, 36}), ad.advertiser, 22,
          {0.45f, 0.42f, 0.38f, 1})
        .alignment = TextAnchor::MiddleLeft;
    GameObject& action = child(card, "AdOverlayAction", {0.5f, 0}, {0, 30 + 38}, {620, 76});
    Image& pill = action.addImage();
    pill.color = accent;
    pill.cornerRadius = 38;
    if (show.clicked) action.addButton().AddListener(show.clicked);
    else pill.raycastTarget = false;
    label(action, ad.callToAction, 30, white, true);

    AdOverlay& o = root.AddComponent<AdOverlay>();
    o.sim = this;
    // Moved only here, since the code above still reads the format and the clicked handler from
    // show.
    o.show = std::move(show);
    o.endsAt = engine_.time().unscaledTime + seconds;
    o.seconds = seconds;
    o.countdown = &count;
    o.progress = &played;
    o.progressWidth = videoW;
    // The reference holds because the button sits under the same root as the component, and finish
    // destroys that root as a whole.
    button.AddListener([&o] { o.close(); });
    overlay_ = &o;
    return true;
}

GameObject* AdSimulation::overlay() const { return overlay_ ? &overlay_->gameObject() : nullptr; }

void AdSimulation::overlayClosed(AdOverlay* o) {
    // The comparison matters when a closed handler has already opened another ad: the old
    // overlay's OnDestroy may come later and must not clear the new pointer.
    if (overlay_ == o) overlay_ = nullptr;
}

// ---- banners ----

int AdSimulation::addBanner(Rect r, std::function<void()> clicked) {
    int id = ++lastBanner_;
    // Follows the id and not nextCreative(), so banners do not disturb the turns of the
    // full-screen ads.
    const AdCreative& ad = creative(id - 1);
    GameObject& strip = engine_.persistentScene().createObject("AdBanner");
    strip.sortOrder = kBannerSortOrder;
    // Anchors and pivot at the bottom left let moveBanner use the Rect's x and y directly as the
    // position.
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
        // The anchors now span the strip's width, so the size {0, 2} means full width and 2 high.
        // A pivot equal to side keeps the line inside the strip at both the bottom and the top.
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
    // For a banner of 640 by 100 the icon is 70, the margin 12 and the button min(153.6, 160) =
    // 153.6. The text then starts at 94 and gets 640 - 94 - 153.6 - 36 = 356.4.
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
    // Gives the strip its place and size. It finds the strip by id, so the map entry has to be
    // made first.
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
    // An unknown id is ignored, so removing a banner twice does nothing the second time.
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
    // Before the screen has a size the scale is 1, which keeps screenToCanvas from dividing by
    // zero.
    if (s.x <= 0 || s.y <= 0) return 1;
    // The smaller ratio lets the whole canvas fit: a screen 1.5 times as wide and 2 times as high
    // gives 1.5, with the spare height left over as bars.
    return std::min(s.x / kCanvasWidth, s.y / kCanvasHeight);
}

// Turns a rectangle in screen pixels, with y counted down from the top, into canvas units with y
// counted up from the bottom, which is what addBanner and moveBanner take.
Rect AdSimulation::screenToCanvas(Rect p) const {
    Vec2 s = engine_.os().screenSize();
    float k = screenScale();
    // The spare space is split evenly between the two sides, so half of it lies before the canvas
    // begins.
    float offX = (s.x - kCanvasWidth * k) / 2, offY = (s.y - kCanvasHeight * k) / 2;
    float w = p.w / k, h = p.h / k;
    float x = (p.x - offX) / k, top = (p.y - offY) / k;
    // Flips the axis and returns the bottom edge. At scale 2 without bars, a rectangle 100 pixels
    // high at the top of the screen is 50 high and lies at kCanvasHeight - 50.
    return {x, kCanvasHeight - top - h, w, h};
}

}  // namespace pelora::ads
