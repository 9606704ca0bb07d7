/*
 * Gathers the mesh, line and particle components under a node and switches them together as the
 * object shows and hides. Initialization happens on creation when possible, otherwise on first
 * use, and leaves them off.
 */
#include "ui/TransitionableEffector.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"

namespace tuko {
namespace {

template <class T>
void Collect(const engine::Node& node, std::vector<engine::Component*>& out)
{
    for (T* renderer : node.GetAllInChildren<T>(true)) {
        out.push_back(renderer);
    }
}

}  // namespace

// Carrying over _initialized keeps a clone from initializing again on creation, when it could
// capture an already hidden look as its shown one.
TransitionableEffector::TransitionableEffector(const TransitionableEffector& other)
    : Transitionable(other), _initialized(other._initialized), _renderers(other._renderers)
{
}

void TransitionableEffector::OnCloned(const engine::CloneMap& map)
{
    Transitionable::OnCloned(map);
    for (engine::Component*& renderer : _renderers) {
        renderer = map.Map(renderer);
    }
}

void TransitionableEffector::OnCreate()
{
    Transitionable::OnCreate();
    if (!_initialized && CanInitialize()) {
        Initialize();
    }
}

// Unlike OnCreate this does not ask CanInitialize, so first use initializes even without settings.
void TransitionableEffector::EnsureInitialized()
{
    if (!_initialized) {
        Initialize();
    }
}

void TransitionableEffector::Initialize()
{
    // Set first because SetActive below calls EnsureInitialized, which would otherwise call back
    // into Initialize without end.
    _initialized = true;
    // Lets Initialize run again without listing a renderer twice.
    _renderers.clear();
    Collect<engine::MeshRenderer>(GetNode(), _renderers);
    Collect<engine::LineRenderer>(GetNode(), _renderers);
    Collect<engine::ParticleSystem>(GetNode(), _renderers);
    SetActive(false);
}

void TransitionableEffector::SetActive(bool value)
{
    EnsureInitialized();
    for (engine::Component* renderer : _renderers) {
        renderer->SetEnabled(value);
    }
}

void TransitionableEffector::OnShowStarted()
{
    EnsureInitialized();
    SetActive(true);
}

void TransitionableEffector::OnShowInstant()
{
    EnsureInitialized();
    SetActive(true);
}

void TransitionableEffector::OnHideInstant()
{
    EnsureInitialized();
    SetActive(false);
}

void TransitionableEffector::OnHideFinished()
{
    EnsureInitialized();
    SetActive(false);
}

}  // namespace tuko
