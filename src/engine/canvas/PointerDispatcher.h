#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/canvas/PointerHandler.h"
#include "engine/platform/PointerEvent.h"

namespace tuko::engine {

class Scene;
class Graphic;

// A hit in the world, from a raycaster (the physics one through the world camera).
struct WorldHit {
    Node* node = nullptr;
    float distance = 0.0f;
};
using WorldRaycaster = std::function<std::optional<WorldHit>(const glm::vec2& screenPoint)>;

// Turns raw pointer samples into interface events. Hits: screen canvases (highest first,
// top-most element first), then world canvases with an event camera, then the nearest hit of
// the world raycasters. A press and release on the same handler without a drag is a click; a
// drag starts once the pointer has moved past the threshold from where it was pressed.
// Disabled, it drops every event and forgets pointers that were down.
class PointerDispatcher {
public:
    explicit PointerDispatcher(Scene& scene) : _scene(scene) {}

    void Process(const PointerEvent& event);

    void SetEnabled(bool enabled);
    bool Enabled() const { return _enabled; }
    float dragThreshold = 10.0f;  // pixels

    using RaycasterToken = std::uint32_t;
    RaycasterToken AddWorldRaycaster(WorldRaycaster raycaster);
    void RemoveWorldRaycaster(RaycasterToken token);

    // What a press at the point would hit, top-most first (canvas graphics, then the world).
    std::vector<Node*> RaycastAll(const glm::vec2& screenPoint);
    // True while the pointer is over a canvas element that takes hits.
    bool IsOverInterface(const glm::vec2& screenPoint);

private:
    struct Pointer {
        PointerData data;
        PointerHandler* downHandler = nullptr;
        PointerHandler* clickHandler = nullptr;
        PointerHandler* dragHandler = nullptr;
        std::uint64_t downNode = 0, clickNode = 0, dragNode = 0;  // node ids: handlers may die meanwhile
        bool moved = false;  // past the threshold: no click any more
    };

    Node* Hit(const glm::vec2& screenPoint);
    PointerHandler* FindHandler(Node* node, std::uint32_t kind) const;
    PointerHandler* Alive(PointerHandler* handler, std::uint64_t nodeId) const;

    Scene& _scene;
    bool _enabled = true;
    std::unordered_map<int, Pointer> _pointers;
    std::vector<std::pair<RaycasterToken, WorldRaycaster>> _raycasters;
    RaycasterToken _nextToken = 0;
    std::vector<Graphic*> _hits;
};

}  // namespace tuko::engine
