#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace tuko {

// The clips behind the audio event ids, filled by whoever builds the scene. The settings own
// their clips; the player's channels point at them, so the settings outlive the player.
class AudioEventPlayerSettings {
public:
    struct EffectClipEntry {
        std::string eventId;
        engine::AudioClip clip;
    };

    engine::AudioClip musicClip;
    engine::AudioClip ambientClip;
    // Ids are unique. The lookup is built on first use: fill the entries before playing.
    std::vector<EffectClipEntry> effectClipEntries;

    // Nullptr when no entry has that id.
    const engine::AudioClip* FindClip(std::string_view eventId) const;

private:
    // Entry indices, not pointers, so that a copy of the settings looks up its own clips.
    mutable std::map<std::string, std::size_t, std::less<>> _clipByEventId;
    mutable bool _lookupBuilt = false;
};

}  // namespace tuko
