#include "engine/audio/MixerAudioBackend.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <span>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipStream.h"

namespace tuko::engine {
namespace {

#ifdef __EMSCRIPTEN__
// A page plays through the browser's audio and loads no libraries: nothing to quiet.
class AlsaQuiet {
public:
    AlsaQuiet() {}
    ~AlsaQuiet() {}
};
#else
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
#endif

// The mixer is one per process; a second audio system plays silently instead of taking its
// channels away.
std::atomic<bool> g_mixerInUse{false};

// Clips longer than this (music, ambience) stream; short effects convert at once, the first
// time they play, so a tap's sound is never late.
constexpr float kStreamSeconds = 3.0f;

// A streaming voice plays this many frames of silence over and over; its channel effect writes
// the clip in. Whole frames, so the mixer never hands the effect part of one.
constexpr std::size_t kCarrierFrames = 1024;

void FillFromStream(int /*channel*/, void* bytes, int length, void* stream)
{
    static_cast<ClipStream*>(stream)->Fill(static_cast<std::uint8_t*>(bytes), length);
}

// 16-bit samples in the device's format. A stream converts a piece at a time, so the output
// is the only big buffer (converting in place needs room for every stage at once).
std::vector<std::uint8_t> Convert(std::span<const std::int16_t> samples, int channels, int sampleRate, DeviceFormat device)
{
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels), sampleRate, device.format,
                                                 static_cast<Uint8>(device.channels), device.frequency);
    if (!stream) {
        return {};
    }
    const std::size_t frames = samples.size() / static_cast<std::size_t>(std::max(channels, 1));
    const double ratio = static_cast<double>(device.frequency) / static_cast<double>(std::max(sampleRate, 1));
    const std::size_t frameBytes = static_cast<std::size_t>(device.channels) * SDL_AUDIO_BITSIZE(device.format) / 8;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(static_cast<double>(frames) * ratio + 64.0) * frameBytes);
    std::vector<std::uint8_t> piece(64 * 1024);
    auto drain = [&] {
        while (SDL_AudioStreamAvailable(stream) > 0) {
            const int got = SDL_AudioStreamGet(stream, piece.data(), static_cast<int>(piece.size()));
            if (got <= 0) {
                break;
            }
            bytes.insert(bytes.end(), piece.begin(), piece.begin() + got);
        }
    };
    // Small pieces: SDL 2.26 drops a thousand frames of output when a larger one goes in while
    // it resamples.
    const std::size_t pieceSamples = 512 * static_cast<std::size_t>(std::max(channels, 1));
    bool ok = true;
    for (std::size_t at = 0; at < samples.size() && ok; at += pieceSamples) {
        const std::size_t count = std::min(pieceSamples, samples.size() - at);
        ok = SDL_AudioStreamPut(stream, samples.data() + at, static_cast<int>(count * sizeof(std::int16_t))) == 0;
        drain();
    }
    ok = ok && SDL_AudioStreamFlush(stream) == 0;
    drain();
    SDL_FreeAudioStream(stream);
    if (!ok) {
        return {};
    }
    bytes.resize(bytes.size() - bytes.size() % std::max<std::size_t>(frameBytes, 1));  // whole frames only
    bytes.shrink_to_fit();
    return bytes;
}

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
    : _device{frequency, format, channels},
      _carrierBytes(kCarrierFrames * static_cast<std::size_t>(std::max(channels, 1)) * SDL_AUDIO_BITSIZE(format) / 8, 0)
{
    _carrier = Mix_QuickLoad_RAW(_carrierBytes.data(), static_cast<Uint32>(_carrierBytes.size()));
}

MixerAudioBackend::~MixerAudioBackend()
{
    Mix_HaltChannel(-1);  // ends every channel's effects too, before their streams go
    _streams.clear();
    if (_carrier) {
        Mix_FreeChunk(_carrier);
    }
    for (auto& [id, converted] : _chunks) {
        if (converted.chunk) {
            Mix_FreeChunk(converted.chunk);  // the bytes are ours; the mixer frees only the header
        }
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
    Converted converted;
    converted.bytes = Convert(clip.Samples(), clip.Channels(), clip.SampleRate(), _device);
    if (!converted.bytes.empty()) {
        converted.chunk = Mix_QuickLoad_RAW(converted.bytes.data(), static_cast<Uint32>(converted.bytes.size()));
    }
    return _chunks.emplace(clip.Id(), std::move(converted)).first->second.chunk;  // a failed clip is not tried again
}

void MixerAudioBackend::Start(int voice, Mix_Chunk* chunk, bool loop, float volume)
{
    Mix_Volume(voice, MixerVolume(volume));
    Mix_PlayChannel(voice, chunk, loop ? -1 : 0);
}

void MixerAudioBackend::Play(int voice, const AudioClip& clip, bool loop, float volume)
{
    Stop(voice);
    if (clip.Length() > kStreamSeconds && _carrier) {
        std::unique_ptr<ClipStream> stream = ClipStream::Open(clip, loop, _device);
        if (!stream) {
            return;
        }
        // Registered before the carrier starts, so the mixer never hears the silence alone.
        if (Mix_RegisterEffect(voice, FillFromStream, nullptr, stream.get()) == 0) {
            return;
        }
        _streams[voice] = std::move(stream);
        Start(voice, _carrier, true, volume);
    } else if (Mix_Chunk* chunk = ChunkFor(clip)) {
        Start(voice, chunk, loop, volume);
    }
}

void MixerAudioBackend::Advance(float /*seconds*/)
{
    // A stream that played out ends its voice; halting also takes the effect off the channel.
    for (auto it = _streams.begin(); it != _streams.end();) {
        if (it->second->Finished()) {
            Mix_HaltChannel(it->first);
            it = _streams.erase(it);
        } else {
            ++it;
        }
    }
}

void MixerAudioBackend::Stop(int voice)
{
    // Halting takes the audio lock and the channel's effects with it: the stream is no longer
    // read once this returns.
    Mix_HaltChannel(voice);
    Mix_UnregisterAllEffects(voice);
    _streams.erase(voice);
}

void MixerAudioBackend::SetVolume(int voice, float volume) { Mix_Volume(voice, MixerVolume(volume)); }

bool MixerAudioBackend::IsPlaying(int voice) const
{
    if (const auto it = _streams.find(voice); it != _streams.end() && it->second->Finished()) {
        return false;
    }
    return Mix_Playing(voice) != 0;
}

}  // namespace tuko::engine
