#pragma once
// The keys of the saved progress, letter for letter as the store holds them (the spellings
// are part of the saved data; do not correct them), and the small helpers every reader uses.
#include <string>
#include <string_view>

namespace citydrive::keys {

inline constexpr std::string_view ToatlMoney = "ToatlMoney";       // int, 0: the player's money
inline constexpr std::string_view SaveKilomater = "SaveKilomater"; // float, 0: distance driven (game km)
inline constexpr std::string_view CarSelected = "CarSelected";     // int, 0: index of the car driven
inline constexpr std::string_view UnlockCar = "UnlockCar";         // + car index: int, 1 = bought
inline constexpr std::string_view WhichLevel = "WhichLevel";       // int, 0: story progress 0..11
inline constexpr std::string_view Mode = "Mode";                   // int, 0: 1 story, 2 checkpoint, 3 free ride
inline constexpr std::string_view BestTime1 = "BestTime1";         // float, 0: best checkpoint run (min + s/100)
inline constexpr std::string_view Experince = "Experince";         // float, 0: experience towards a star
inline constexpr std::string_view ExperinceStar = "ExperinceStar"; // int, 0: experience stars
inline constexpr std::string_view PlayerName = "PlayerName";       // string, "": leaderboard name
inline constexpr std::string_view PlayerNameSetPart2 = "PlayerNameSetPart2"; // int marker: name generated

// "UnlockCar" followed by the index in decimal without leading zeros.
inline std::string unlockCarKey(int carIndex) { return std::string(UnlockCar) + std::to_string(carIndex); }

} // namespace citydrive::keys

namespace citydrive {

class SavedProgress {
public:
    // The distance with one decimal followed by " KM", as every menu shows it.
    static std::string kilometreText(float km);
    // Read-add-write on the stored money at the moment of the change; returns the new sum.
    static int addMoney(int amount);
    // The stored "CarSelected" as an index into a list of `carCount` cars: car 0 when the stored
    // value is outside the list (a tampered or older store), so every reader falls back alike.
    static int selectedCar(int carCount);
    // Experience towards the next star plus `amount`; a stored value that is not a finite
    // number (a tampered store) counts as none, and the sum stays a finite float.
    static float addExperience(float amount);
    // One more experience star, saturating at the largest int instead of wrapping.
    static int addStar();
};

} // namespace citydrive
