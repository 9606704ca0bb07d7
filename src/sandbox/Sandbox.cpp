#include "sandbox/Sandbox.h"

#include <algorithm>

namespace tuko::sandbox {

SandboxRegistry& SandboxRegistry::Instance()
{
    // Built on first use, so registrations from other files' static initializers are safe.
    static SandboxRegistry registry;
    return registry;
}

void SandboxRegistry::Register(std::string name, std::string description, SandboxBuilder build)
{
    _entries.push_back({std::move(name), std::move(description), build});
    std::sort(_entries.begin(), _entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
}

const SandboxRegistry::Entry* SandboxRegistry::Find(const std::string& name) const
{
    for (const Entry& e : _entries) {
        if (e.name == name) {
            return &e;
        }
    }
    return nullptr;
}

}  // namespace tuko::sandbox
