#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceStore.h"

namespace tuko {

namespace engine {
class Scene;
}

// The game's view of the preference store: typed reads with defaults, try-reads, and booleans
// stored as integers (only 1 reads as true).
//
// Class-wide calls forward to the store in use by the active scene (this class is a service
// of it): an in-memory one, fresh with each scene, until the game hands it the player's file.
// With no scene running, reads give their fallback and writes are refused with an error.
class GameConfig {
public:
    static void Use(engine::PreferenceStore& store);
    // The same for a scene named outright, active or not.
    static void Use(engine::Scene& scene, engine::PreferenceStore& store);
    // Back to the scene's own in-memory store (emptied).
    static void UseInMemory();
    // Null with no scene running.
    static engine::PreferenceStore* Store();

    static std::int32_t GetInt(std::string_view key, std::int32_t fallback);
    static float GetFloat(std::string_view key, float fallback);
    static std::string GetString(std::string_view key, std::string_view fallback);
    static bool GetBool(std::string_view key, bool fallback);

    static void SetInt(std::string_view key, std::int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void SetBool(std::string_view key, bool value);

    static bool TryGetInt(std::string_view key, std::int32_t& value);
    static bool TryGetFloat(std::string_view key, float& value);
    static bool TryGetString(std::string_view key, std::string& value);
    static bool TryGetBool(std::string_view key, bool& value);

    static bool HasKey(std::string_view key);
    static void Save();
    static void DeleteAll();

private:
    engine::PreferenceStore _memory;
    engine::PreferenceStore* _store = nullptr;
};

}  // namespace tuko
