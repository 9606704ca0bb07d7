/*
 * Builds a popup with a message and an OK button, and hides it through the manager when OK is
 * pressed. The panel, the label and the button are all listed as transitionables, so they appear
 * and leave with the screen.
 */
#include "screens/DialogScreen.h"

#include "screens/ScreenKit.h"
#include "services/LanguageManager.h"
#include "ui/SpatialTransitionable.h"
#include "ui/TransitionableLabel.h"
#include "ui/UIButton.h"
#include "ui/UIScreenManager.h"

namespace tuko {

DialogScreen& DialogScreen::Create(ScreenKit& kit, engine::Node& root)
{
    engine::Node& node = kit.ScreenNode(root, "Dialog", 22);
    auto& screen = node.Add<DialogScreen>();
    screen.isPopup = true;
    auto& panel = kit.Panel(ScreenKit::SafeArea(node), {440, 300}, {0, 0}, 0);
    screen._messageLabel = &kit.Label(panel.GetNode(), "Message", 30, {0, 60}, {400, 120}, 1);
    screen._okButton = &kit.Button(panel.GetNode(), "OK", {0, -80}, {220, 88}, 2, kit.style.button);
    screen.transitionables = {&panel, screen._messageLabel, screen._okButton};
    // The handler refers to the screen itself, which holds as long as the button lives no longer
    // than the screen whose node it sits under.
    screen._okButton->Pressed.SubscribeUnscoped([&screen] { screen.OnOkButtonPressed(); });
    return screen;
}

void DialogScreen::UpdateTexts()
{
    const LanguageManager* language = LanguageManager::Instance();
    // Without a language manager the texts stay as they are.
    if (!language) {
        return;
    }
    if (_okButton) {
        ScreenKit::Caption(*_okButton).SetText(language->GetText(LanguageTextId::OK));
    }
    if (_messageLabel) {
        _messageLabel->SetText(language->GetText(LanguageTextId::Back));
    }
}

void DialogScreen::OnOkButtonPressed()
{
    if (UIScreenManager* manager = UIScreenManager::Instance()) {
        manager->Hide(UIScreenId::Dialog);
    }
}

}  // namespace tuko
