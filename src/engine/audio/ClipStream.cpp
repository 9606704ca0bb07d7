#include "engine/audio/ClipStream.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace tuko::engine {
namespace {

// Frames put into the converter at a time. SDL 2.26 drops a thousand frames of output when a
// larger piece goes in while it resamples; pieces this small keep every frame.
constexpr std::size_t kPieceFrames = 512;

}  // namespace

std::unique_ptr<ClipStream> ClipStream::Open(const AudioClip& clip, bool loop, DeviceFormat device)
{
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(clip.Channels()), clip.SampleRate(), device.format,
                           static_cast<Uint8>(device.channels), device.frequency);
    if (!stream) {
        return nullptr;
    }
    return std::unique_ptr<ClipStream>(new ClipStream(clip.SharedSamples(), clip.Channels(), loop, stream));
}

ClipStream::ClipStream(std::shared_ptr<const std::vector<std::int16_t>> samples, int channels, bool loop, SDL_AudioStream* stream)
    : _samples(std::move(samples)), _channels(static_cast<std::size_t>(std::max(channels, 1))), _loop(loop), _stream(stream)
{
}

ClipStream::~ClipStream() { SDL_FreeAudioStream(_stream); }

bool ClipStream::Feed()
{
    const std::size_t total = _samples ? _samples->size() : 0;
    if (_loop && total > 0 && _next >= total) {
        _next = 0;
    }
    if (_next < total) {
        const std::size_t count = std::min(kPieceFrames * _channels, total - _next);
        if (SDL_AudioStreamPut(_stream, _samples->data() + _next, static_cast<int>(count * sizeof(std::int16_t))) != 0) {
            return false;
        }
        _next += count;
        return true;
    }
    if (!_flushed) {
        // The converter holds back a few frames for its filter until told there are no more.
        _flushed = true;
        return SDL_AudioStreamFlush(_stream) == 0;
    }
    return false;
}

void ClipStream::Fill(std::uint8_t* bytes, int length)
{
    int filled = 0;
    while (filled < length) {
        const int got = SDL_AudioStreamGet(_stream, bytes + filled, length - filled);
        if (got < 0) {
            break;
        }
        filled += got;
        if (filled < length && !Feed()) {
            break;  // flushed and drained: the clip has played out
        }
    }
    if (filled < length) {
        std::memset(bytes + filled, 0, static_cast<std::size_t>(length - filled));  // the device's samples are signed
        _finished.store(true, std::memory_order_release);
    }
}

}  // namespace tuko::engine
