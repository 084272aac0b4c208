#pragma once
// The sound libraries under SDL print their own complaints on stderr when there is no sound
// device (ALSA's "ALSA lib confmisc.c:855:(parse_card) cannot find card '0'" and a dozen more
// lines). While one of these is alive they say nothing; the game says in one line of its own
// log whether sound is on.
namespace citydrive {

class AudioLibraryQuiet {
public:
    AudioLibraryQuiet();
    ~AudioLibraryQuiet();
    AudioLibraryQuiet(const AudioLibraryQuiet&) = delete;
    AudioLibraryQuiet& operator=(const AudioLibraryQuiet&) = delete;

private:
    void* alsa_ = nullptr;
};

} // namespace citydrive
