/*
 * Builds the busy popup and runs its spinner. Create lays out a shade, a shadow ring and a dot
 * ring, and keeps pointers to both rings; showing the screen blocks interaction through the
 * manager and starts one endless tween on each ring. Both last until the hide has finished, so
 * input stays blocked while the popup is still leaving.
 */
#include "screens/BusyScreen.h"

#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "engine/canvas/Graphic.h"
#include "screens/ScreenKit.h"
#include "ui/SpatialTransitionable.h"
#include "ui/UIScreenManager.h"

namespace tuko {

BusyScreen& BusyScreen::Create(ScreenKit& kit, engine::Node& root)
{
    engine::Node& node = kit.ScreenNode(root, "Busy", 30);
    auto& screen = node.Add<BusyScreen>();
    screen.isPopup = true;
    screen.playAppearSound = false;
    // A full-screen shade that also swallows presses aimed at what lies below.
    kit.Rounded(kit.Stretch(node, "Shade"), kit.style.shade, 0.0f);
    ScreenKit::SafeArea(node).SetAsLastSibling();  // over the shade
    engine::Node& holder = kit.Rect(ScreenKit::SafeArea(node), "Spinner", {0.5f, 0.5f}, {160, 160}, {0, 0});
    auto& grow = holder.Add<SpatialTransitionable>(&kit.style.pop);
    // Six dots on a ring, drawn twice: a soft shadow below, the spinner above.
    const auto ring = [&](const std::string& name, glm::vec2 offset, glm::vec4 color) -> engine::Node& {
        engine::Node& ringNode = kit.Rect(holder, name, {0.5f, 0.5f}, {160, 160}, offset);
        for (int i = 0; i < 6; ++i) {
            const float angle = static_cast<float>(i) * std::numbers::pi_v<float> / 3.0f;
            // Dot i sits i times 60° round a circle of radius 52. Size and opacity grow with i:
            // dot 0 is 22 wide at 0.4 of the colour's alpha, dot 5 is 37 wide at 0.9.
            const glm::vec2 at = 52.0f * glm::vec2(std::cos(angle), std::sin(angle));
            const float size = 22.0f + 3.0f * static_cast<float>(i);
            glm::vec4 c = color;
            c.a *= 0.4f + 0.1f * static_cast<float>(i);
            kit.Rounded(kit.Rect(ringNode, "Dot", {0.5f, 0.5f}, {size, size}, at), c, size * 0.5f).raycastTarget = false;
        }
        return ringNode;
    };
    screen._spinnerShadow = &ring("Shadow", {4, -5}, {0, 0, 0, 0.5f});
    screen._spinner = &ring("Dots", {0, 0}, kit.style.button);
    screen.transitionables = {&grow};
    return screen;
}

engine::TweenHandle BusyScreen::Spin(engine::Node& node)
{
    // A killed tween leaves the ring at whatever angle it had reached, so each run starts again
    // from no rotation.
    node.SetLocalRotation(glm::quat(1, 0, 0, 0));
    return engine::RotateLocal(node, glm::quat(glm::radians(glm::vec3(0.0f, 0.0f, -60.0f))), _spinnerSpeed)
        .SetEase(_spinnerEase)
        .SetLoops(-1, engine::LoopType::Restart);
}

void BusyScreen::OnShowStarted()
{
    if (UIScreenManager* manager = UIScreenManager::Instance()) {
        manager->BlockInteraction(*this, true);
    }
    // The tweens loop without end, so a second show without a finished hide between would
    // otherwise leave the earlier pair running beside the new one.
    _spinnerTween.Kill();
    _spinnerShadowTween.Kill();
    if (_spinner) {
        _spinnerTween = Spin(*_spinner);
    }
    if (_spinnerShadow) {
        _spinnerShadowTween = Spin(*_spinnerShadow);
    }
    UIScreen::OnShowStarted();
}

void BusyScreen::OnHideFinished()
{
    UIScreen::OnHideFinished();
    _spinnerTween.Kill();
    _spinnerShadowTween.Kill();
    if (UIScreenManager* manager = UIScreenManager::Instance()) {
        manager->BlockInteraction(*this, false);
    }
}

}  // namespace tuko
