#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationClip.h"

namespace tuko::engine {

class Node;

// A clip resolved against one animated node: the nodes and targets its curves drive, found
// once by path. Shared by the animator's states and the clip player.
class ClipBinding {
public:
    void Bind(Node& root, const AnimationClip& clip);
    bool Bound() const { return _clip != nullptr; }
    const AnimationClip* Clip() const { return _clip; }

    // Writes the pose at `time` (seconds into the clip). Weight 1 sets it; less blends from
    // what the nodes hold now (a cross-fade between two states).
    void Sample(float time, float weight);

private:
    struct BoundTransform {
        Node* node = nullptr;
        std::array<const AnimationCurve*, 9> curves{};
        glm::vec3 restEuler{0.0f};  // for rotation axes the clip leaves alone
        bool position = false, rotation = false, scale = false;
    };
    struct BoundFloat {
        AnimatedFloatTarget* target = nullptr;
        const AnimationClip::FloatCurve* curve = nullptr;
        float last = 0.0f;
    };

    const AnimationClip* _clip = nullptr;
    std::vector<BoundTransform> _transforms;
    std::vector<BoundFloat> _floats;
};

// Calls every event of the clip whose time lies in the played stretch [from, to] of clip time
// (from excluded unless includeFrom), on every receiver on `node`.
void FireClipEvents(const AnimationClip& clip, float from, float to, bool includeFrom, Node& node);

// Fires the events of a state that advanced from `from` to `to` seconds of unwrapped play
// time: every loop pass through an event's time fires it once.
void FireEventsForAdvance(const AnimationClip& clip, bool loop, double from, double to, bool freshStart, Node& node);

}  // namespace tuko::engine
