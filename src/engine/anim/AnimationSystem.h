#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FrameLoop.h"
#include "engine/scene/Component.h"

namespace tuko::engine {

class Node;
class Scene;

// What the animation system drives: animators and clip players.
class AnimatedComponent : public Component {
public:
    // The frame's advance with both clocks; the component picks the one it runs on.
    virtual void AdvanceFrame(float scaledDeltaTime, float unscaledDeltaTime) = 0;
    // Nodes it animates may be gone: look them up again before the next pose.
    virtual void Rebind() = 0;

protected:
    AnimatedComponent() = default;
    AnimatedComponent(const AnimatedComponent& other) : Component(other) {}

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

// Per-scene service that advances every enabled animator and clip player once a frame, in
// the late-update phase (after sequences and tweens moved things), in order of enabling.
class AnimationSystem {
public:
    explicit AnimationSystem(Scene& scene);
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;
    ~AnimationSystem();

    void Update(float scaledDeltaTime, float unscaledDeltaTime);
    std::size_t ActiveCount() const { return _active.size(); }

private:
    friend class AnimatedComponent;

    void Add(std::vector<AnimatedComponent*>& list, AnimatedComponent& c);
    void Remove(std::vector<AnimatedComponent*>& list, AnimatedComponent& c);
    void OnNodeDestroying(Node& node);

    std::vector<AnimatedComponent*> _all;     // created and not destroyed
    std::vector<AnimatedComponent*> _active;  // enabled; null while removed during an update
    int _updating = 0;
    bool _dirty = false;
    Subscription _hook;
    Subscription _nodeDestroying;
};

}  // namespace tuko::engine
