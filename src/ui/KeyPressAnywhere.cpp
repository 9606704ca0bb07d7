#include "ui/KeyPressAnywhere.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "ui/KeyboardFocus.h"
#include "ui/UIScreen.h"
#include "ui/UIScreenManager.h"

namespace tuko {

void KeyPressAnywhere::OnCreate()
{
    KeyboardFocus& focus = GetScene().Service<KeyboardFocus>();
    // The focus passes Enter and Space on only when no target of the top screen can take them.
    _keys = focus.Shortcut.Subscribe([this, &focus](engine::Key key) {
        if (key != engine::Key::Enter && key != engine::Key::Space) {
            return;
        }
        const UIScreen* screen = KeyboardFocus::ScreenOf(GetNode());
        const UIScreenManager* manager = UIScreenManager::Instance();
        if (!GetNode().ActiveInHierarchy() || !screen || !focus.OnTop(screen) || (manager && manager->IsInteractionBlocked())) {
            return;
        }
        _press();
    });
}

}  // namespace tuko
