#pragma once

#include <algorithm>
#include <vector>

namespace tuko::engine {

class Camera;
class MeshRenderer;
class DirectionalLight;
class LineRenderer;
class ParticleSystem;
class PostProcessVolume;
class IOverlay;

// Everything drawable that is enabled and active, so a frame never walks the whole tree.
// A per-scene service; components join in OnEnable and leave in OnDisable.
class RenderRegistry {
public:
    template <class T>
    struct List {
        std::vector<T*> items;
        void Add(T* item)
        {
            if (std::find(items.begin(), items.end(), item) == items.end()) {
                items.push_back(item);
            }
        }
        void Remove(T* item) { std::erase(items, item); }
    };

    List<Camera> cameras;
    List<MeshRenderer> renderers;
    List<DirectionalLight> lights;
    List<LineRenderer> lines;
    List<ParticleSystem> particles;
    List<PostProcessVolume> volumes;
    List<IOverlay> overlays;
};

}  // namespace tuko::engine
