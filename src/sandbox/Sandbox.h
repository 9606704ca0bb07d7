#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Subscription.h"

namespace tuko::engine {
class FrameLoop;
class IPlatform;
class Scene;
}  // namespace tuko::engine

namespace tuko::sandbox {

// What a sandbox gets to build its scene with.
struct SandboxContext {
    engine::Scene& scene;
    engine::FrameLoop& loop;
    engine::IPlatform& platform;
    // The sandbox's handlers, kept for as long as it runs.
    std::vector<engine::Subscription> subscriptions;

    void Keep(engine::Subscription subscription) { subscriptions.push_back(std::move(subscription)); }
};

using SandboxBuilder = void (*)(SandboxContext&);

// Test scenes picked by name (tuko-sandbox NAME). A sandbox is one .cpp in src/sandbox/ that
// registers itself:
//
//   TUKO_SANDBOX(physics, "props falling onto the island") { ...build ctx.scene... }
class SandboxRegistry {
public:
    struct Entry {
        std::string name;
        std::string description;
        SandboxBuilder build;
    };

    static SandboxRegistry& Instance();
    void Register(std::string name, std::string description, SandboxBuilder build);
    const Entry* Find(const std::string& name) const;
    const std::vector<Entry>& Entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
};

struct SandboxRegistration {
    SandboxRegistration(const char* name, const char* description, SandboxBuilder build)
    {
        SandboxRegistry::Instance().Register(name, description, build);
    }
};

}  // namespace tuko::sandbox

#define TUKO_SANDBOX(name, description)                                                                          \
    static void TukoSandbox_##name(::tuko::sandbox::SandboxContext& ctx);                                          \
    static const ::tuko::sandbox::SandboxRegistration tukoSandboxRegistration_##name(#name, description, &TukoSandbox_##name); \
    static void TukoSandbox_##name([[maybe_unused]] ::tuko::sandbox::SandboxContext& ctx)
