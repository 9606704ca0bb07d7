#pragma once

#include <cstdint>

namespace tuko {

struct LevelData;

// What the puzzle needs from the owner of the player's progress: report a solved level and
// find a level by id (to restore a saved game). The level manager implements and registers it,
// so the rules never depend on the progression code.
class ILevelProgress {
public:
    virtual ~ILevelProgress() = default;
    virtual void SetLevelCompleted(std::int32_t levelId) = 0;
    // Null when no level has that id.
    virtual const LevelData* FindLevel(std::int32_t levelId) const = 0;

    static ILevelProgress* Current() { return _current; }
    static void Register(ILevelProgress* progress) { _current = progress; }
    static void Unregister(ILevelProgress* progress)
    {
        if (_current == progress) {
            _current = nullptr;
        }
    }

private:
    static inline ILevelProgress* _current = nullptr;
};

}  // namespace tuko
