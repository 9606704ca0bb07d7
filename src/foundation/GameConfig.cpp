/*
 * Routes typed settings calls to one preference store. Each call finds that store afresh through
 * the active scene, so a change of scene can change where the next read or write goes. The setters
 * go through WritableStore, which reports a missing scene, while reads, Save and DeleteAll use
 * Store directly and stay quiet.
 */
#include "foundation/GameConfig.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace tuko {

namespace {

GameConfig* ActiveConfig()
{
    engine::Scene* scene = engine::Scene::Active();
    return scene ? &scene->Service<GameConfig>() : nullptr;
}

// A write with nowhere to go is a mistake in the caller, not something to lose quietly.
engine::PreferenceStore* WritableStore(std::string_view key)
{
    engine::PreferenceStore* store = GameConfig::Store();
    if (!store) {
        engine::log::Error("settings: \"" + std::string(key) + "\" written with no scene running; not kept");
    }
    return store;
}

}  // namespace

void GameConfig::Use(engine::PreferenceStore& store)
{
    if (GameConfig* config = ActiveConfig()) {
        // Only the address is kept, so the store must outlive its use by this scene.
        config->_store = &store;
    } else {
        engine::log::Error("settings: a preference store was handed over with no scene running; not used");
    }
}

// Needs no active scene and so has no failure branch, which lets a store be set before the scene
// becomes active.
void GameConfig::Use(engine::Scene& scene, engine::PreferenceStore& store) { scene.Service<GameConfig>()._store = &store; }

void GameConfig::UseInMemory()
{
    if (GameConfig* config = ActiveConfig()) {
        // Only the scene's own memory store is emptied; a store handed over earlier is let go with
        // its values untouched.
        config->_memory.DeleteAll();
        config->_store = nullptr;
    }
}

engine::PreferenceStore* GameConfig::Store()
{
    GameConfig* config = ActiveConfig();
    if (!config) {
        return nullptr;
    }
    // A null _store means the memory store is in use. Values written there before Use are not
    // carried over to the store that replaces it.
    return config->_store ? config->_store : &config->_memory;
}

std::int32_t GameConfig::GetInt(std::string_view key, std::int32_t fallback)
{
    const engine::PreferenceStore* store = Store();
    return store ? store->GetInt(key, fallback) : fallback;
}
float GameConfig::GetFloat(std::string_view key, float fallback)
{
    const engine::PreferenceStore* store = Store();
    return store ? store->GetFloat(key, fallback) : fallback;
}
std::string GameConfig::GetString(std::string_view key, std::string_view fallback)
{
    const engine::PreferenceStore* store = Store();
    return store ? store->GetString(key, fallback) : std::string(fallback);
}
// The fallback travels as 1 or 0 and so comes back unchanged for a missing key. A stored 2 reads
// as false, even with a fallback of true.
bool GameConfig::GetBool(std::string_view key, bool fallback) { return GetInt(key, fallback ? 1 : 0) == 1; }

void GameConfig::SetInt(std::string_view key, std::int32_t value)
{
    if (engine::PreferenceStore* store = WritableStore(key)) {
        store->SetInt(key, value);
    }
}
void GameConfig::SetFloat(std::string_view key, float value)
{
    if (engine::PreferenceStore* store = WritableStore(key)) {
        store->SetFloat(key, value);
    }
}
void GameConfig::SetString(std::string_view key, std::string_view value)
{
    if (engine::PreferenceStore* store = WritableStore(key)) {
        store->SetString(key, value);
    }
}
void GameConfig::SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }

// A try-read answers whether the key exists at all. A key stored with another type still
// exists: the result is true and the value is what a plain read gives for that type (0, 0 or
// no text), so HasKey and TryGet never disagree.
bool GameConfig::TryGetInt(std::string_view key, std::int32_t& value)
{
    // The output is overwritten even when the key is missing, so a default the caller placed in it
    // beforehand is lost.
    value = GetInt(key, 0);
    return HasKey(key);
}
bool GameConfig::TryGetFloat(std::string_view key, float& value)
{
    value = GetFloat(key, 0.0f);
    return HasKey(key);
}
bool GameConfig::TryGetString(std::string_view key, std::string& value)
{
    value = GetString(key, "");
    return HasKey(key);
}
bool GameConfig::TryGetBool(std::string_view key, bool& value)
{
    std::int32_t stored = 0;
    const bool found = TryGetInt(key, stored);
    // A stored 5 gives a result of true with value false: the key exists, but only 1 counts as
    // true.
    value = stored == 1;
    return found;
}

bool GameConfig::HasKey(std::string_view key)
{
    const engine::PreferenceStore* store = Store();
    return store && store->HasKey(key);
}
void GameConfig::Save()
{
    // With no scene running this does nothing and logs nothing, unlike the setters.
    if (engine::PreferenceStore* store = Store()) {
        store->Save();
    }
}
void GameConfig::DeleteAll()
{
    // This empties whichever store is in use, including one handed over through Use.
    if (engine::PreferenceStore* store = Store()) {
        store->DeleteAll();
    }
}

}  // namespace tuko
