#pragma once

// A heavy, steady tween load shared by the allocation test and the tween benchmark: 500
// endless tweens of every kind on 250 nodes, and 250 looping sequences (two tweens, a callback
// and an interval each).

#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"

namespace tuko::engine::workloads {

struct TweenWorkload {
    float value = 0.0f;  // what the getter/setter tweens drive
    int callbacks = 0;   // sequence callbacks run so far

    void Start(Scene& scene)
    {
        Tweens& tweens = scene.Service<Tweens>();
        tweens.SetCapacity(1000, 250);  // 500 on their own and two in each sequence
        std::vector<Node*> nodes;
        for (int i = 0; i < 250; ++i) {
            nodes.push_back(&scene.CreateNode("n"));
        }
        const AnimationCurve bump{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}};
        for (int i = 0; i < 500; ++i) {
            Node& n = *nodes[i % nodes.size()];
            switch (i % 4) {
            case 0: MoveLocal(n, {1, 2, 3}, 0.3f).SetLoops(-1, LoopType::Yoyo); break;
            case 1: BlendableMoveLocalBy(n, {0, 0.1f, 0}, 0.5f).SetEase(bump).SetLoops(-1); break;
            case 2: TurnLocal(n, {0, 360, 0}, 0.7f).SetLoops(-1); break;
            default: tweens.To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 0.2f).SetLoops(-1); break;
            }
        }
        for (int i = 0; i < 250; ++i) {
            Node& n = *nodes[i];
            NewSequence(n)
                .Append(ScaleLocal(n, 1.2f, 0.1f))
                .AppendCallback([this] { ++callbacks; })
                .AppendInterval(0.05f)
                .Append(RotateLocalEuler(n, {0, 90, 0}, 0.1f))
                .SetLoops(-1);
        }
    }
};

}  // namespace tuko::engine::workloads
