#include "screens/ControlsScreenBuilder.h"

#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "screens/ControlsScreen.h"
#include "screens/ControlsScreenButtons.h"
#include "screens/ScreenKit.h"
#include "ui/UIButton.h"
#include "world/scenery/BobSettings.h"

namespace tuko {

using engine::Node;

ControlsScreen& BuildControlsScreen(ScreenKit& kit, Node& screensRoot)
{
    // Up by a few units and back within each loop.
    static const BobSettings bob{3.0f, 4.0f,
                                 engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}})};
    engine::Scene& scene = screensRoot.GetScene();
    Node& node = kit.ScreenNode(screensRoot, "Controls", 40);  // over every screen
    Node& safe = ScreenKit::SafeArea(node);
    // The bob moves this layer only, so the safe area stays put.
    Node& layer = scene.CreateNode("Bob", &safe);
    layer.Add<engine::RectTransform>().Stretch();

    const float c = layout::Margin + layout::CornerButton * 0.5f;
    UIButton& back = MakeRoundButton(layer, "Back", {0.0f, 1.0f}, {c, -c}, layout::CornerButton);
    AddCaption(IconOf(back), "\xE2\x86\x90", 46.0f, RoundButtonLook::Default().ink);  // ←
    UIButton& settings = MakeRoundButton(layer, "Settings", {1.0f, 1.0f}, {-c, -c}, layout::CornerButton);
    AddCaption(IconOf(settings), "\xE2\x9A\x99", 50.0f, RoundButtonLook::Default().ink);  // ⚙
    // Over the game Tuko's and Ruvo's windows hold the top corners: pause sits at the bottom,
    // in line with the hint and eye buttons and between them.
    UIButton& pause = MakeRoundButton(layer, "Pause", {0.5f, 0.0f}, {0.0f, layout::Margin + layout::PlayButton * 0.5f}, layout::CornerButton);
    for (float x : {-10.0f, 10.0f}) {
        AddShape(IconOf(pause), {x, 0.0f}, {12.0f, 36.0f}, 4.0f, RoundButtonLook::Default().ink);
    }

    return node.AddWith<ControlsScreen>([&](ControlsScreen& s) {
        s._backButton = &back;
        s._pauseButton = &pause;
        s._settingsButton = &settings;
        s.bobTarget = &layer;
        s.bobSettings = &bob;
        s.transitionables = {};
    });
}

}  // namespace tuko
