// The device context: the recording test device and the Qt back-buffer backend.
#include "support/TTestDC.h"

#include <gtest/gtest.h>

TEST(TestDC, FixedMetricsFollowTheFontHeight)
{
    TTestDC dc;
    TFont font(TFontSpec{-16, 400, false, false, false, "Times New Roman"});
    dc.SelectFont(font);
    TTextMetrics m = dc.GetTextMetrics();
    EXPECT_EQ(16, m.tmHeight);
    EXPECT_EQ(4, m.tmDescent);
    EXPECT_EQ(12, m.tmAscent);
    EXPECT_EQ(TSize(24, 16), dc.GetTextExtent("abc"));
    EXPECT_TRUE(dc.IsFontSelected(font));
}
