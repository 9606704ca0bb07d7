#include "engine/audio/MixerAudioBackend.h"

#include <dlfcn.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"

namespace tuko::engine {
namespace {

// ALSA writes its own errors to stderr when there is no sound card. Opening the device is
// allowed to fail quietly, so its error handler is muted around the attempt. SDL loads the
// library at run time; we look it up the same way and leave it alone when it is absent.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using AlsaSetHandler = int (*)(AlsaErrorHandler);

void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

class AlsaQuiet {
public:
    AlsaQuiet()
    {
        _library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (_library) {
            _set = reinterpret_cast<AlsaSetHandler>(dlsym(_library, "snd_lib_error_set_handler"));
            if (_set) {
                _set(&QuietAlsaError);
            }
        }
    }
    ~AlsaQuiet()
    {
        if (_set) {
            _set(nullptr);
        }
        if (_library) {
            dlclose(_library);
        }
    }
    AlsaQuiet(const AlsaQuiet&) = delete;
    AlsaQuiet& operator=(const AlsaQuiet&) = delete;

private:
    void* _library = nullptr;
    AlsaSetHandler _set = nullptr;
};

// The mixer is one per process; a second audio system plays silently instead of taking its
// channels away.
std::atomic<bool> g_mixerInUse{false};

int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(int sampleRate, std::string& failure)
{
    if (g_mixerInUse.exchange(true)) {
        failure = "the mixer is already in use by another audio system";
        return nullptr;
    }
    AlsaQuiet quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = SDL_GetError();
        g_mixerInUse = false;
        return nullptr;
    }
    if (Mix_OpenAudio(sampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        failure = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_mixerInUse = false;
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
        failure = Mix_GetError();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_mixerInUse = false;
        return nullptr;
    }
    Mix_AllocateChannels(0);
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(frequency, format, channels));
}

MixerAudioBackend::MixerAudioBackend(int frequency, std::uint16_t format, int channels)
    : _frequency(frequency), _format(format), _channels(channels)
{
}

MixerAudioBackend::~MixerAudioBackend()
{
    Mix_HaltChannel(-1);
    for (auto& [id, converted] : _chunks) {
        Mix_FreeChunk(converted.chunk);  // the bytes are ours; the mixer frees only the header
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_mixerInUse = false;
}

int MixerAudioBackend::CreateVoice()
{
    Mix_AllocateChannels(++_voiceCount);
    return _voiceCount - 1;
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClip& clip)
{
    if (const auto it = _chunks.find(clip.Id()); it != _chunks.end()) {
        return it->second.chunk;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip.Channels()), clip.SampleRate(), _format,
                          static_cast<Uint8>(_channels), _frequency) < 0) {
        return nullptr;
    }
    const std::span<const float> samples = clip.Samples();
    Converted converted;
    cvt.len = static_cast<int>(samples.size_bytes());
    converted.bytes.resize(static_cast<std::size_t>(cvt.len) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(converted.bytes.data(), samples.data(), samples.size_bytes());
    // Out-of-range samples would wrap in the integer formats.
    auto* floats = reinterpret_cast<float*>(converted.bytes.data());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        floats[i] = std::clamp(floats[i], -1.0f, 1.0f);
    }
    cvt.buf = converted.bytes.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        return nullptr;
    }
    converted.chunk = Mix_QuickLoad_RAW(converted.bytes.data(), static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len));
    if (!converted.chunk) {
        return nullptr;
    }
    return _chunks.emplace(clip.Id(), std::move(converted)).first->second.chunk;
}

void MixerAudioBackend::Play(int voice, const AudioClip& clip, bool loop, float volume)
{
    Mix_HaltChannel(voice);
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) {
        return;
    }
    Mix_Volume(voice, MixerVolume(volume));
    Mix_PlayChannel(voice, chunk, loop ? -1 : 0);
}

void MixerAudioBackend::Stop(int voice) { Mix_HaltChannel(voice); }

void MixerAudioBackend::SetVolume(int voice, float volume) { Mix_Volume(voice, MixerVolume(volume)); }

bool MixerAudioBackend::IsPlaying(int voice) const { return Mix_Playing(voice) != 0; }

}  // namespace tuko::engine
