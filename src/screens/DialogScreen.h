#pragma once

#include "ui/UIScreen.h"

namespace tuko {
namespace engine {
class Node;
}
class ScreenKit;
class TransitionableLabel;
class UIButton;

// A one-button message; OK closes it, back does not.
class DialogScreen : public UIScreen {
public:
    static DialogScreen& Create(ScreenKit& kit, engine::Node& root);

    UIScreenId Id() const override { return UIScreenId::Dialog; }
    bool TryGoBack() override { return false; }
    void UpdateTexts() override;

    void OnOkButtonPressed();

    TransitionableLabel* _messageLabel = nullptr;
    UIButton* _okButton = nullptr;
};

}  // namespace tuko
