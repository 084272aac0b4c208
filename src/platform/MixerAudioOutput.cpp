/*
 * Plays the engine's audio sources through SDL_mixer, whose functions are looked up at run time.
 * open() must succeed first; until then play, stop and update do nothing. A clip is resampled once
 * per pitch step into pcm_ and wrapped as a chunk in chunks_, and both last until close().
 * One-shots are started and forgotten, while any other sound gets a Voice in voices_ under its
 * source's id, which update() uses to follow volume and pitch. SDL_mixer plays straight from the
 * buffers held here, so a buffer must outlive its chunk, and a chunk the channel playing it.
 */
#include "platform/MixerAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/Log.h"
#include "engine/RuntimeLibrary.h"
#include "engine/audio/MasterVolume.h"
#include "platform/AudioLibraryQuiet.h"
#include "platform/AudioResample.h"

namespace citydrive {
namespace {
constexpr float kPitchSteps = 40; // pitch is resampled in steps of 1/40
// Nearby pitches share a step and so a buffer: 1.01 gives 40.4, rounded to 40, the step of pitch
// 1, while 1.02 gives 41. The clamp limits steps to 2 through 160.
int stepOf(float pitch) { return std::max(1, static_cast<int>(std::lround(std::clamp(pitch, 0.05f, 4.0f) * kPitchSteps))); }
// A channel's volume: the source's, times the game's master volume (the "audio.volume" setting).
int mixVolume(float v) {
    // A source at 0.5 under a master volume of 0.5 gives 0.25 * 128 = 32. The clamp matters below
    // 0 too, as Mix_Volume takes a negative number as a question and changes nothing.
    return static_cast<int>(std::lround(std::clamp(v * MasterVolume::get(), 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
float sourceVolume(const AudioSource& s) { return s.mute ? 0.0f : s.volume; }

// SDL_mixer (and the many codec libraries it brings) is loaded when the sound device opens,
// after the window's first frame is on screen, not with the window layer: loading it cost the
// window's start several ms.
struct MixerCalls {
    // decltype reads just the type from SDL_mixer's header and makes no call, so the program needs
    // no link to the library.
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_Pause) Pause = nullptr;
    decltype(&Mix_Resume) Resume = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_Paused) Paused = nullptr;
    decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&Mix_GetChunk) GetChunk = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
};

MixerCalls loadMixer(std::string& why) {
    MixerCalls m;
    const RuntimeLibrary library("libSDL2_mixer-2.0.so.0");
    if (!library.loaded()) {
        why = "cannot load SDL_mixer: " + library.loadError();
        return m;
    }
    // Each missing function overwrites `why`, so the message names the last one. An empty `why`
    // tells open() that all were found.
    auto find = [&](auto& fn, const char* name) {
        if (!library.find(fn, name)) why = std::string("SDL_mixer lacks ") + name;
    };
    find(m.OpenAudio, "Mix_OpenAudio");
    find(m.QuerySpec, "Mix_QuerySpec");
    find(m.CloseAudio, "Mix_CloseAudio");
    find(m.AllocateChannels, "Mix_AllocateChannels");
    find(m.HaltChannel, "Mix_HaltChannel");
    find(m.FreeChunk, "Mix_FreeChunk");
    find(m.Pause, "Mix_Pause");
    find(m.Resume, "Mix_Resume");
    find(m.PlayChannelTimed, "Mix_PlayChannelTimed");
    find(m.Playing, "Mix_Playing");
    find(m.Paused, "Mix_Paused");
    find(m.QuickLoad_RAW, "Mix_QuickLoad_RAW");
    find(m.GetChunk, "Mix_GetChunk");
    find(m.Volume, "Mix_Volume");
    return m;
}

// Filled by the first open that loads the library; the calls are made only while open.
MixerCalls& mixer() {
    // The table outlives close(), so opening again doesn't load the library a second time.
    static MixerCalls calls;
    return calls;
}
} // namespace

MixerAudioOutput::~MixerAudioOutput() { close(); }

bool MixerAudioOutput::open() {
    if (open_) return true;
    std::string why;
    {
        const AudioLibraryQuiet quiet;
        // The table is stored only when complete, so a set OpenAudio means that every call is
        // there; after a failure the next open() tries again.
        if (!mixer().OpenAudio) {
            MixerCalls loaded = loadMixer(why);
            if (why.empty()) mixer() = loaded;
        }
        if (why.empty() && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = SDL_GetError();
        } else if (why.empty() && mixer().OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            why = SDL_GetError();
            // Each failure path undoes what was started before it, so a failed open() leaves no
            // audio subsystem running.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!why.empty()) {
        Log::info("Sound is off: no sound device could be opened (" + why + ")");
        return false;
    }
    Uint16 format = 0;
    // The device may have settled on another rate or channel count than asked for. Clips are
    // resampled to what is read here.
    mixer().QuerySpec(&rate_, &format, &channels_);
    // The samples are handed over as raw 16-bit data with no conversion, so any other format would
    // play as noise.
    if (format != AUDIO_S16SYS) {
        Log::info("Sound is off: the sound device refused 16-bit samples");
        mixer().CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mixer().AllocateChannels(32);
    open_ = true;
    return true;
}

void MixerAudioOutput::close() {
    if (!open_) return;
    // Order matters: channels stop before their chunks are freed, and the chunks go before pcm_,
    // whose samples they point into.
    mixer().HaltChannel(-1);
    for (auto& [id, v] : voices_) releaseVoice(v);
    voices_.clear();
    for (auto& [k, c] : chunks_) mixer().FreeChunk(c);
    chunks_.clear();
    pcm_.clear();
    mixer().CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

void MixerAudioOutput::setPaused(bool paused) {
    // The state before the change is taken first, since applyPause acts only when the two flags
    // together switch between silent and not. With both set, clearing one keeps the sound paused.
    const bool was = paused_ || listenerPaused_;
    paused_ = paused;
    applyPause(was);
}

void MixerAudioOutput::setListenerPaused(bool paused) {
    const bool was = paused_ || listenerPaused_;
    listenerPaused_ = paused;
    applyPause(was);
}

void MixerAudioOutput::applyPause(bool wasSilent) {
    const bool silent = paused_ || listenerPaused_;
    if (!open_ || silent == wasSilent) return;
    if (silent) mixer().Pause(-1);
    else mixer().Resume(-1);
}

int MixerAudioOutput::playOn(int channel, Mix_Chunk* chunk, int loops) {
    const int ch = mixer().PlayChannelTimed(channel, chunk, loops, -1);
    // A fresh channel starts unpaused even after Pause(-1), so a sound begun during a pause has to
    // be paused by itself.
    if (ch >= 0 && (paused_ || listenerPaused_)) mixer().Pause(ch);
    return ch;
}

int MixerAudioOutput::playingChannels() const {
    if (!open_) return 0;
    int n = 0;
    // AllocateChannels(-1) changes nothing and returns the number of channels. Paused channels
    // count as playing here.
    for (int ch = 0, all = mixer().AllocateChannels(-1); ch < all; ++ch) n += mixer().Playing(ch) ? 1 : 0;
    return n;
}

int MixerAudioOutput::audibleChannels() const {
    if (!open_) return 0;
    int n = 0;
    for (int ch = 0, all = mixer().AllocateChannels(-1); ch < all; ++ch) n += mixer().Playing(ch) && !mixer().Paused(ch) ? 1 : 0;
    return n;
}

const MixerAudioOutput::Pcm& MixerAudioOutput::pcm(const AudioClip& clip, float pitch) {
    // The key holds the clip's address, not its content, so a clip must stay in place and
    // unchanged while its entries exist.
    const auto key = std::make_pair(&clip, stepOf(pitch));
    auto& slot = pcm_[key];
    if (!slot) {
        slot = std::make_unique<Pcm>();
        slot->samples = resampleClip(clip, static_cast<float>(key.second) / kPitchSteps, rate_, channels_);
    }
    return *slot;
}

Mix_Chunk* MixerAudioOutput::chunkFor(const AudioClip& clip, float pitch) {
    const auto key = std::make_pair(&clip, stepOf(pitch));
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
    const Pcm& data = pcm(clip, pitch);
    // A clip without samples gives no chunk, and the callers then start nothing.
    if (data.samples.empty()) return nullptr;
    // QuickLoad_RAW doesn't copy: the chunk points into pcm_, and freeing it leaves the samples
    // alone.
    Mix_Chunk* c = mixer().QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(data.samples.data())),
                                     static_cast<Uint32>(data.samples.size() * sizeof(std::int16_t)));
    if (c) chunks_[key] = c;
    return c;
}

MixerAudioOutput::Voice* MixerAudioOutput::voiceOf(const AudioSource& source) {
    auto it = voices_.find(source.instanceId());
    if (it == voices_.end()) return nullptr;
    Voice& v = it->second;
    // The channel may since have finished or been taken by another sound.
    if (v.channel < 0 || !mixer().Playing(v.channel) || mixer().GetChunk(v.channel) != v.chunk) {
        // A stale voice is removed here, so callers get either a voice whose chunk is on its
        // channel or null, and never touch a channel that another sound has taken.
        releaseVoice(v);
        voices_.erase(it);
        return nullptr;
    }
    return &v;
}

void MixerAudioOutput::releaseVoice(Voice& v) {
    // A non-empty `rotated` marks a chunk that belongs to this voice alone. Cached chunks stay in
    // chunks_, and their channel isn't halted here, so callers halt it themselves.
    if (!v.rotated.empty() && v.chunk) {
        if (v.channel >= 0 && mixer().GetChunk(v.channel) == v.chunk) mixer().HaltChannel(v.channel);
        mixer().FreeChunk(v.chunk);
    }
    v.chunk = nullptr;
    v.rotated.clear();
    v.channel = -1;
}

void MixerAudioOutput::startVoice(Voice& v, const AudioClip& clip, float pitch, std::size_t fromFrame, float volume) {
    Mix_Chunk* chunk = nullptr;
    std::vector<std::int16_t> rotated;
    if (fromFrame == 0) {
        chunk = chunkFor(clip, pitch);
    } else {
        // Start a loop part-way: the same cycle, rotated to begin at the current phase.
        const Pcm& data = pcm(clip, pitch);
        // Frames become samples: in stereo, frame 1025 is sample 2050, and a buffer of 20000 is
        // laid out as 2050 to 19999, then 0 to 2049. Counting in whole frames keeps left and right
        // in place.
        const std::size_t at = fromFrame * static_cast<std::size_t>(channels_) % std::max<std::size_t>(1, data.samples.size());
        rotated.reserve(data.samples.size());
        rotated.insert(rotated.end(), data.samples.begin() + static_cast<long>(at), data.samples.end());
        rotated.insert(rotated.end(), data.samples.begin(), data.samples.begin() + static_cast<long>(at));
        if (!rotated.empty())
            chunk = mixer().QuickLoad_RAW(reinterpret_cast<Uint8*>(rotated.data()),
                                      static_cast<Uint32>(rotated.size() * sizeof(std::int16_t)));
    }
    if (!chunk) return;
    // -1 as the channel asks for any free one; as the loop count it means without end, while 0
    // plays once.
    const int channel = playOn(v.channel >= 0 ? v.channel : -1, chunk, v.loop ? -1 : 0);
    if (channel < 0) {
        // Only a rotated chunk is freed, as no cache knows of it; a cached one may be in use
        // elsewhere.
        if (!rotated.empty()) mixer().FreeChunk(chunk);
        return;
    }
    mixer().Volume(channel, mixVolume(volume));
    v.clip = &clip;
    v.channel = channel;
    v.chunk = chunk;
    // Moving the vector keeps its memory where it is, so the chunk's pointer into it stays valid.
    v.rotated = std::move(rotated);
    v.pitchStep = static_cast<float>(stepOf(pitch)) / kPitchSteps;
    v.startedMs = SDL_GetTicks64();
    v.startFrame = fromFrame;
}

void MixerAudioOutput::play(AudioSource& source, const AudioClip& clip, bool oneShot, float volume) {
    if (!open_) return;
    if (oneShot) {
        // A one-shot gets no voice, so several may overlap, and later calls of update or stop for
        // the source don't reach it.
        if (Mix_Chunk* c = chunkFor(clip, source.pitch)) {
            const int ch = playOn(-1, c, 0);
            if (ch >= 0) mixer().Volume(ch, mixVolume(volume));
        }
        return;
    }
    // A source has one voice at a time: playing again cuts off the sound before it.
    if (Voice* old = voiceOf(source)) {
        mixer().HaltChannel(old->channel);
        releaseVoice(*old);
        voices_.erase(source.instanceId());
    }
    Voice v;
    v.source = &source;
    // Looping is fixed at the start; update() looks at this copy and not at the source.
    v.loop = source.loop;
    startVoice(v, clip, source.pitch, 0, volume);
    if (v.channel >= 0) voices_[source.instanceId()] = std::move(v);
}

void MixerAudioOutput::stop(AudioSource& source) {
    if (!open_) return;
    if (Voice* v = voiceOf(source)) {
        mixer().HaltChannel(v->channel);
        releaseVoice(*v);
        voices_.erase(source.instanceId());
    }
}

void MixerAudioOutput::update(AudioSource& source) {
    if (!open_) return;
    Voice* v = voiceOf(source);
    if (!v) return;
    const float volume = sourceVolume(source);
    mixer().Volume(v->channel, mixVolume(volume));
    const float step = static_cast<float>(stepOf(source.pitch)) / kPitchSteps;
    // Comparing floats for equality works because both come from the same whole step divided by
    // kPitchSteps. A pitch change within one step therefore doesn't restart the loop.
    if (!v->loop || step == v->pitchStep || !v->clip) return;
    // Continue the loop at the same phase at the new pitch.
    const AudioClip& clip = *v->clip;
    const std::size_t oldFrames = pcm(clip, v->pitchStep).samples.size() / static_cast<std::size_t>(channels_);
    const std::size_t newFrames = pcm(clip, step).samples.size() / static_cast<std::size_t>(channels_);
    if (oldFrames == 0 || newFrames == 0) return;
    const double elapsedFrames = static_cast<double>(SDL_GetTicks64() - v->startedMs) * rate_ / 1000.0;
    // At 44100 Hz, 500 ms are 22050 frames; in a loop of 20000 that is frame 2050, a phase of
    // 0.1025. If the new pitch has 10000 frames, the loop goes on from frame 1025.
    const double phase = std::fmod(static_cast<double>(v->startFrame) + elapsedFrames, static_cast<double>(oldFrames)) /
                         static_cast<double>(oldFrames);
    const auto from = static_cast<std::size_t>(phase * static_cast<double>(newFrames)) % newFrames;
    // releaseVoice resets the channel to -1, so it is saved and put back to let startVoice reuse
    // the same one.
    const int channel = v->channel;
    mixer().HaltChannel(channel);
    releaseVoice(*v);
    v->channel = channel;
    startVoice(*v, clip, step, from, volume);
    if (v->channel < 0) voices_.erase(source.instanceId());
}

} // namespace citydrive
