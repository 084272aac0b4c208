#pragma once
// The ten story missions' numbers: time limit, checkpoints to complete, counter suffix,
// money reward and completion title.
#include <string_view>

namespace citydrive::missions {

struct StoryMission {
    int number;
    float timeLimit;             // seconds loaded when the countdown ends
    int checkpoints;             // the checkpoint that completes the mission
    std::string_view counterSuffix;
    int reward;                  // money credited at completion
    std::string_view title;      // completion window title
};

inline constexpr StoryMission kStoryMissions[10] = {
    {1, 200, 11, "/11", 500, "Level 1 Complete"},  {2, 200, 5, "/5", 550, "Level 2 Complete"},
    {3, 200, 4, "/4", 600, "Level 3 Complete"},    {4, 200, 8, "/8", 650, "Level 4 Complete"},
    {5, 290, 20, "/20", 700, "Level 5 Complete"},  {6, 200, 2, "/2", 750, "Level 6 Complete"},
    {7, 180, 2, "/2", 800, "Level 7 Complete"},    {8, 200, 2, "/2", 850, "Level 8 Complete"},
    // Mission 9 pays 950.
    {9, 200, 2, "/2", 950, "Level 9 Complete"},    {10, 660, 22, "/22", 1000, "Level 10 Complete"},
};

// The mission with this number, or nullptr outside 1..10 (story not begun, or all done).
inline const StoryMission* storyMission(int number) {
    return number >= 1 && number <= 10 ? &kStoryMissions[number - 1] : nullptr;
}

} // namespace citydrive::missions
