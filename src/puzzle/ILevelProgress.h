#pragma once

#include <cstdint>

#include "engine/scene/Scene.h"

namespace tuko {

struct LevelData;

// What the puzzle needs from the owner of the player's progress: report a solved level and
// find a level by id (to restore a saved game). The level manager implements and registers it
// with its scene, so the rules never depend on the progression code.
class ILevelProgress {
public:
    virtual ~ILevelProgress() = default;
    virtual void SetLevelCompleted(std::int32_t levelId) = 0;
    // Null when no level has that id.
    virtual const LevelData* FindLevel(std::int32_t levelId) const = 0;

    // The one registered with that scene; null when none is.
    static ILevelProgress* Current(const engine::Scene& scene)
    {
        const Registration* registration = scene.FindService<Registration>();
        return registration ? registration->current : nullptr;
    }
    static void Register(engine::Scene& scene, ILevelProgress* progress) { scene.Service<Registration>().current = progress; }
    static void Unregister(engine::Scene& scene, ILevelProgress* progress)
    {
        if (Registration* registration = scene.FindService<Registration>(); registration && registration->current == progress) {
            registration->current = nullptr;
        }
    }

private:
    struct Registration {
        ILevelProgress* current = nullptr;
    };
};

}  // namespace tuko
