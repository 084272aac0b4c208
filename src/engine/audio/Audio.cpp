/*
 * Parses WAV bytes into clips, caches them by name and turns calls on a source into requests to
 * one shared output device. A source keeps only a start time, a length and a loop flag, so whether
 * it is playing is worked out from game time and not asked of the device. With no device set,
 * sounds are still recorded in the played list and timed. The listener's pause count is shared by
 * the whole process, and the device hears of it only when it leaves or returns to zero.
 */
#include <cstring>
#include <map>

#include "engine/Assets.h"
#include "engine/EngineTypes.h"
#include "engine/Log.h"
#include "engine/ProcessValue.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace citydrive {
namespace {
// The device sounds go to (the platform's, while a window is open); none at start.
ProcessValue<AudioOutput*>& outputDevice() {
    static ProcessValue<AudioOutput*> o{nullptr};
    return o;
}
// How many pauses of the listener are in force (a process value: every test starts unpaused).
ProcessValue<int>& listenerPauses() {
    static ProcessValue<int> n{0};
    return n;
}
std::vector<PlayedSound>& playedList() {
    static std::vector<PlayedSound> p;
    return p;
}

// Each byte goes through unsigned char first: a plain char may be signed, and 0x80 would then
// spread ones over the higher bits. The caller makes sure that four bytes exist at `at`.
std::uint32_t le32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t le16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
} // namespace

std::shared_ptr<AudioClip> AudioClip::fromWav(std::string name, const std::string& b) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    bool fmt = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string id = b.substr(at, 4);
        const std::uint32_t size = le32(b, at + 4);
        const std::size_t body = at + 8;
        // A chunk that claims more bytes than remain rejects the whole file; this also keeps the
        // reads and the copy below inside the buffer.
        if (body + size > b.size()) return nullptr;
        if (id == "fmt " && size >= 16) {
            if (le16(b, body) != 1 || le16(b, body + 14) != 16) return nullptr; // PCM, 16-bit only
            clip->channels = le16(b, body + 2);
            clip->sampleRate = static_cast<int>(le32(b, body + 4));
            fmt = true;
        } else if (id == "data" && fmt) {
            // Two bytes make one sample, so an odd last byte is dropped: 7 bytes give 3 samples.
            clip->samples.resize(size / 2);
            std::memcpy(clip->samples.data(), b.data() + body, clip->samples.size() * 2);
            return clip->channels > 0 && clip->sampleRate > 0 ? clip : nullptr;
        }
        // Chunks start on even offsets: a 5-byte chunk with its body at 20 is followed by one at
        // 26, not 25.
        at = body + size + (size & 1);
    }
    return nullptr;
}

std::shared_ptr<const AudioClip> AudioClip::load(std::string_view name) {
    // Emptied with the other process-wide values: the assets folder may have changed.
    static ProcessValue<std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>> clips;
    auto& cache = clips.ref();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const auto path = Assets::soundPath(name);
    const auto bytes = Assets::readText(path);
    std::shared_ptr<const AudioClip> clip = bytes ? fromWav(std::string(name), *bytes) : nullptr;
    // Failures are not cached, so a missing sound is looked up and logged again on the next call.
    if (!clip) Log::error("No sound named \"" + std::string(name) + "\" (" + path.string() + ")");
    else cache.emplace(std::string(name), clip);
    return clip;
}

void AudioSource::setOutput(AudioOutput* o) {
    outputDevice() = o;
    if (o && AudioListener::paused()) o->setListenerPaused(true);
}

void AudioListener::pause() {
    if (++listenerPauses().ref() != 1) return;
    if (AudioOutput* out = outputDevice()) out->setListenerPaused(true);
}

void AudioListener::resume() {
    if (listenerPauses() == 0) return;
    // After two pauses the first resume leaves the count at 1 and the device stays silent; the
    // second reaches 0 and lets it go on.
    if (--listenerPauses().ref() != 0) return;
    if (AudioOutput* out = outputDevice()) out->setListenerPaused(false);
}

bool AudioListener::paused() { return listenerPauses() > 0; }
AudioOutput* AudioSource::output() { return outputDevice(); }
const std::vector<PlayedSound>& AudioSource::played() { return playedList(); }
void AudioSource::clearPlayed() { playedList().clear(); }

void AudioSource::play() {
    if (!isActiveAndEnabled() || !clip) return;
    startedAt_ = Time::time();
    // A 3-second clip at pitch 2 lasts 1.5 seconds. Length and loop flag are fixed here, so later
    // changes to pitch or loop don't alter isPlaying() until the next play().
    playingLength_ = pitch > 0 ? clip->length() / pitch : clip->length();
    looping_ = loop;
    playedList().push_back(PlayedSound{Time::frameCount(), gameObject().path(), clip->name, false});
    if (AudioOutput* out = outputDevice()) out->play(*this, *clip, false, mute ? 0 : volume);
}

void AudioSource::playOneShot(const AudioClipPtr& c, float volumeScale) {
    if (!isActiveAndEnabled() || !c) return;
    playedList().push_back(PlayedSound{Time::frameCount(), gameObject().path(), c->name, true});
    // The timing fields stay untouched, so isPlaying() goes on reporting the clip that play()
    // started.
    if (AudioOutput* out = outputDevice()) out->play(*this, *c, true, mute ? 0 : volume * volumeScale);
}

void AudioSource::stop() {
    // Any negative start time means not started, which isPlaying() and onDisable() test for.
    startedAt_ = -1;
    if (AudioOutput* out = outputDevice()) out->stop(*this);
}

bool AudioSource::isPlaying() const {
    if (startedAt_ < 0) return false;
    return looping_ || Time::time() < startedAt_ + playingLength_;
}

void AudioSource::refresh() {
    if (AudioOutput* out = outputDevice(); out && isPlaying()) out->update(*this);
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    if (startedAt_ >= 0) stop();
}

void registerAudioTypes() { TypeRegistry::add<AudioSource>(); }

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop);
}

} // namespace citydrive
