// Animation: a scene's worth of animators advancing one frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/scene/Scene.h"

namespace {

using namespace tuko::engine;

// Times one animation update for 20 characters that share a single controller and its two clips.
// The clips, the controller's states and transitions, and 20 roots with 30 named children apiece
// are built before the timed loop. The loop then calls the animation system directly, so the rest
// of a frame step stays out of the measurement, while the trigger calls are part of it.
void BM_AnimatorFrame_20x30Nodes(benchmark::State& state)
{
    FrameLoop loop(0);
    Scene scene(loop);
    // Two looping clips over 30 parts each: a bob and a sway, every part moving, turning and
    // breathing, with a cross-fade between them on a trigger and back on exit time.
    AnimationClip bob("Bob");
    AnimationClip sway("Sway");
    bob.loop = sway.loop = true;
    for (int part = 0; part < 30; ++part) {
        // The same text names the child nodes created further down; change one without the other
        // and the clip paths no longer match the parts.
        const std::string path = "Part " + std::to_string(part);
        const float phase = static_cast<float>(part) * 0.03f;
        bob.Add(path, TransformProperty::PositionY, AnimationCurve({{0, 0, 0, 0}, {0.5f + phase, 0.2f, 0, 0}, {1.2f, 0, 0, 0}}))
            .Add(path, TransformProperty::RotationY, AnimationCurve::Linear(0, 0, 1.2f, 360))
            .Add(path, TransformProperty::ScaleY, AnimationCurve::EaseInOut(0, 1, 1.2f, 1.1f));
        // Sway writes X position, Z rotation and X scale where Bob uses Y for all three, so the
        // clips share no animated property.
        sway.Add(path, TransformProperty::PositionX, AnimationCurve::EaseInOut(0, -0.1f, 0.8f, 0.1f))
            .Add(path, TransformProperty::RotationZ, AnimationCurve({{0, -10, 0, 0}, {0.4f, 10, 0, 0}, {0.8f, -10, 0, 0}}))
            .Add(path, TransformProperty::ScaleX, AnimationCurve::Linear(0, 1, 0.8f, 1.05f));
    }
    AnimatorController controller;
    controller.AddParameter("Sway", AnimatorParameterType::Trigger);
    controller.AddState("Bob", &bob);
    controller.AddState("Sway", &sway);
    controller.AddTransition("Bob", "Sway").When("Sway").Blend(0.2f);
    controller.AddTransition("Sway", "Bob").ExitTime(2.0f).Blend(0.2f);

    std::vector<Animator*> animators;
    for (int a = 0; a < 20; ++a) {
        Node& root = scene.CreateNode("Character " + std::to_string(a));
        for (int part = 0; part < 30; ++part) {
            scene.CreateNode("Part " + std::to_string(part), &root);
        }
        animators.push_back(&root.Add<Animator>(&controller));
    }
    AnimationSystem& system = scene.Service<AnimationSystem>();
    int frame = 0;
    for (auto _ : state) {
        // The counter is raised first, so the trigger comes on frames 90, 180 and so on, 1.5
        // seconds of animation time apart.
        if (++frame % 90 == 0) {
            for (Animator* a : animators) {
                a->SetTrigger("Sway");
            }
        }
        system.Update(1.0f / 60.0f, 1.0f / 60.0f);
    }
}
BENCHMARK(BM_AnimatorFrame_20x30Nodes)->Unit(benchmark::kMicrosecond);

}  // namespace
