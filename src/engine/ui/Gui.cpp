/*
 * Collects the boxes, labels and buttons asked for during a frame and tells each button call
 * whether it was clicked. pointerUp and clickLabel queue clicks stamped with the next frame
 * number, and a matching button call in that frame consumes one. The first element call of a frame
 * rotates the lists and drops stale clicks, so a click that no button takes expires instead of
 * firing later. All of this lives in one shared GuiState, which reset replaces whole.
 */
#include "engine/ui/Gui.h"

#include <algorithm>

#include "engine/ProcessValue.h"
#include "engine/Time.h"

namespace citydrive {
namespace {
struct Click {
    Vec2 press, release;
    long frame; // the frame whose onGui sees it
};
struct GuiState {
    long frame = -1;
    std::vector<GuiElement> elements;
    std::vector<GuiElement> lastFrame;
    std::vector<Click> clicks;
    std::vector<std::pair<std::string, long>> scripted;
    Vec2 pointer{-1, -1};
    Vec2 pressAt{-1, -1};
    bool down = false;
};
// A process value: every test (and engine reset) starts without the last run's elements.
GuiState& gui() {
    static ProcessValue<GuiState> s{GuiState{}};
    return s.ref();
}
const std::vector<GuiElement> kNone;

// The first element call of a frame starts that frame's list.
void touchFrame() {
    auto& g = gui();
    const long now = Time::frameCount();
    if (g.frame == now) return;
    g.lastFrame = std::move(g.elements);
    // The clear is needed after the move, since a moved-from vector is valid but its contents are
    // unspecified.
    g.elements.clear();
    g.frame = now;
    // A click stamped 8 lasts through frame 8 and goes at the first element call of a later frame.
    std::erase_if(g.clicks, [&](const Click& c) { return c.frame < now; });
    std::erase_if(g.scripted, [&](const auto& s) { return s.second < now; });
}

GuiElement& add(GuiElement::Kind kind, const Rect& rect, std::string_view text) {
    touchFrame();
    auto& g = gui();
    GuiElement e;
    e.kind = kind;
    e.rect = rect;
    e.text = std::string(text);
    e.hovered = rect.contains(g.pointer);
    // Pressed depends on where the press began, so dragging off a held button leaves it pressed
    // but no longer hovered.
    e.pressed = g.down && rect.contains(g.pressAt);
    g.elements.push_back(std::move(e));
    return g.elements.back();
}
} // namespace

bool Gui::button(const Rect& rect, std::string_view label) {
    add(GuiElement::Kind::Button, rect, label);
    auto& g = gui();
    const long now = Time::frameCount();
    // One press and release is one click, taken by the first button that holds both ends.
    for (auto it = g.clicks.begin(); it != g.clicks.end(); ++it)
        if (it->frame == now && rect.contains(it->press) && rect.contains(it->release)) {
            g.clicks.erase(it);
            return true;
        }
    for (auto it = g.scripted.begin(); it != g.scripted.end(); ++it)
        if (it->second == now && it->first == label) {
            g.scripted.erase(it);
            return true;
        }
    return false;
}

void Gui::label(const Rect& rect, std::string_view text) { add(GuiElement::Kind::Label, rect, text); }
void Gui::box(const Rect& rect, std::string_view text) { add(GuiElement::Kind::Box, rect, text); }

void Gui::pointerMoved(const Vec2& p) { gui().pointer = p; }

void Gui::pointerDown(const Vec2& p) {
    auto& g = gui();
    g.pointer = g.pressAt = p;
    g.down = true;
}

void Gui::pointerUp(const Vec2& p) {
    auto& g = gui();
    g.pointer = p;
    // A release with no press before it queues nothing. One released at frame count 7 is stamped
    // 8.
    if (g.down) g.clicks.push_back(Click{g.pressAt, p, Time::frameCount() + 1});
    g.down = false;
}

void Gui::clickLabel(std::string label) { gui().scripted.emplace_back(std::move(label), Time::frameCount() + 1); }

bool Gui::covers(const Vec2& p) {
    const auto& g = gui();
    const auto& list = g.frame == Time::frameCount() ? g.elements : g.lastFrame;
    return std::any_of(list.begin(), list.end(), [&](const GuiElement& e) {
        return e.kind != GuiElement::Kind::Label && e.rect.contains(p);
    });
}

const std::vector<GuiElement>& Gui::elements() {
    const auto& g = gui();
    // Until the frame's first element call, elements still holds an older frame's list, so the
    // empty one is returned.
    return g.frame == Time::frameCount() ? g.elements : kNone;
}

void Gui::reset() { gui() = GuiState{}; }

} // namespace citydrive
