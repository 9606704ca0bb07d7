#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/platform/IPlatform.h"
#include "ui/FocusTarget.h"

namespace tuko {

namespace engine {
class Node;
class Scene;
}  // namespace engine

class UIScreen;

// The keyboard's place among the buttons (a scene service). Arrows move it to the nearest
// target in that direction, Tab and Shift+Tab step through the targets in reading order, Enter
// and Space activate the focused one. Only the top screen's targets take it: a popup takes the
// focus from the screens under it, and each screen gets back the target it last had. The
// focus shows once the keyboard is used and hides again at the next pointer press. Keys it
// has no use for go out through Shortcut.
class KeyboardFocus {
public:
    explicit KeyboardFocus(engine::Scene& scene) : _scene(scene) {}
    KeyboardFocus(const KeyboardFocus&) = delete;
    KeyboardFocus& operator=(const KeyboardFocus&) = delete;

    // Takes the platform's keys and pointer presses, and puts the focus ring under parent.
    void Attach(engine::IPlatform& platform, engine::Node& parent);
    void Detach();

    void Register(FocusTarget& target);
    void Unregister(FocusTarget& target);

    // One key press; true when the focus used it. shift turns Tab around.
    bool HandleKey(engine::Key key, bool shift = false);

    // The focused target while it can take the focus (none otherwise).
    FocusTarget* Current() const;
    // Whether the ring is up (the keyboard was used since the last pointer press).
    bool Visible() const { return _visible; }
    void SetVisible(bool visible) { _visible = visible; }
    // Moves the focus to this target (it must be reachable); for screens that pick a default.
    void Focus(FocusTarget& target);
    // Settles the focus after the screens changed: a target gone or covered gives way to the
    // top screen's own. The ring calls it every frame.
    void Refresh();

    // Targets that may take the focus now, in reading order.
    std::vector<FocusTarget*> Reachable() const;
    // The screen a node stands on (its nearest screen above), and whether the keys reach it now.
    static UIScreen* ScreenOf(const engine::Node& node);
    bool OnTop(const UIScreen* screen) const;

    engine::Event<engine::Key> Shortcut;

private:
    UIScreen* ScreenOf(const FocusTarget& target) const { return ScreenOf(target.FocusNode()); }
    bool IsReachable(const FocusTarget* target) const;
    FocusTarget* FirstOnScreen(const std::vector<FocusTarget*>& reachable) const;
    void SetCurrent(FocusTarget* target);
    bool Step(int direction);
    bool Move(engine::Key arrow);

    engine::Scene& _scene;
    std::vector<FocusTarget*> _targets;
    FocusTarget* _current = nullptr;
    // The target each screen had when it last lost the focus.
    std::map<const UIScreen*, FocusTarget*> _remembered;
    bool _visible = false;
    engine::Subscription _keys;
    engine::Subscription _pointers;
};

}  // namespace tuko
