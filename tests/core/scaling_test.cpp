#include <gtest/gtest.h>

#include "platform/scaling.h"

namespace {

TEST(Scaled, RoundsHalfAwayFromZero) {
    struct Case {
        double scale;
        double value;
        int32_t pixels;
    };
    const Case cases[] = {
        {1.0, 780, 780},   {1.5, 23, 35},    {1.5, 321, 482}, {1.5, 780, 1170},
        {1.25, 574, 718},  {1.25, 23, 29},   {1.0, 34.5, 35}, {1.0, 717.5, 718},
        {1.0, -34.5, -35}, {2.0, 574, 1148}, {1.5, 5, 8},     {1.5, 4, 6},
        {1.0, 3e9, 0},     {1.0, -3e9, 0},   {2.0, 2e9, 0},   {1.0, 2147483647.0, 2147483647},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scaledBy(c.scale, c.value), c.pixels) << c.scale << " x " << c.value;
    }
}

}  // namespace
