// Mipmap levels made on the CPU: each level is half the size of the one above and each of its
// pixels is the rounded mean of the 2x2 block it covers.
#include <gtest/gtest.h>

#include "platform/Image2D.h"

namespace citydrive {
namespace {

Image2D filled(int w, int h, std::uint8_t (*value)(int x, int y, int c)) {
    Image2D img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) img.at(x, y)[c] = value(x, y, c);
    return img;
}

TEST(Image2DMipmaps, EachPixelIsTheRoundedMeanOfItsBlock) {
    // 4x2, channel c of pixel (x, y) = 10 * x + 100 * y + c.
    const Image2D top = filled(4, 2, [](int x, int y, int c) { return static_cast<std::uint8_t>(10 * x + 100 * y + c); });
    const Image2D half = top.halved();
    ASSERT_EQ(half.width, 2);
    ASSERT_EQ(half.height, 1);
    for (int c = 0; c < 4; ++c) {
        // (0 + 10 + 100 + 110) / 4 = 55 and (20 + 30 + 120 + 130) / 4 = 75, plus the channel.
        EXPECT_EQ(half.at(0, 0)[c], 55 + c);
        EXPECT_EQ(half.at(1, 0)[c], 75 + c);
    }
    // Rounded to nearest: 0, 0, 1, 1 gives 0.5 → 1; 0, 0, 0, 1 gives 0.25 → 0.
    const Image2D halfUp = filled(2, 2, [](int, int y, int) { return static_cast<std::uint8_t>(y); }).halved();
    EXPECT_EQ(halfUp.at(0, 0)[0], 1);
    const Image2D halfDown = filled(2, 2, [](int x, int y, int) { return static_cast<std::uint8_t>(x * y); }).halved();
    EXPECT_EQ(halfDown.at(0, 0)[0], 0);
}

TEST(Image2DMipmaps, AOnePixelSideRepeatsAndTheChainEndsAtOnePixel) {
    const Image2D column = filled(1, 4, [](int, int y, int) { return static_cast<std::uint8_t>(40 * y); });
    const Image2D half = column.halved();
    ASSERT_EQ(half.width, 1);
    ASSERT_EQ(half.height, 2);
    EXPECT_EQ(half.at(0, 0)[0], 20);  // rows 0 and 1
    EXPECT_EQ(half.at(0, 1)[0], 100); // rows 2 and 3

    Image2D level = filled(128, 32, [](int, int, int) { return std::uint8_t{200}; });
    int levels = 1;
    while (level.width > 1 || level.height > 1) {
        level = level.halved();
        ++levels;
    }
    EXPECT_EQ(levels, 8); // 128 → 64 → … → 1 wide, the height stopping at 1 on the way
    EXPECT_EQ(level.at(0, 0)[3], 200);
}

} // namespace
} // namespace citydrive
