/*
 * Keeps two lists of components and advances the enabled ones each frame. Components enter and
 * leave the lists through their own lifecycle calls, which may happen in the middle of an update,
 * so removal and iteration are built to work together. A destroyed node makes the components above
 * it look up their nodes again.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace tuko::engine {

void AnimatedComponent::OnCreate() { GetScene().Service<AnimationSystem>().Add(GetScene().Service<AnimationSystem>()._all, *this); }

void AnimatedComponent::OnEnable() { GetScene().Service<AnimationSystem>().Add(GetScene().Service<AnimationSystem>()._active, *this); }

void AnimatedComponent::OnDisable()
{
    // FindService may give null, and then there is no list left to leave.
    if (auto* system = GetScene().FindService<AnimationSystem>()) {
        system->Remove(system->_active, *this);
    }
}

void AnimatedComponent::OnDestroy()
{
    if (auto* system = GetScene().FindService<AnimationSystem>()) {
        system->Remove(system->_all, *this);
    }
}

AnimationSystem::AnimationSystem(Scene& scene)
{
    FrameLoop& loop = scene.Loop();
    // The hook's dt is passed on as scaled time and the unscaled time is read from the clock at
    // each call, as it changes per frame.
    _hook = loop.AddHook(FramePhase::LateUpdate, [this, &loop](float dt) { Update(dt, loop.GetClock().UnscaledDeltaTime()); });
    _nodeDestroying = scene.NodeDestroying.Subscribe([this](Node& node) { OnNodeDestroying(node); });
}

AnimationSystem::~AnimationSystem() = default;

void AnimationSystem::Add(std::vector<AnimatedComponent*>& list, AnimatedComponent& c)
{
    if (std::find(list.begin(), list.end(), &c) == list.end()) {
        list.push_back(&c);
    }
}

void AnimationSystem::Remove(std::vector<AnimatedComponent*>& list, AnimatedComponent& c)
{
    const auto it = std::find(list.begin(), list.end(), &c);
    if (it == list.end()) {
        return;
    }
    // Erasing here would shift the entries under the running loop: with A, B, C and B removed at
    // index 1, C would slide to 1 and miss its turn. Only _active is walked by Update, so _all is
    // erased from at once.
    if (_updating > 0 && &list == &_active) {
        *it = nullptr;  // compacted once the update is done
        _dirty = true;
    } else {
        list.erase(it);
    }
}

void AnimationSystem::Update(float scaledDeltaTime, float unscaledDeltaTime)
{
    // A counter rather than a flag, so a nested Update leaves the null entries to the outermost
    // one.
    ++_updating;
    // Components enabled by an event during this update start next frame.
    const std::size_t count = _active.size();
    // Goes by index because a component enabled meanwhile can make the vector reallocate, which
    // would leave iterators dangling.
    for (std::size_t i = 0; i < count; ++i) {
        if (AnimatedComponent* c = _active[i]) {
            c->AdvanceFrame(scaledDeltaTime, unscaledDeltaTime);
        }
    }
    --_updating;
    if (_dirty && _updating == 0) {
        std::erase(_active, nullptr);
        _dirty = false;
    }
}

void AnimationSystem::OnNodeDestroying(Node& node)
{
    // Walks _all so that disabled components rebind too. A component on the dying node itself is
    // passed over, since only nodes below its own count.
    for (AnimatedComponent* c : _all) {
        if (&c->GetNode() != &node && node.IsDescendantOf(c->GetNode())) {
            c->Rebind();
        }
    }
}

}  // namespace tuko::engine
