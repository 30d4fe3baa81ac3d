#include "model.h"

#include "number_text.h"

#include <gtest/gtest.h>

using namespace transformer;

TEST(MatchMains, TheFiveSettingsAndNothingElse)
{
    auto m = match_mains("120V 60Hz");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->volts, 120);
    EXPECT_EQ(m->hz, 60);
    EXPECT_FALSE(match_mains("240v 50Hz"));
}
