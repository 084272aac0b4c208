// The saved car selection is read one way everywhere: an index outside the list falls back to car 0.
#include <gtest/gtest.h>

#include <optional>

#include "engine/prefs/Prefs.h"
#include "game/state/SavedKeys.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

class SavedCarSelection : public WorldTest {};

TEST_F(SavedCarSelection, IndexesTheCarListAndFallsBackToTheFirstCarOutsideIt) {
    struct Case {
        std::optional<int> stored;
        int carCount;
        int expected;
    };
    const Case cases[] = {
        {std::nullopt, 5, 0}, {0, 5, 0}, {2, 5, 2}, {4, 5, 4}, {5, 5, 0}, {-1, 5, 0}, {3, 3, 0}, {1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : std::string("absent"));
        SCOPED_TRACE(c.carCount);
        Prefs::deleteKey("CarSelected");
        if (c.stored) Prefs::setInt("CarSelected", *c.stored);
        EXPECT_EQ(SavedProgress::selectedCar(c.carCount), c.expected);
    }
}

} // namespace
