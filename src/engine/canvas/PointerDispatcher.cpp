/*
 * Follows each pointer from press to release and sends the matching events to handlers found above
 * the node it hit. A press picks the down, click and drag handlers once and stores them under the
 * pointer's id; later moves and releases use those, not whatever lies under the pointer by then.
 * Handlers may be destroyed in between, so each stored one passes through Alive before it is
 * called again. Hit testing asks the canvases in sorted order before the world raycasters, and
 * relies on canvas layouts being current.
 */
#include "engine/canvas/PointerDispatcher.h"

#include <algorithm>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace tuko::engine {

namespace {
std::vector<Canvas*> SortedCanvases(Scene& scene)
{
    // Sorts a copy, leaving the registry in its own order. Canvases of equal depth keep that
    // order.
    std::vector<Canvas*> canvases = scene.Service<CanvasRegistry>().canvases;
    // Screen canvases first, the one drawn last first; then world canvases.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        if (a->IsScreenOverlay() != b->IsScreenOverlay()) {
            return a->IsScreenOverlay();
        }
        return a->OverlayDepth() > b->OverlayDepth();
    });
    return canvases;
}
}  // namespace

// Disabling in the middle of a press sends no up or end-drag event; the later release finds no
// pointer and is ignored.
void PointerDispatcher::SetEnabled(bool enabled)
{
    _enabled = enabled;
    if (!enabled) {
        _pointers.clear();
    }
}

PointerDispatcher::RaycasterToken PointerDispatcher::AddWorldRaycaster(WorldRaycaster raycaster)
{
    // The counter is raised before use, so the first token is 1 and 0 is never handed out first.
    _raycasters.emplace_back(++_nextToken, std::move(raycaster));
    return _nextToken;
}

void PointerDispatcher::RemoveWorldRaycaster(RaycasterToken token)
{
    std::erase_if(_raycasters, [token](const auto& r) { return r.first == token; });
}

// Gathers hits from each canvas instead of stopping at the first. It updates layouts itself, so it
// can be called at any time.
std::vector<Node*> PointerDispatcher::RaycastAll(const glm::vec2& screenPoint)
{
    std::vector<Node*> out;
    for (Canvas* canvas : SortedCanvases(_scene)) {
        _hits.clear();
        canvas->UpdateLayout();
        canvas->Raycast(screenPoint, _hits);
        for (Graphic* g : _hits) {
            out.push_back(&g->GetNode());
        }
    }
    std::vector<WorldHit> world;
    for (const auto& [token, raycaster] : _raycasters) {
        if (auto hit = raycaster(screenPoint); hit && hit->node) {
            world.push_back(*hit);
        }
    }
    // The nearest world hit comes first; equal distances keep the order in which the raycasters
    // were added.
    std::stable_sort(world.begin(), world.end(), [](const WorldHit& a, const WorldHit& b) { return a.distance < b.distance; });
    for (const WorldHit& hit : world) {
        out.push_back(hit.node);
    }
    return out;
}

// Tests against the last computed layout, without updating it. World raycasters are not asked.
bool PointerDispatcher::IsOverInterface(const glm::vec2& screenPoint)
{
    for (Canvas* canvas : SortedCanvases(_scene)) {
        _hits.clear();
        canvas->Raycast(screenPoint, _hits);
        if (!_hits.empty()) {
            return true;
        }
    }
    return false;
}

// A canvas hit wins over any world hit, whatever the distance. Layouts are not updated here, so
// Process does that before a press.
Node* PointerDispatcher::Hit(const glm::vec2& screenPoint)
{
    for (Canvas* canvas : SortedCanvases(_scene)) {
        _hits.clear();
        canvas->Raycast(screenPoint, _hits);
        if (!_hits.empty()) {
            return &_hits.front()->GetNode();
        }
    }
    std::optional<WorldHit> best;
    for (const auto& [token, raycaster] : _raycasters) {
        // The strict comparison lets the raycaster added first win a tie.
        if (auto hit = raycaster(screenPoint); hit && hit->node && (!best || hit->distance < best->distance)) {
            best = hit;
        }
    }
    return best ? best->node : nullptr;
}

// Climbs from the node to the root and returns the first active handler that takes the given kind.
// A disabled handler is passed over and the search goes on, so its parent can still receive the
// event. A null node gives null.
PointerHandler* PointerDispatcher::FindHandler(Node* node, std::uint32_t kind) const
{
    for (; node; node = node->Parent()) {
        for (std::size_t i = 0; i < node->ComponentCount(); ++i) {
            auto* handler = dynamic_cast<PointerHandler*>(&node->ComponentAt(i));
            if (handler && handler->IsActiveAndEnabled() && (handler->Handles() & kind)) {
                return handler;
            }
        }
    }
    return nullptr;
}

// The stored pointer may dangle, so it is not dereferenced until it has been matched by address
// against the components of the node with the remembered id. A handler that is gone, disabled or
// on a dying node gives null.
PointerHandler* PointerDispatcher::Alive(PointerHandler* handler, std::uint64_t nodeId) const
{
    if (!handler) {
        return nullptr;
    }
    Node* node = _scene.FindById(nodeId);
    if (!node || node->IsDestroying()) {
        return nullptr;
    }
    for (std::size_t i = 0; i < node->ComponentCount(); ++i) {
        if (&node->ComponentAt(i) == handler) {
            return handler->IsActiveAndEnabled() ? handler : nullptr;
        }
    }
    return nullptr;
}

void PointerDispatcher::Process(const PointerEvent& event)
{
    if (!_enabled) {
        return;
    }
    switch (event.action) {
    case PointerAction::Press: {
        Pointer p;
        p.data.pointerId = event.pointerId;
        p.data.position = event.position;
        p.data.pressPosition = event.position;
        // Rectangles may have changed since the last frame was drawn; without this the press would
        // be tested against old positions.
        for (Canvas* canvas : _scene.Service<CanvasRegistry>().canvases) {
            canvas->UpdateLayout();
        }
        Node* hit = Hit(event.position);
        // The three searches are separate, so one press can reach different nodes: a button for
        // the click and the scroll view around it for the drag.
        p.data.pressed = hit;
        p.downHandler = FindHandler(hit, PointerDown);
        p.clickHandler = FindHandler(hit, PointerClick);
        p.dragHandler = FindHandler(hit, PointerDrag);
        p.downNode = p.downHandler ? p.downHandler->GetNode().Id() : 0;
        p.clickNode = p.clickHandler ? p.clickHandler->GetNode().Id() : 0;
        p.dragNode = p.dragHandler ? p.dragHandler->GetNode().Id() : 0;
        // A second press with the same id replaces the first one's state.
        Pointer& stored = _pointers[event.pointerId] = p;
        if (stored.downHandler) {
            stored.downHandler->OnPointerDown(stored.data);
        }
        break;
    }
    case PointerAction::Move: {
        const auto it = _pointers.find(event.pointerId);
        if (it == _pointers.end()) {
            return;  // hovering: nothing to do
        }
        Pointer& p = it->second;
        p.data.delta = event.position - p.data.position;
        p.data.position = event.position;
        // The distance is measured from the press, not the last event, so slow movement adds up.
        // Pressed at (100, 100) with a threshold of 10, a move to (106, 108) is exactly 10 away
        // and counts.
        if (!p.moved && glm::distance(event.position, p.data.pressPosition) >= dragThreshold) {
            // Set even when no drag handler is found, so a pointer that wandered off does not
            // click on release.
            p.moved = true;
            if (PointerHandler* drag = Alive(p.dragHandler, p.dragNode)) {
                p.data.dragging = true;
                drag->OnBeginDrag(p.data);
            }
        }
        // The move that crosses the threshold sends both OnBeginDrag and, right after it, OnDrag.
        if (p.data.dragging) {
            if (PointerHandler* drag = Alive(p.dragHandler, p.dragNode)) {
                drag->OnDrag(p.data);
            }
        }
        break;
    }
    case PointerAction::Release:
    case PointerAction::Cancel: {
        const auto it = _pointers.find(event.pointerId);
        if (it == _pointers.end()) {
            return;
        }
        // Works on a copy and removes the entry first, so a handler that disables the dispatcher,
        // and so clears the map, does not pull the state away from the calls below.
        Pointer p = it->second;
        _pointers.erase(it);
        p.data.delta = event.position - p.data.position;
        p.data.position = event.position;
        // The up event goes to the handler that took the press, wherever the pointer is now, and
        // also on a cancel.
        if (PointerHandler* down = Alive(p.downHandler, p.downNode)) {
            down->OnPointerUp(p.data);
        }
        if (p.data.dragging) {
            if (PointerHandler* drag = Alive(p.dragHandler, p.dragNode)) {
                drag->OnEndDrag(p.data);
            }
            // Cleared only after OnEndDrag, which still sees dragging as true.
            p.data.dragging = false;
        } else if (!p.moved && event.action == PointerAction::Release) {
            // A click needs the release over the same handler the press found.
            PointerHandler* click = Alive(p.clickHandler, p.clickNode);
            // The point is hit again because the pointer may have slipped off the element within
            // the threshold, or something may now cover it. A different child under the same
            // handler still counts as a click.
            if (click && FindHandler(Hit(event.position), PointerClick) == click) {
                click->OnPointerClick(p.data);
            }
        }
        break;
    }
    }
}

}  // namespace tuko::engine
