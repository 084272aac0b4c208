#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/EngineTypes.h"
#include "engine/ProcessValue.h"
#include "engine/TypeBuilder.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DebugButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace citydrive {
namespace {
// The screen in pixels, as the platform (or a screenshot) gives it; 1280 x 720 at start.
ProcessValue<Vec2>& screen() {
    static ProcessValue<Vec2> s{Vec2{1280, 720}};
    return s;
}
} // namespace

// With the default anchors, pivot and size in a 1280x720 parent, both anchors meet at (640, 360)
// and the result is (590, 310, 100, 100). With anchors 0 and 1 the element stretches, and a
// sizeDelta of -20 makes it 20 units smaller than the parent.
Rect RectTransform::rectIn(const Rect& p) const {
    const float x0 = p.x + p.width * anchorMin.x, x1 = p.x + p.width * anchorMax.x;
    const float y0 = p.y + p.height * anchorMin.y, y1 = p.y + p.height * anchorMax.y;
    const float w = (x1 - x0) + sizeDelta.x, h = (y1 - y0) + sizeDelta.y;
    // Pivot sits at the anchors' reference point (interpolated by the pivot) plus the offset.
    const float px = x0 + (x1 - x0) * pivot.x + anchoredPosition.x;
    const float py = y0 + (y1 - y0) * pivot.y + anchoredPosition.y;
    // The pivot is a fraction of the element's own size, so stepping back by that share gives the
    // bottom-left corner.
    return Rect{px - w * pivot.x, py - h * pivot.y, w, h};
}

// Recurses through parents that have a RectTransform, so each level is laid out in finished canvas
// units. A parent without one is skipped in favour of the nearest canvas's root, and with no
// canvas at all a fixed 1280x720 area is used.
Rect RectTransform::canvasRect() const {
    // The canvas's own rectangle is its root: the screen in canvas units, whatever the
    // screen's shape (not the reference resolution, which only fits 16:9 screens).
    if (auto* c = gameObject().getComponent<Canvas>()) return c->rootRect(screen());
    const Transform* parent = transform().parent();
    if (!parent) return rectIn(Rect{0, 0, 1280, 720});
    if (auto* prt = parent->gameObject().getComponent<RectTransform>()) return rectIn(prt->canvasRect());
    if (auto* c = parent->gameObject().getComponentInParent<Canvas>()) return rectIn(c->rootRect(screen()));
    return rectIn(Rect{0, 0, 1280, 720});
}

// Blends the width and height ratios as logarithms, so one doubled and the other halved cancel out
// at a match of 0.5. For a 2560x720 screen and a 1280x720 reference the logs are 1 and 0, and a
// match of 0.5 gives 2^0.5, about 1.41.
float Canvas::scaleFor(const Vec2& screen) const {
    // Zero or negative sizes have no usable logarithm, and rootRect divides by the result, so the
    // scale falls back to 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float lw = std::log2(screen.x / referenceResolution.x);
    const float lh = std::log2(screen.y / referenceResolution.y);
    return std::pow(2.0f, lw + (lh - lw) * math::clamp01(matchWidthOrHeight));
}

Rect Canvas::rootRect(const Vec2& screen) const {
    const float s = scaleFor(screen);
    return Rect{0, 0, screen.x / s, screen.y / s};
}

Vec2 Canvas::screenSize() { return screen(); }
void Canvas::setScreenSize(const Vec2& pixels) { screen() = pixels; }

// Drops the known tags and copies everything else, so "<color=#FF0000>Go</color> <3>" becomes "Go
// <3>".
std::string RichText::plainText() const {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const auto close = text.find('>', i);
            const std::string_view tag = std::string_view(text).substr(i + 1, close == std::string::npos ? 0 : close - i - 1);
            const std::string_view name = tag.substr(tag.front() == '/' ? 1 : 0);
            if (close != std::string::npos &&
                (name == "b" || name.starts_with("color") || name.starts_with("size") || name == "i")) {
                // The loop's own increment then steps past the '>'.
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Only this setter clamps; writing the public field directly does not.
void Image::setFillAmount(float v) { fillAmount = math::clamp01(v); }

// Sorting the two bounds first lets minValue exceed maxValue, which std::clamp does not allow. The
// fill is resized even when the value is unchanged, which start() relies on to show the initial
// value.
void Slider::setValue(float v) {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    const float nv = std::clamp(v, lo, hi);
    const bool changed = nv != value_;
    value_ = nv;
    if (auto* fill = fillRect.get()) {
        fill->anchorMin.x = 0;
        // A value of 25 between 0 and 100 puts the right anchor at a quarter of the parent's
        // width.
        fill->anchorMax.x = normalizedValue();
    }
    // Runs last, so listeners already see the new value and fill.
    if (changed) onValueChanged.invoke();
}

// An empty range gives 0 instead of dividing by zero. A reversed one still works: 4 between 10 and
// 0 gives 0.6.
float Slider::normalizedValue() const { return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue); }

// Returns whether the click was accepted; a refused one runs no actions.
bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.invoke();
    return true;
}

Color Button::currentColor() const {
    switch (state()) {
    case ButtonState::Highlighted: return highlightedColor;
    case ButtonState::Pressed: return pressedColor;
    case ButtonState::Disabled: return disabledColor;
    default: return normalColor;
    }
}

Canvas* UiLayout::canvasOf(const Component& c) { return c.gameObject().getComponentInParent<Canvas>(); }

float UiLayout::drawAngle(const RectTransform& rt) {
    const Quat& q = rt.transform().localRotation();
    if (q.w >= 0.9999999f || q.w <= -0.9999999f) return 0;
    return math::toEuler(q).z;
}

std::vector<Canvas*> UiLayout::canvases() {
    std::vector<Canvas*> out;
    // The first Canvas of each shown root object, when enabled.
    for (Canvas* c : World::findObjectsOfType<Canvas>()) {
        const GameObject& o = c->gameObject();
        if (c->enabled() && !o.transform().parent() && o.getComponent<Canvas>() == c) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

Rect UiLayout::screenRect(const RectTransform& rt, const Vec2& screen) {
    Canvas* canvas = canvasOf(rt);
    if (!canvas) return {};
    // canvasRect reads the shared screen size, so it is replaced for this one call and then put
    // back.
    const Vec2 saved = citydrive::screen();
    citydrive::screen() = screen;
    const Rect r = rt.canvasRect();
    citydrive::screen() = saved;
    const float s = canvas->scaleFor(screen);
    // At a scale of 2, a canvas rectangle of (590, 310, 100, 100) becomes (1180, 620, 200, 200)
    // pixels.
    return Rect{r.x * s, r.y * s, r.width * s, r.height * s};
}

Vec2 UiLayout::screenPoint(const RectTransform& rt, const Vec2& screen) {
    const Rect r = screenRect(rt, screen);
    return Vec2(r.x + r.width * rt.pivot.x, r.y + r.height * rt.pivot.y);
}

void UiLayout::placeAt(RectTransform& rt, const Vec2& pixel, const Vec2& screen) {
    const Canvas* canvas = canvasOf(rt);
    if (!canvas) return;
    // The pivot moves with the anchored position by the canvas's scale.
    const float s = canvas->scaleFor(screen);
    rt.anchoredPosition += (pixel - screenPoint(rt, screen)) / (s > 0 ? s : 1.0f);
}

float UiLayout::screenTurn(const RectTransform& rt) {
    const Vec3 x = rt.transform().rotation() * Vec3(1, 0, 0);
    if (std::abs(x.x) < 1e-9f && std::abs(x.y) < 1e-9f) return 0;
    return std::atan2(x.y, x.x) * math::kRad2Deg;
}

// The first blocking element under the point settles the answer, even when that answer is nullptr,
// so a press never falls through a panel or a disabled button's image to a button behind it.
Button* UiLayout::hitTest(const Vec2& point, const Vec2& screen) {
    auto list = canvases();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        // Elements later in the tree are drawn on top: test them first.
        std::vector<GameObject*> order;
        // Lists parents before their children. An inactive object ends its branch, hiding
        // everything below it too. The std::function gives the lambda a name to call itself by.
        std::function<void(GameObject&)> walk = [&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            order.push_back(&o);
            for (std::size_t i = 0; i < o.transform().childCount(); ++i) walk(o.transform().child(i)->gameObject());
        };
        walk((*it)->gameObject());
        for (auto o = order.rbegin(); o != order.rend(); ++o) {
            auto* rt = (*o)->getComponent<RectTransform>();
            if (!rt) continue;
            auto* button = (*o)->getComponent<Button>();
            auto* image = (*o)->getComponent<Image>();
            const bool blocks = (button && button->isActiveAndEnabled()) || (image && image->isActiveAndEnabled() && image->raycastTarget);
            if (!blocks || !screenRect(*rt, screen).contains(point)) continue;
            // An image inside a button, such as its icon, counts as a press on the enclosing
            // button.
            Button* b = button ? button : (*o)->getComponentInParent<Button>();
            return b && b->isActiveAndEnabled() && b->interactable ? b : nullptr;
        }
    }
    return nullptr;
}

void registerUiTypes() {
    TypeRegistry::add<RectTransform>();
    TypeRegistry::add<Canvas>();
    TypeRegistry::add<Text>();
    TypeRegistry::add<RichText>();
    TypeRegistry::add<Image>();
    TypeRegistry::add<Slider>();
    TypeRegistry::add<Button>();
    TypeRegistry::add<DebugButton>();
    TypeRegistry::add<RectMask>();
}

void DebugButton::describe(TypeBuilder<DebugButton>& t) {
    t.field("label", &DebugButton::label)
        .field("anchor", &DebugButton::anchor)
        .field("position", &DebugButton::position)
        .field("size", &DebugButton::size)
        .field("onClick", &DebugButton::onClick);
}

void Image::describe(TypeBuilder<Image>& t) {
    t.field("color", &Image::color)
        .field("sprite", &Image::sprite)
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount)
        .field("raycastTarget", &Image::raycastTarget)
        .field("cornerRadius", &Image::cornerRadius);
}

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.field("referenceResolution", &Canvas::referenceResolution)
        .field("sortOrder", &Canvas::sortOrder)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

// The "value" field writes value_ directly, without clamping or an event; start() then passes it
// through setValue.
void Slider::describe(TypeBuilder<Slider>& t) {
    t.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value_)
        .field("fillRect", &Slider::fillRect)
        .field("interactable", &Slider::interactable)
        .field("onValueChanged", &Slider::onValueChanged);
}

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

void Text::describe(TypeBuilder<Text>& t) {
    t.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment)
        .field("bold", &Text::bold);
}

void RichText::describe(TypeBuilder<RichText>& t) {
    t.field("text", &RichText::text)
        .field("fontSize", &RichText::fontSize)
        .field("color", &RichText::color)
        .field("alignment", &RichText::alignment);
}

void Button::describe(TypeBuilder<Button>& t) {
    t.field("onClick", &Button::onClick)
        .field("interactable", &Button::interactable)
        .field("normalColor", &Button::normalColor)
        .field("highlightedColor", &Button::highlightedColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor);
}

} // namespace citydrive
