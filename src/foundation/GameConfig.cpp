#include "foundation/GameConfig.h"

#include "engine/prefs/PreferenceStore.h"

namespace tuko {

namespace {
engine::PreferenceStore& MemoryStore()
{
    static engine::PreferenceStore store;
    return store;
}
engine::PreferenceStore* g_store = nullptr;
}  // namespace

void GameConfig::Use(engine::PreferenceStore& store) { g_store = &store; }

void GameConfig::UseInMemory()
{
    MemoryStore().DeleteAll();
    g_store = nullptr;
}

engine::PreferenceStore& GameConfig::Store() { return g_store ? *g_store : MemoryStore(); }

std::int32_t GameConfig::GetInt(std::string_view key, std::int32_t fallback) { return Store().GetInt(key, fallback); }
float GameConfig::GetFloat(std::string_view key, float fallback) { return Store().GetFloat(key, fallback); }
std::string GameConfig::GetString(std::string_view key, std::string_view fallback)
{
    return Store().GetString(key, fallback);
}
bool GameConfig::GetBool(std::string_view key, bool fallback) { return GetInt(key, fallback ? 1 : 0) == 1; }

void GameConfig::SetInt(std::string_view key, std::int32_t value) { Store().SetInt(key, value); }
void GameConfig::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
void GameConfig::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
void GameConfig::SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }

// A try-read answers whether the key exists at all. A key stored with another type still
// exists: the result is true and the value is what a plain read gives for that type (0, 0 or
// no text), so HasKey and TryGet never disagree.
bool GameConfig::TryGetInt(std::string_view key, std::int32_t& value)
{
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
    value = stored == 1;
    return found;
}

bool GameConfig::HasKey(std::string_view key) { return Store().HasKey(key); }
void GameConfig::Save() { Store().Save(); }
void GameConfig::DeleteAll() { Store().DeleteAll(); }

}  // namespace tuko
