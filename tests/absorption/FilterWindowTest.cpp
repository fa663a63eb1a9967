/*
 * Checks that FilterWindow::fill writes a 512-point window that starts at zero, ends within
 * rounding of zero, sums to 512, is symmetric about 255.5 and peaks at the middle pair.
 */
#include "absorption/FilterWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace
{
TEST(FilterWindow, BlackmanOver512PointsSummingTo512AndPeakingAtTheMiddlePair)
{
    std::vector<double> w(512);
    FilterWindow::fill(w);

    EXPECT_EQ(w[0], 0.0);
    EXPECT_NEAR(w[511], 0.0, 1e-15);
    EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0), 512.0, 1e-12);
    for (std::size_t i = 0; i < 256; ++i)
        EXPECT_NEAR(w[i], w[511 - i], 1e-14) << "symmetric about 255.5 at " << i;

    EXPECT_NEAR(w[255], 2.3855748, 1e-7);
    EXPECT_NEAR(w[256], 2.3855748, 1e-7);
    const double largest = *std::max_element(w.begin(), w.end());
    // An even length has no single middle sample, so the maximum must be one of the two samples
    // either side of 255.5.
    EXPECT_TRUE(largest == w[255] || largest == w[256]);
}
} // namespace
