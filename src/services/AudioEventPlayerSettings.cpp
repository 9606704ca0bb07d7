/*
 * Finds an effect's clip through a map from event id to entry index, which the first lookup builds
 * and later ones reuse.
 */
#include "services/AudioEventPlayerSettings.h"

#include "engine/core/Log.h"

namespace tuko {

const engine::AudioClip* AudioEventPlayerSettings::FindClip(std::string_view eventId) const
{
    if (!_lookupBuilt) {
        _lookupBuilt = true;
        for (std::size_t i = 0; i < effectClipEntries.size(); ++i) {
            const EffectClipEntry& entry = effectClipEntries[i];
            // emplace leaves an existing key alone: with one id at entries 2 and 5, the map keeps
            // 2.
            if (!_clipByEventId.emplace(entry.eventId, i).second) {
                engine::log::Warning("audio: the sound \"" + entry.eventId + "\" is listed twice; the first one plays");
            }
        }
    }
    // The map's transparent comparison accepts the string_view without building a std::string.
    const auto it = _clipByEventId.find(eventId);
    // Entries removed after the lookup was built simply play nothing.
    return it == _clipByEventId.end() || it->second >= effectClipEntries.size() ? nullptr
                                                                              : &effectClipEntries[it->second].clip;
}

}  // namespace tuko
