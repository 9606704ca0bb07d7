/*
 * Keeps one current target among the registered ones and moves it by keys. Navigation reads the
 * list through Reachable, which asks the targets and the screen stack afresh each time, so nothing
 * goes stale when screens change. HandleKey settles the focus with Refresh before it activates,
 * steps or moves, and SetCurrent is where targets hear of a change. Targets are held unowned in
 * three places, so each must unregister before it is destroyed.
 */
#include "ui/KeyboardFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "ui/FocusRing.h"
#include "ui/UIScreen.h"
#include "ui/UIScreenManager.h"

namespace tuko {
namespace {

using engine::Key;

// Draws over every screen and popup.
constexpr int kRingSortingOrder = 10000;
// Centres this close in height read as one row.
constexpr float kRowHeight = 24.0f;

bool IsArrow(Key key) { return key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down; }

// Screen y grows upwards, so Up is positive. The default serves Down, as HandleKey lets only
// arrows reach Move.
glm::vec2 DirectionOf(Key arrow)
{
    switch (arrow) {
    case Key::Left: return {-1.0f, 0.0f};
    case Key::Right: return {1.0f, 0.0f};
    case Key::Up: return {0.0f, 1.0f};
    default: return {0.0f, -1.0f};
    }
}

}  // namespace

void KeyboardFocus::Attach(engine::IPlatform& platform, engine::Node& parent)
{
    // Holds the platform by reference, so the platform must outlive this subscription, which
    // Detach ends.
    _keys = platform.KeyDown.Subscribe([this, &platform](Key key) { HandleKey(key, platform.ShiftHeld()); });
    // A pointer press means the player has put the keys down: the ring waits for the next key.
    _pointers = platform.Pointer.Subscribe([this](const engine::PointerEvent& e) {
        if (e.action == engine::PointerAction::Press) {
            _visible = false;
        }
    });
    engine::Node& ringCanvas = _scene.CreateNode("Focus Ring", &parent);
    ringCanvas.SetLayer(static_cast<int>(engine::LayerId::UI));
    auto& canvas = ringCanvas.Add<engine::Canvas>();
    canvas.mode = engine::CanvasMode::ScreenOverlay;
    canvas.sortingOrder = kRingSortingOrder;
    engine::Node& ring = _scene.CreateNode("Ring", &ringCanvas);
    ring.Add<engine::RectTransform>().Stretch();
    // The ring stretches over a canvas above all the screens; as a raycast target it would take
    // pointer presses from the buttons below.
    ring.Add<FocusRing>().raycastTarget = false;
}

void KeyboardFocus::Detach()
{
    _keys.Reset();
    _pointers.Reset();
}

void KeyboardFocus::Register(FocusTarget& target)
{
    if (std::find(_targets.begin(), _targets.end(), &target) == _targets.end()) {
        _targets.push_back(&target);
    }
}

void KeyboardFocus::Unregister(FocusTarget& target)
{
    std::erase(_targets, &target);
    // Without this, a later target allocated at the same address would match the stale entry in
    // Refresh.
    std::erase_if(_remembered, [&target](const auto& entry) { return entry.second == &target; });
    if (_current == &target) {
        _current = nullptr;
    }
}

UIScreen* KeyboardFocus::ScreenOf(const engine::Node& from)
{
    for (const engine::Node* node = &from; node; node = node->Parent()) {
        if (auto* screen = node->Get<UIScreen>()) {
            return screen;
        }
    }
    return nullptr;
}

bool KeyboardFocus::OnTop(const UIScreen* screen) const
{
    const UIScreenManager* manager = UIScreenManager::Instance();
    if (!manager) {
        return true;
    }
    const std::vector<UIScreen*>& active = manager->ActiveScreens();
    if (active.empty()) {
        return false;
    }
    // A popup that is up (or coming) covers every screen, whatever started showing after it.
    const UIScreen* popup = nullptr;
    // Relies on the order of TransitionState: a popup from HideStart on no longer counts, so the
    // screens below regain the keys while it leaves.
    for (auto it = active.rbegin(); it != active.rend() && !popup; ++it) {
        popup = (*it)->IsPopup() && (*it)->State() < TransitionState::HideStart ? *it : nullptr;
    }
    // A target that stands on no screen is blocked only by a popup.
    if (!screen) {
        return !popup;
    }
    if (screen->State() != TransitionState::ShowFinish) {
        return false;
    }
    if (popup) {
        return screen == popup;
    }
    // The persistent controls sit on every screen that is not a popup.
    return screen == active.back() || screen->layer == UIScreenLayer::Persistent || screen->Id() == UIScreenId::Controls;
}

std::vector<FocusTarget*> KeyboardFocus::Reachable() const
{
    struct Placed {
        FocusTarget* target;
        glm::vec2 centre;
    };
    std::vector<Placed> placed;
    for (FocusTarget* target : _targets) {
        if (!target->CanTakeFocus() || !OnTop(ScreenOf(*target))) {
            continue;
        }
        if (const std::optional<ScreenRect> rect = target->FocusRect()) {
            placed.push_back({target, rect->Centre()});
        }
    }
    // Reading order: rows from the top, each from the left.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        // Whole row numbers keep the ordering consistent, which a plain "closer than 24" test
        // would not. Centres at y 700 and 690 both give row -29 and sort by x, while 740 gives -31
        // and comes first.
        const float rowA = std::round(-a.centre.y / kRowHeight);
        const float rowB = std::round(-b.centre.y / kRowHeight);
        return rowA != rowB ? rowA < rowB : a.centre.x < b.centre.x;
    });
    std::vector<FocusTarget*> out;
    out.reserve(placed.size());
    for (const Placed& p : placed) {
        out.push_back(p.target);
    }
    return out;
}

bool KeyboardFocus::IsReachable(const FocusTarget* target) const
{
    return target && target->CanTakeFocus() && OnTop(ScreenOf(*target)) && target->FocusRect().has_value();
}

FocusTarget* KeyboardFocus::Current() const { return IsReachable(_current) ? _current : nullptr; }

void KeyboardFocus::SetCurrent(FocusTarget* target)
{
    if (target == _current) {
        return;
    }
    FocusTarget* previous = _current;
    // Stored before either callback runs, so a handler that looks at the focus already finds the
    // new one.
    _current = target;
    if (previous) {
        previous->OnFocusChanged(false);
    }
    if (target) {
        target->OnFocusChanged(true);
    }
}

void KeyboardFocus::Focus(FocusTarget& target) { SetCurrent(&target); }

void KeyboardFocus::Refresh()
{
    if (_current && !IsReachable(_current)) {
        // Filed under the lost target's own screen, so the search below can hand it back when that
        // screen is on top again.
        if (const UIScreen* screen = ScreenOf(*_current)) {
            _remembered[screen] = _current;
        }
        SetCurrent(nullptr);
    }
    if (_current) {
        return;
    }
    const std::vector<FocusTarget*> reachable = Reachable();
    if (reachable.empty()) {
        return;
    }
    // A screen coming back to the top gets the target it had; a new one starts at its first.
    for (auto it = reachable.rbegin(); it != reachable.rend(); ++it) {
        const auto remembered = _remembered.find(ScreenOf(**it));
        if (remembered != _remembered.end() && remembered->second == *it) {
            SetCurrent(*it);
            return;
        }
    }
    // A remembered target returns even while the ring is hidden, but a fresh default waits until a
    // key has made the focus visible.
    if (_visible) {
        SetCurrent(FirstOnScreen(reachable));
    }
}

FocusTarget* KeyboardFocus::FirstOnScreen(const std::vector<FocusTarget*>& reachable) const
{
    // The screen's own first target before the persistent controls' corner buttons.
    const UIScreenManager* manager = UIScreenManager::Instance();
    const UIScreen* newest = manager && !manager->ActiveScreens().empty() ? manager->ActiveScreens().back() : nullptr;
    for (FocusTarget* target : reachable) {
        if (ScreenOf(*target) == newest) {
            return target;
        }
    }
    // Both callers have ruled out an empty list, which front() requires.
    return reachable.front();
}

bool KeyboardFocus::Step(int direction)
{
    const std::vector<FocusTarget*> reachable = Reachable();
    if (reachable.empty()) {
        return false;
    }
    const auto at = std::find(reachable.begin(), reachable.end(), _current);
    if (at == reachable.end()) {
        // With no reachable current target, Tab enters at the first and Shift+Tab at the last.
        SetCurrent(direction > 0 ? reachable.front() : reachable.back());
        return true;
    }
    const auto count = static_cast<std::ptrdiff_t>(reachable.size());
    // Adding count keeps the remainder from going negative: from index 0 of 4, a step of -1 gives
    // (0 - 1 + 4) % 4 = 3, the last target.
    const std::ptrdiff_t next = ((at - reachable.begin()) + direction + count) % count;
    SetCurrent(reachable[static_cast<std::size_t>(next)]);
    return true;
}

bool KeyboardFocus::Move(Key arrow)
{
    const std::vector<FocusTarget*> reachable = Reachable();
    if (reachable.empty()) {
        return false;
    }
    const std::optional<ScreenRect> from = _current ? _current->FocusRect() : std::nullopt;
    if (!from) {
        SetCurrent(FirstOnScreen(reachable));
        return true;
    }
    // The nearest target ahead, a sideways step counting double so the focus keeps its line.
    const glm::vec2 direction = DirectionOf(arrow);
    FocusTarget* best = nullptr;
    float bestScore = 0.0f;
    for (FocusTarget* target : reachable) {
        if (target == _current) {
            continue;
        }
        // The rectangle needs no check here, since Reachable leaves out targets without one.
        const glm::vec2 offset = target->FocusRect()->Centre() - from->Centre();
        const float along = glm::dot(offset, direction);
        // Demands more than a pixel of progress, so targets level with the current one or behind
        // it are skipped.
        if (along <= 1.0f) {
            continue;
        }
        // The cross product gives the distance off the arrow's line. Going right, a target 100
        // ahead and level scores 100, while one 60 ahead and 30 up scores 60 + 2 * 30 = 120 and
        // loses.
        const float aside = std::abs(offset.x * direction.y - offset.y * direction.x);
        const float score = along + 2.0f * aside;
        if (!best || score < bestScore) {
            best = target;
            bestScore = score;
        }
    }
    if (best) {
        SetCurrent(best);
    }
    // With nothing ahead the focus stays put, yet the key still counts as used.
    return true;
}

bool KeyboardFocus::HandleKey(Key key, bool shift)
{
    Refresh();
    const bool navigates = IsArrow(key) || key == Key::Tab || key == Key::Enter || key == Key::Space;
    // With no reachable target even Enter and Space go out through Shortcut, which is how
    // KeyPressAnywhere gets to hear them.
    if (!navigates || Reachable().empty()) {
        Shortcut.Raise(key);
        return false;
    }
    if (!_visible) {
        // The first key after the pointer only shows where the focus is.
        _visible = true;
        // The Refresh above ran while the ring was hidden and so picked no default; this one can.
        if (!_current) {
            Refresh();
        }
        return true;
    }
    if (key == Key::Enter || key == Key::Space) {
        // Pointers are off while screens move or something holds a block; so are the keys.
        if (const UIScreenManager* manager = UIScreenManager::Instance(); manager && manager->IsInteractionBlocked()) {
            return true;
        }
        if (FocusTarget* target = Current()) {
            target->Activate();
        } else {
            // With nothing focused, the key only selects the first target and activates nothing.
            Step(1);
        }
        return true;
    }
    if (key == Key::Tab) {
        return Step(shift ? -1 : 1);
    }
    // The focused target gets the arrow first, so the board can move its cursor between cells
    // before the focus leaves it.
    if (FocusTarget* target = Current(); target && target->TakeArrow(key)) {
        return true;
    }
    return Move(key);
}

}  // namespace tuko
