// The one conversion of rand() draws into [0, 1).
#include <gtest/gtest.h>

#include <cstdlib>

#include "tessera/base/Random01.h"

namespace {

TEST(Random01Test, DrawsMapIntoTheHalfOpenUnitInterval) {
    struct Case {
        int drawn;
        float expected;
    };
    const Case cases[] = {
        {0, 0.0f},
        {1, 0x1p-31f},
        {1 << 30, 0.5f},
        // The largest draws round up to 2^31 as floats: they must still stay below 1.
        {RAND_MAX - 63, 0x1.fffffep-1f},
        {RAND_MAX, 0x1.fffffep-1f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tessera::random01FromRand(c.drawn), c.expected) << c.drawn;
        EXPECT_LT(tessera::random01FromRand(c.drawn), 1.0f) << c.drawn;
    }
    EXPECT_EQ(RAND_MAX, 2147483647);  // the range the scaling is made for
}

}  // namespace
