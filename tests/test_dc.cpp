// The device context: the recording test device and the Qt back-buffer backend.
#include "platform/TDC.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/TQtDC.h"
#include "support/TTestDC.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <numeric>

namespace
{
// A COLORREF keeps red in its lowest byte, so kRed is the number 255, the value that the recorded
// call "SetTextColor 255" shows further down. kWhite doubles as the colour of untouched surface in
// the checks.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The sign of height matters and is passed on as given: a negative one asks for a character
// height, a positive one for the height of the whole cell. Weight 400 is regular, 700 is bold.
TFontSpec Spec(int height, const char* face, int weight = 400)
{
    TFontSpec s;
    s.height = height;
    s.weight = weight;
    s.faceName = face;
    return s;
}

// Pixels of colour c inside rect r of the device.
int Count(const TDC& dc, const TRect& r, COLORREF c)
{
    // Reads through GetPixel, so callers that moved the window origin or set a clip put them back
    // first; otherwise the rectangle would not mean device pixels.
    int n = 0;
    // Right and bottom are left out, as in the drawing calls: TRect(0, 0, 64, 48) covers the
    // default surface exactly, 3072 pixels. The comparison adds 0 or 1 to the count.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += dc.GetPixel(x, y) == c;
    return n;
}

// The same drawing rules hold on both devices; each check runs on each.
struct DeviceCase {
    // Becomes the suffix of the test's name, so it has to be unique and made of letters, digits or
    // underscores, as googletest demands.
    const char* name;
    // Takes width and height and hands the new device over to the caller.
    std::function<std::unique_ptr<TDC>(int, int)> make;
};

// A check written with TEST_P on this fixture runs once for each DeviceCase, so an expected number
// must hold for both devices. What depends on real fonts or on recording goes into the plain TEST
// blocks below.
class BothDevices : public ::testing::TestWithParam<DeviceCase>
{
  protected:
    // The default 64 by 48 is repeated as a literal in the counts over the whole surface; changing
    // it here means changing those too. Each call gives a fresh white device with default state.
    std::unique_ptr<TDC> Make(int w = 64, int h = 48) { return GetParam().make(w, h); }
};

} // namespace

// The last argument turns the case's name into the test's suffix, which gives names such as
// DC/BothDevices.LinesLeaveOutTheirEndPoint/Qt instead of a bare index.
INSTANTIATE_TEST_SUITE_P(
    DC, BothDevices,
    ::testing::Values(
        DeviceCase{"Test", [](int w, int h) { return std::unique_ptr<TDC>(new TTestDC(w, h)); }},
        DeviceCase{"Qt",
                   [](int w, int h) { return std::unique_ptr<TDC>(new TQtDC(TSize(w, h))); }}),
    [](const ::testing::TestParamInfo<DeviceCase>& info) { return std::string(info.param.name); });

// The rectangle is 10 by 6. Its right and bottom edges are excluded anyway, and a null pen leaves
// out one more column and row, so 9 by 5 pixels are filled: x from 2 to 10, y from 3 to 7. A
// caller that wants a full w by h area must therefore add one to both.
TEST_P(BothDevices, RectangleWithNullPenFillsOnePixelShort)
{
    auto dc = Make();
    dc->SelectPen(TPen::Null());
    dc->SelectBrush(TBrush::Solid(kRed));
    dc->Rectangle(TRect(2, 3, 12, 9)); // the page fill passes width + 1 and height + 1
    EXPECT_EQ(9 * 5, Count(*dc, TRect(0, 0, 64, 48), kRed));
    // The last filled pixel, followed by its right and lower neighbours, which pin both edges.
    EXPECT_EQ(kRed, dc->GetPixel(10, 7));
    EXPECT_EQ(kWhite, dc->GetPixel(11, 7));
    EXPECT_EQ(kWhite, dc->GetPixel(10, 8));
}

TEST_P(BothDevices, RectangleFramesWithThePenAndFillsInside)
{
    auto dc = Make();
    dc->SelectPen(TPen::Black());
    dc->SelectBrush(TBrush::Solid(kBlue));
    dc->Rectangle(TRect(10, 10, 20, 16));
    // The outline of a 10 by 6 rectangle: two rows of 10 and two columns of the 4 pixels between
    // them, 28 in all. The fill takes the remaining 8 by 4, so the two counts add up to 60.
    EXPECT_EQ(2 * 10 + 2 * 4, Count(*dc, TRect(0, 0, 64, 48), kBlack));
    EXPECT_EQ(8 * 4, Count(*dc, TRect(0, 0, 64, 48), kBlue));
    EXPECT_EQ(kBlack, dc->GetPixel(19, 15));
    EXPECT_EQ(kWhite, dc->GetPixel(20, 16));

    // An inside-frame pen 3 wide keeps its frame within the rectangle.
    auto wide = Make();
    wide->SelectPen(TPen::InsideFrame(kRed, 3));
    wide->SelectBrush(TBrush::Null());
    wide->Rectangle(TRect(10, 10, 30, 30));
    // The frame grows inward: 400 pixels less a hole of 14 by 14 leaves 204. A pen centred on the
    // edge would spill outside and change the count. The hole starts at 10 + 3 = 13.
    EXPECT_EQ(20 * 20 - 14 * 14, Count(*wide, TRect(0, 0, 64, 48), kRed));
    EXPECT_EQ(kWhite, wide->GetPixel(13, 13));
}

TEST_P(BothDevices, LinesLeaveOutTheirEndPoint)
{
    auto dc = Make();
    dc->MoveTo(5, 5);
    // Lays x from 5 to 14 and moves the current position to (15, 5). The corner pixel is left for
    // the next line, which starts there and lays y from 5 to 11. That makes 10 + 7 pixels with
    // none drawn twice, which matters for inverting pens.
    dc->LineTo(15, 5);
    dc->LineTo(15, 12);
    EXPECT_EQ(TPoint(15, 12), dc->GetCurrentPosition());
    EXPECT_EQ(10 + 7, Count(*dc, TRect(0, 0, 64, 48), kBlack));
    EXPECT_EQ(kBlack, dc->GetPixel(5, 5));
    EXPECT_EQ(kBlack, dc->GetPixel(15, 5));
    EXPECT_EQ(kWhite, dc->GetPixel(15, 12));

    auto diagonal = Make();
    diagonal->Polyline({TPoint(0, 0), TPoint(8, 8)});
    // The pixels (0, 0) to (7, 7); the end point (8, 8) is left out here as well.
    EXPECT_EQ(8, Count(*diagonal, TRect(0, 0, 64, 48), kBlack));
    EXPECT_EQ(kBlack, diagonal->GetPixel(7, 7));
    // Polyline neither uses nor moves the current position, unlike LineTo.
    EXPECT_EQ(TPoint(0, 0), diagonal->GetCurrentPosition());
    // Very short segments show the rule at the joints: the first lays just (30, 30), the second
    // (31, 30) and (31, 29). The end (31, 28) stays white.
    diagonal->Polyline({TPoint(30, 30), TPoint(31, 30), TPoint(31, 28)});
    EXPECT_EQ(kBlack, diagonal->GetPixel(30, 30));
    EXPECT_EQ(kBlack, diagonal->GetPixel(31, 30));
    EXPECT_EQ(kBlack, diagonal->GetPixel(31, 29));
    EXPECT_EQ(kWhite, diagonal->GetPixel(31, 28));
}

TEST_P(BothDevices, InvertingAndNotDrawingTwiceRestoreThePicture)
{
    auto dc = Make();
    dc->SetPixel(4, 4, RGB(10, 200, 30));
    dc->InvertRect(TRect(2, 2, 8, 8));
    // Each channel becomes 255 minus itself: 10 gives 245, 200 gives 55, 30 gives 225. A second
    // inversion brings the old value back.
    EXPECT_EQ(RGB(245, 55, 225), dc->GetPixel(4, 4));
    EXPECT_EQ(kBlack, dc->GetPixel(2, 2));
    EXPECT_EQ(kWhite, dc->GetPixel(8, 8));
    dc->InvertRect(TRect(2, 2, 8, 8));
    EXPECT_EQ(RGB(10, 200, 30), dc->GetPixel(4, 4));
    EXPECT_EQ(kWhite, dc->GetPixel(2, 2));

    // The interactive resize frame: R2_NOT, null brush, dotted pen.
    dc->SetROP2(TRop2::Not);
    // In transparent mode the gaps between the dots are left alone. In opaque mode they would be
    // drawn too, and the upper bound of 56 below would not hold.
    dc->SetBkMode(TBkMode::Transparent);
    dc->SelectBrush(TBrush::Null());
    dc->SelectPen(TPen::Dotted(kBlack));
    dc->Rectangle(TRect(10, 10, 30, 20));
    // The extra 1 is the coloured pixel at (4, 4), which is not white but was not touched by the
    // frame.
    int changed = 64 * 48 - Count(*dc, TRect(0, 0, 64, 48), kWhite) - 1;
    EXPECT_GT(changed, 20);
    EXPECT_LT(changed, 56); // dotted: about every other pixel of the 56-pixel outline
    EXPECT_EQ(kWhite, dc->GetPixel(20, 15));
    dc->Rectangle(TRect(10, 10, 30, 20));
    // The second pass must hit exactly the same dots as the first, so the dot pattern has to start
    // at the same phase each time. Just the pixel at (4, 4) is then left not white.
    EXPECT_EQ(64 * 48 - 1, Count(*dc, TRect(0, 0, 64, 48), kWhite));

    // XOR with a colour, twice.
    dc->SetROP2(TRop2::XorPen);
    dc->SelectPen(TPen::Solid(RGB(0, 255, 0)));
    dc->MoveTo(0, 30);
    dc->LineTo(10, 30);
    // White XOR green clears the green channel: (255, 255, 255) becomes (255, 0, 255).
    EXPECT_EQ(RGB(255, 0, 255), dc->GetPixel(3, 30));
    // The first LineTo left the current position at (10, 30), so it has to be set back before the
    // line can be retraced.
    dc->MoveTo(0, 30);
    dc->LineTo(10, 30);
    EXPECT_EQ(kWhite, dc->GetPixel(3, 30));
}

TEST_P(BothDevices, ClipAndWindowOriginApplyToEveryDrawing)
{
    auto dc = Make();
    dc->SetWindowOrg(TPoint(100, 200)); // page coordinates of a view scrolled to (100, 200)
    // With the origin at (100, 200), this lands on device pixels (0, 0) to (3, 3), the 16 counted
    // after the origin is put back.
    dc->FillRect(TRect(100, 200, 104, 204), TBrush::Solid(kRed));
    dc->SetWindowOrg(TPoint(0, 0));
    EXPECT_EQ(16, Count(*dc, TRect(0, 0, 4, 4), kRed));

    dc->SetClipRect(TRect(10, 10, 20, 20));
    EXPECT_EQ(TRect(10, 10, 20, 20), dc->GetClipBox());
    // The new clip is the overlap with the old one: left max(10, 15), top max(10, 0), right
    // min(20, 40), bottom min(20, 40). The fill of the whole surface then reaches 5 by 10 = 50
    // pixels.
    dc->IntersectClipRect(TRect(15, 0, 40, 40));
    EXPECT_EQ(TRect(15, 10, 20, 20), dc->GetClipBox());
    dc->FillRect(TRect(0, 0, 64, 48), TBrush::Solid(kBlue));
    dc->RemoveClip();
    EXPECT_EQ(50, Count(*dc, TRect(0, 0, 64, 48), kBlue));
    EXPECT_EQ(TRect(0, 0, 64, 48), dc->GetClipBox());
    // The columns run from 0 to 63, so x = 64 is the first one off the surface.
    EXPECT_EQ(CLR_INVALID, dc->GetPixel(64, 0));
}

TEST_P(BothDevices, AClippedLineLaysThePixelsOfTheWholeLineInsideTheClip)
{
    // Dotted lines keep their phase from where each segment starts, in every
    // direction, with the gaps filled; a solid one is clipped the same way.
    auto draw = [](TDC& dc) {
        // An origin other than (0, 0) makes the clip, given in device coordinates, and the
        // drawing, given in page coordinates, differ: device (9, 8) is page (12, 15).
        dc.SetWindowOrg(TPoint(3, 7));
        // Opaque gaps are painted red, so a pattern that slipped by one pixel shows as black and
        // red changing places, inside the clip, at the pixel where it happens.
        dc.SetBkMode(TBkMode::Opaque);
        dc.SetBkColor(kRed);
        dc.SelectBrush(TBrush::Null());
        dc.SelectPen(TPen::Dotted(kBlack));
        // The clip below is (12, 15)-(44, 44) in these coordinates.
        dc.Rectangle(TRect(14, 18, 50, 40));
        // The path runs left, up, right, down and diagonally, and its segments enter the clip from
        // different sides. The first starts at x = 55, beyond the clip's right edge at 44, so its
        // dots must be counted from there and not from the edge.
        dc.Polyline({TPoint(55, 31), TPoint(5, 31), TPoint(5, 30), TPoint(21, 30), TPoint(21, 50),
                     TPoint(23, 50), TPoint(23, 10), TPoint(40, 44)});
        dc.SelectPen(TPen::Solid(kBlue));
        // Both solid lines start and end outside the clip, one crossing it leftwards and one
        // upwards.
        dc.Polyline({TPoint(60, 25), TPoint(8, 25)});
        dc.Polyline({TPoint(30, 60), TPoint(30, 0)});
    };
    auto whole = Make();
    draw(*whole);
    auto clipped = Make();
    const TRect clip(9, 8, 41, 37); // device coordinates
    // Set while the origin is still (0, 0), so these numbers are device coordinates. Drawing moves
    // the origin afterwards, and the clip has to stay where it is on the surface.
    clipped->SetClipRect(clip);
    draw(*clipped);
    // Clip and origin go back before reading, so that the loop sees the whole of both surfaces in
    // device coordinates.
    clipped->RemoveClip();
    clipped->SetWindowOrg(TPoint(0, 0));
    whole->SetWindowOrg(TPoint(0, 0));
    int inked = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool inside = clip.Contains(TPoint(x, y));
            const COLORREF expected = inside ? whole->GetPixel(x, y) : kWhite;
            EXPECT_EQ(clipped->GetPixel(x, y), expected) << x << ", " << y;
            inked += inside && expected != kWhite;
        }
    // Two blank pictures would match as well; this makes sure that the comparison had something to
    // compare.
    EXPECT_GT(inked, 60);
}

TEST_P(BothDevices, PixelBlocksGoBackExactly)
{
    auto dc = Make();
    dc->FillRect(TRect(0, 0, 64, 48), TBrush::Solid(RGB(1, 2, 3)));
    dc->SetPixel(5, 6, RGB(200, 100, 50));
    TPixelImage block = dc->ReadPixels(TRect(4, 4, 10, 8));
    ASSERT_EQ(6, block.width);
    // Block pixel (1, 2) is surface pixel (5, 6), as the block starts at (4, 4). Image pixels are
    // ordered alpha, red, green, blue: C8, 64 and 32 are 200, 100 and 50. This is not the byte
    // order of a COLORREF.
    EXPECT_EQ(0xFFC86432u, block.Pixel(1, 2));
    // Columns 62 to 65 are asked for but the surface ends at 63. The block keeps its full width,
    // and pixel 3, column 65, comes back with alpha 0.
    TPixelImage outside = dc->ReadPixels(TRect(62, 0, 66, 1));
    EXPECT_EQ(0u, outside.Pixel(3, 0) >> 24);

    dc->FillRect(TRect(0, 0, 64, 48), TBrush::Solid(kWhite));
    dc->DrawImage(4, 4, block);
    EXPECT_EQ(RGB(200, 100, 50), dc->GetPixel(5, 6));
    EXPECT_EQ(RGB(1, 2, 3), dc->GetPixel(4, 4));
    // The block is 6 wide and drawn at 4, so it ends at column 9 and column 10 must be untouched.
    EXPECT_EQ(kWhite, dc->GetPixel(10, 4));
}

TEST_P(BothDevices, PicturesKeepTheirTransparencyWhenStretched)
{
    auto dc = Make();
    TPixelImage picture(2, 2, 0xFFFF0000u); // red, with a transparent top-right pixel
    picture.SetPixel(1, 0, 0x00000000u);
    dc->StretchImage(TRect(10, 10, 20, 20), picture);
    // Each source pixel becomes a 5 by 5 square; the transparent one takes away 25 of 100. The
    // exact count also rules out blended colours where the squares meet.
    EXPECT_EQ(75, Count(*dc, TRect(0, 0, 64, 48), kRed));
    EXPECT_EQ(kWhite, dc->GetPixel(17, 12));
    EXPECT_EQ(kRed, dc->GetPixel(12, 17));
}

TEST_P(BothDevices, MemorySurfacesCopyToTheScreen)
{
    auto screen = Make();
    std::unique_ptr<TDC> memory = screen->CreateCompatible(TSize(8, 4));
    EXPECT_EQ(TSize(8, 4), memory->GetSurfaceSize());
    memory->SelectPen(TPen::Null());
    memory->SelectBrush(TBrush::Solid(kBlue));
    // With a null pen, one more than the size in both directions is needed to cover the full 8 by
    // 4 surface.
    memory->Rectangle(TRect(0, 0, 9, 5));
    screen->BitBlt(20, 30, 8, 4, *memory, 0, 0);
    EXPECT_EQ(32, Count(*screen, TRect(0, 0, 64, 48), kBlue));
    EXPECT_EQ(kBlue, screen->GetPixel(27, 33));
    EXPECT_EQ(kWhite, screen->GetPixel(28, 33));
}

TEST_P(BothDevices, AnEmptySurfaceTakesEveryCallAndShowsNothing)
{
    auto screen = Make();
    std::unique_ptr<TDC> empty = screen->CreateCompatible(TSize(0, 0));
    empty->SetTextAlign(TA_UPDATECP);
    empty->Rectangle(TRect(0, 0, 5, 5));
    // Nothing can be drawn, yet the current position still moves to (4, 4).
    empty->LineTo(4, 4);
    empty->InvertRect(TRect(0, 0, 5, 5));
    // With TA_UPDATECP the text starts at the current position and the coordinates (0, 0) are
    // ignored. The position then advances by the text's width, hence 4 plus the extent below.
    empty->TextOut(0, 0, "abc");
    empty->DrawImage(0, 0, TPixelImage(2, 2));
    EXPECT_EQ(CLR_INVALID, empty->GetPixel(0, 0));
    EXPECT_EQ(TPoint(4 + empty->GetTextExtent("abc").cx, 4), empty->GetCurrentPosition());
    screen->BitBlt(0, 0, 5, 5, *empty, 0, 0);
    EXPECT_EQ(RGB(255, 255, 255), screen->GetPixel(0, 0));
}

TEST_P(BothDevices, TextAdvancesTheCurrentPositionByItsExtent)
{
    auto dc = Make(200, 40);
    TFont font(Spec(-16, "Times New Roman"));
    dc->SelectFont(font);
    dc->SetTextCharacterExtra(1);
    std::array<int, 256> widths = dc->GetCharWidths();
    TSize extent = dc->GetTextExtent("Hello");
    // The table holds the widths without the extra spacing; the extent adds it once per character,
    // the last one included: 5 for "Hello".
    EXPECT_EQ(widths['H'] + widths['e'] + 2 * widths['l'] + widths['o'] + 5, extent.cx);
    EXPECT_EQ(dc->GetTextMetrics().tmHeight, extent.cy);

    dc->SetTextAlign(TA_BASELINE | TA_UPDATECP);
    // This is the real starting point, on the baseline; TextOut's own (0, 0) plays no part under
    // TA_UPDATECP.
    dc->MoveTo(7, 30);
    dc->SetBkMode(TBkMode::Opaque);
    dc->SetBkColor(kBlue);
    dc->TextOut(0, 0, "Hello");
    EXPECT_EQ(TPoint(7 + extent.cx, 30), dc->GetCurrentPosition());
    // The opaque cell starts at the baseline minus the ascent.
    int top = 30 - dc->GetTextMetrics().tmAscent;
    EXPECT_NE(kWhite, dc->GetPixel(7, top));
    EXPECT_EQ(kWhite, dc->GetPixel(7, top - 1));
    // The opaque cell ends exactly where the next text would begin, so consecutive runs neither
    // overlap nor leave a gap.
    EXPECT_EQ(kWhite, dc->GetPixel(7 + extent.cx, top + 1));
}

TEST_P(BothDevices, OpaqueExtTextOutFillsItsRectangleAndClipsToIt)
{
    auto dc = Make(200, 40);
    TFont font(Spec(-16, "Times New Roman"));
    dc->SelectFont(font);
    dc->SetBkMode(TBkMode::Transparent);
    dc->SetBkColor(kBlack);
    dc->SetTextColor(kRed);
    const TRect box(20, 0, 40, 30);
    // ETO_OPAQUE fills the rectangle with the background colour even though the mode is
    // transparent. Ten wide letters cannot fit into 20 pixels, so ETO_CLIPPED has something to
    // cut.
    dc->ExtTextOut(20, 5, ETO_OPAQUE | ETO_CLIPPED, &box, "WWWWWWWWWW");
    EXPECT_EQ(kBlack, dc->GetPixel(39, 29));
    EXPECT_EQ(kBlack, dc->GetPixel(20, 0));
    // Nothing of the text outside the rectangle.
    EXPECT_EQ(20 * 40, Count(*dc, TRect(0, 0, 20, 40), kWhite));
    // This area, the one to the left and the one below make up the whole surface apart from the
    // box, so no stray pixel can be missed.
    EXPECT_EQ(160 * 40, Count(*dc, TRect(40, 0, 200, 40), kWhite));
    EXPECT_EQ(20 * 10, Count(*dc, TRect(20, 30, 40, 40), kWhite));
}

// --- Test device only ---------------------------------------------------------------

TEST(TestDC, MetricsAreFixedByTheFontHeight)
{
    // The height handed to Spec, then the metrics expected for it, in pixels.
    struct Row {
        int height;
        int cell, ascent, descent, width;
    };
    // In each row ascent and descent add up to the cell, and the width is half the cell rounded
    // down: 22 gives 11, 15 gives 7.
    const Row rows[] = {
        {-16, 16, 12, 4, 8},  // the page font's base size
        {-22, 22, 17, 5, 11}, // FONT SIZE 3 step
        {15, 15, 12, 3, 7},   // a positive height is the cell height
        {0, 16, 12, 4, 8},    // the default
    };
    for (const Row& row : rows) {
        TTestDC dc;
        TFont font(Spec(row.height, "Times New Roman"));
        dc.SelectFont(font);
        TTextMetrics m = dc.GetTextMetrics();
        EXPECT_EQ(row.cell, m.tmHeight) << row.height;
        EXPECT_EQ(row.ascent, m.tmAscent) << row.height;
        EXPECT_EQ(row.descent, m.tmDescent) << row.height;
        // One accented letter stands for the fixed width; the extent of "abc" below, three times
        // that width, confirms it for plain letters.
        EXPECT_EQ(row.width, dc.GetCharWidths()[0xE9]) << row.height;
        EXPECT_EQ(TSize(3 * row.width, row.cell), dc.GetTextExtent("abc")) << row.height;
    }
}

TEST(TestDC, RecordsEveryCallWithTheStateItWasMadeIn)
{
    TTestDC dc(100, 100);
    dc.SetTextColor(kRed);
    dc.SetTextAlign(TA_BASELINE);
    dc.TextOut(3, 20, "ab");
    std::unique_ptr<TDC> memory = dc.CreateCompatible(TSize(10, 10));
    // Turns the white memory surface black in its corner, which the copy then carries to (1, 2) of
    // the device; the last check reads it there.
    memory->InvertRect(TRect(0, 0, 5, 5));
    dc.BitBlt(1, 2, 10, 10, *memory, 0, 0);

    // A memory surface writes into the log of the device that made it, marked with its number, and
    // BitBlt names its source by the same number. Order and spelling of the lines are compared
    // exactly, so a new or reworded entry breaks this.
    EXPECT_EQ("SetTextColor 255\n"
              "SetTextAlign 24\n"
              "TextOut 3, 20 \"ab\"\n"
              "CreateCompatible 10, 10\n"
              "[1] InvertRect 0, 0, 5, 5\n"
              "BitBlt 1, 2, 10, 10, 1, 0, 0\n",
              dc.Log());
    std::vector<TTestDC::TCall> texts = dc.CallsNamed("TextOut");
    ASSERT_EQ(1u, texts.size());
    // Each recorded call carries the state that was in force when it was made, so checks need not
    // search the log backwards for the last setter.
    EXPECT_EQ(kRed, texts[0].textColor);
    EXPECT_EQ(TA_BASELINE, texts[0].textAlign);
    EXPECT_EQ(kBlack, dc.GetPixel(1, 2));
}

TEST(TestDC, APrinterIsAPrinterAndItsMemorySurfacesAreNot)
{
    // The third argument makes the device a printer. CreateCompatible does not pass that on.
    TTestDC printer(10, 10, true);
    EXPECT_TRUE(printer.IsPrinter());
    EXPECT_FALSE(printer.CreateCompatible(TSize(2, 2))->IsPrinter());
}

TEST(DCState, SaveAndRestoreBringBackTheWholeState)
{
    TTestDC dc;
    TFont font(Spec(-20, "Courier New"));
    // Stores the initial state; everything set up to RestoreDC is expected to be undone, including
    // clip and origin.
    dc.SaveDC();
    dc.SelectFont(font);
    dc.SelectPen(TPen::Dotted(kRed));
    dc.SetClipRect(TRect(1, 1, 5, 5));
    dc.SetWindowOrg(TPoint(3, 4));
    EXPECT_TRUE(dc.IsFontSelected(font));
    dc.RestoreDC();
    EXPECT_TRUE(dc.IsFontSelected(TFont::Stock(TStockFont::System)));
    EXPECT_EQ(TPen::Black(), dc.GetPen());
    // The full surface of a device made without a size, 640 by 480.
    EXPECT_EQ(TRect(0, 0, 640, 480), dc.GetClipBox());
    EXPECT_EQ(TPoint(0, 0), dc.GetWindowOrg());
    dc.RestoreDC(); // nothing saved: nothing happens
    EXPECT_EQ(TPen::Black(), dc.GetPen());
}

TEST(DCState, AFontIsKnownByItsIdentityNotItsDescription)
{
    TTestDC dc;
    // Two fonts with equal descriptions are still two fonts. Code that asks IsFontSelected has to
    // hold on to the same TFont it selected, not build an equal one.
    TFont first(Spec(-16, "Times New Roman"));
    TFont second(Spec(-16, "Times New Roman"));
    dc.SelectFont(first);
    EXPECT_TRUE(dc.IsFontSelected(first));
    EXPECT_FALSE(dc.IsFontSelected(second));
}

// --- Qt backend only --------------------------------------------------------------

TEST(QtDC, FontsOfTheDesignResolveWithTheirOwnWidths)
{
    QImage image(200, 50, QImage::Format_RGB32);
    // A new QImage has undefined contents, so it must be filled before anything is drawn or read.
    image.fill(Qt::white);
    TQtDC dc(image);

    TFont serif(Spec(-16, "Times New Roman"));
    dc.SelectFont(serif);
    std::array<int, 256> w = dc.GetCharWidths();
    EXPECT_GT(w['W'], w['i']);
    EXPECT_GT(w[' '], 0);
    EXPECT_EQ(w['e'], w[0xE9]); // é is as wide as e in the Liberation faces
    TTextMetrics m = dc.GetTextMetrics();
    EXPECT_EQ(m.tmAscent + m.tmDescent, m.tmHeight);
    // The 16 is the height of the characters without internal leading, so the cell is at least
    // that high and the surplus is the leading: a cell of 19 would report 3.
    EXPECT_GE(m.tmHeight, 16);
    EXPECT_EQ(m.tmHeight - 16, m.tmInternalLeading);

    TFont mono(Spec(-16, "Courier New"));
    dc.SelectFont(mono);
    w = dc.GetCharWidths();
    EXPECT_EQ(w['W'], w['i']);
    EXPECT_EQ(w['W'], w['.']);
    EXPECT_GT(w['W'], 0);

    // A positive height is the cell height.
    TFont cell(Spec(20, "Times New Roman"));
    dc.SelectFont(cell);
    // The font chosen must not exceed the height asked for, and whole-pixel rounding may leave it
    // up to two pixels short.
    EXPECT_LE(dc.GetTextMetrics().tmHeight, 20);
    EXPECT_GE(dc.GetTextMetrics().tmHeight, 18);

    // Bold is wider than regular.
    TFont bold(Spec(-16, "Times New Roman", 700));
    dc.SelectFont(bold);
    std::array<int, 256> wb = dc.GetCharWidths();
    dc.SelectFont(serif);
    w = dc.GetCharWidths();
    // Widths are whole pixels, so a single letter can come out equal in both weights; the sum over
    // a to z shows the difference reliably. The + 1 makes z part of the range.
    EXPECT_GT(std::accumulate(wb.begin() + 'a', wb.begin() + 'z' + 1, 0),
              std::accumulate(w.begin() + 'a', w.begin() + 'z' + 1, 0));
}

TEST(QtDC, TheWindowsFacesDrawWithTheirLinuxFacesAndNoUserInterfaceIsMonospace)
{
    const struct {
        const char* face;
        const char* drawnWith;
    } rows[] = {
        {"MS Sans Serif", "Liberation Sans"},    // the dialog and tip font
        {"ms sans serif", "Liberation Sans"},    // faces are named in any case
        {"Times New Roman", "Liberation Serif"}, // the page faces
        {"Courier New", "Liberation Mono"},
    };
    for (const auto& row : rows) {
        // Asks Qt directly, without a TQtDC. QFontInfo reports the font that was really matched,
        // whereas QFont would repeat the name requested.
        QFont font(QString::fromLatin1(row.face));
        font.setPointSize(8);
        EXPECT_EQ(QFontInfo(font).family().toStdString(), row.drawnWith) << row.face;
    }
    // Qt's own menus and tips, and the generic families, are drawn proportionally.
    EXPECT_FALSE(QFontInfo(QApplication::font()).fixedPitch())
        << QFontInfo(QApplication::font()).family().toStdString();
    // A wrong match for a generic family could fall back to a monospaced face, which is what
    // fixedPitch would reveal.
    for (const char* generic : {"sans-serif", "serif"}) {
        EXPECT_FALSE(QFontInfo(QFont(QString::fromLatin1(generic))).fixedPitch()) << generic;
    }
}

TEST(QtDC, TextInkStaysInsideItsExtent)
{
    QImage image(300, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    TQtDC dc(image);
    TFont font(Spec(-16, "Times New Roman"));
    dc.SelectFont(font);
    dc.SetBkMode(TBkMode::Transparent);
    // The escape ends before the r, which is not a hexadecimal digit, so \xE9 stays a single byte.
    const std::string text = "Mixed W\xE9rds"; // "é" in code page 1252
    int width = dc.GetTextExtent(text).cx;
    dc.TextOut(10, 5, text);
    // The starting values lie beyond any pixel on either side, so the first inked one replaces
    // both. With no ink they would pass the two outer bounds, which is why the count is checked
    // first.
    int inked = 0, left = 1000, right = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 300; ++x)
            if (dc.GetPixel(x, y) != kWhite) {
                ++inked;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GT(inked, 50);
    EXPECT_GE(left, 10);
    EXPECT_LE(right, 10 + width + 1); // a glyph may overhang its advance by a pixel
    // The ink must also come close to the end; an extent that is far too wide would pass the other
    // checks.
    EXPECT_GT(right, 10 + width - 8);
}

TEST(QtDC, ConversionsAtTheEdge)
{
    EXPECT_EQ(QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC"), ToQString("caf\xE9 \x80"));
    // Starts as true so that the false checked below can come from nowhere but the call.
    bool complete = true;
    // The accented letter and the euro sign have bytes in code page 1252. The snowman at the end
    // has none, becomes a question mark and clears the flag.
    EXPECT_EQ("caf\xE9 \x80?",
              ToCodePage1252(QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC\xE2\x98\x83"), &complete));
    EXPECT_FALSE(complete);
    // TRect holds edges, QRect a corner and a size: width 4 - 1 = 3, height 6 - 2 = 4.
    EXPECT_EQ(QRect(1, 2, 3, 4), ToQRect(TRect(1, 2, 4, 6)));
    EXPECT_EQ(TRect(1, 2, 4, 6), ToTRect(QRect(1, 2, 3, 4)));
    // The top byte of a COLORREF is not part of the colour and must not leak into the QColor, for
    // instance as alpha.
    EXPECT_EQ(QColor(1, 2, 3), ToQColor(RGB(1, 2, 3) | 0x02000000u));
    EXPECT_EQ(RGB(1, 2, 3), ToColorRef(QColor(1, 2, 3)));
}
