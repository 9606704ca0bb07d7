#include "services/AudioEventPlayerSettings.h"

#include "content/sounds/GameSounds.h"
#include "engine/core/Log.h"

namespace tuko {

const engine::AudioClip* AudioEventPlayerSettings::FindClip(std::string_view eventId) const
{
    if (!_lookupBuilt) {
        _lookupBuilt = true;
        for (const EffectClipEntry& entry : effectClipEntries) {
            if (!_clipByEventId.emplace(entry.eventId, &entry.clip).second) {
                engine::log::Warning("audio: the sound \"" + entry.eventId + "\" is listed twice; the first one plays");
            }
        }
    }
    const auto it = _clipByEventId.find(eventId);
    return it == _clipByEventId.end() ? nullptr : it->second;
}

}  // namespace tuko

namespace tuko {

AudioEventPlayerSettings AudioEventPlayerSettings::Synthesized()
{
    content::GameSounds sounds = content::GameSounds::Synthesize();
    AudioEventPlayerSettings settings;
    for (const auto& [eventId, clip] : sounds.EffectEntries()) {
        settings.effectClipEntries.push_back({std::string(eventId), *clip});
    }
    settings.musicClip = std::move(sounds.music);
    settings.ambientClip = std::move(sounds.ambient);
    return settings;
}

}  // namespace tuko
