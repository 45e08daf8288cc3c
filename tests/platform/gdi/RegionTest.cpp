/*
 * Checks region arithmetic and the clipping built on it. The region tests combine handles and
 * compare both the returned complexity and the exact rectangles read back through GetRegionData,
 * so they depend on how a region is split into rows as well as on which pixels it covers. The clip
 * tests apply such regions and rectangles to a display information context of fixed size and read
 * the effect back as a bounding box. Right and bottom edges are exclusive throughout.
 */
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Regions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Builds a region of rectangles by union.
HRGN regionOf(std::initializer_list<RECT> rects)
{
    // CombineRgn writes into an existing region, so the union starts from an empty one, and an
    // empty list returns just that. Each part can be deleted at once because the union holds its
    // own pixels. The caller deletes the result.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    for (const RECT& rect : rects) {
        HRGN part = CreateRectRgnIndirect(&rect);
        CombineRgn(region, region, part, RGN_OR);
        DeleteObject(part);
    }
    return region;
}

// Asks for the byte count first, then fetches the data into a buffer of that size. The buffer
// holds a header followed by nCount rectangles; both are copied out with memcpy, so no object is
// read through a cast byte pointer.
std::vector<RECT> rectsOf(HRGN region)
{
    DWORD size = GetRegionData(region, 0, nullptr);
    std::vector<uint8_t> data(size);
    GetRegionData(region, size, reinterpret_cast<RGNDATA*>(data.data()));
    RGNDATAHEADER header;
    std::memcpy(&header, data.data(), sizeof header);
    std::vector<RECT> rects(header.nCount);
    // An empty region has no rectangles, and data() of an empty vector may be null, so the copy is
    // skipped.
    if (header.nCount)
        std::memcpy(rects.data(), data.data() + sizeof header, header.nCount * sizeof(RECT));
    return rects;
}

// The expected rectangles are listed from top to bottom and from left to right within a row,
// because the vectors are compared element by element.
struct CombineCase {
    const char* name;
    int op;
    int complexity;
    std::vector<RECT> expected;
};

// The results are split into rows wherever the horizontal extent changes. For "or", rows 0 to 5
// hold a alone (0 to 10), rows 5 to 10 hold both (0 to 15) and rows 10 to 15 hold b alone (5 to
// 15). For "xor" the middle row falls into two pieces, 0 to 5 and 10 to 15.
TEST(RegionTest, CombinationsOfTwoOverlappingSquares)
{
    // a = [0,10) x [0,10), b = [5,15) x [5,15)
    const CombineCase cases[] = {
        {"and", RGN_AND, SIMPLEREGION, {{5, 5, 10, 10}}},
        {"or", RGN_OR, COMPLEXREGION, {{0, 0, 10, 5}, {0, 5, 15, 10}, {5, 10, 15, 15}}},
        {"xor", RGN_XOR, COMPLEXREGION, {{0, 0, 10, 5}, {0, 5, 5, 10}, {10, 5, 15, 10}, {5, 10, 15, 15}}},
        {"diff", RGN_DIFF, COMPLEXREGION, {{0, 0, 10, 5}, {0, 5, 5, 10}}},
        {"copy", RGN_COPY, SIMPLEREGION, {{0, 0, 10, 10}}},
    };
    for (const CombineCase& c : cases) {
        HRGN a = CreateRectRgn(0, 0, 10, 10);
        HRGN b = CreateRectRgn(5, 5, 15, 15);
        HRGN result = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(result, a, b, c.op), c.complexity) << c.name;
        EXPECT_EQ(rectsOf(result), c.expected) << c.name;
        DeleteObject(a);
        DeleteObject(b);
        DeleteObject(result);
    }
}

// Touching rectangles must merge: [0,4) and [4,8) share no pixel but leave no gap, so the union is
// the single rectangle [0,8). The hole needs four rectangles: a full row above, two pieces beside
// it and a full row below. Empty results report NULLREGION and hold no rectangles.
TEST(RegionTest, DisjointAndTouchingRegions)
{
    struct Case {
        const char* name;
        RECT a;
        RECT b;
        int op;
        int complexity;
        std::vector<RECT> expected;
    } cases[] = {
        {"apart and", {0, 0, 4, 4}, {10, 10, 12, 12}, RGN_AND, NULLREGION, {}},
        {"side by side merge", {0, 0, 4, 4}, {4, 0, 8, 4}, RGN_OR, SIMPLEREGION, {{0, 0, 8, 4}}},
        {"stacked merge", {0, 0, 4, 4}, {0, 4, 4, 9}, RGN_OR, SIMPLEREGION, {{0, 0, 4, 9}}},
        {"hole", {0, 0, 9, 9}, {3, 3, 6, 6}, RGN_DIFF, COMPLEXREGION, {{0, 0, 9, 3}, {0, 3, 3, 6}, {6, 3, 9, 6}, {0, 6, 9, 9}}},
        {"self xor", {1, 1, 5, 5}, {1, 1, 5, 5}, RGN_XOR, NULLREGION, {}},
        {"diff away all", {1, 1, 5, 5}, {0, 0, 9, 9}, RGN_DIFF, NULLREGION, {}},
    };
    for (const auto& c : cases) {
        HRGN a = CreateRectRgnIndirect(&c.a), b = CreateRectRgnIndirect(&c.b), result = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(result, a, b, c.op), c.complexity) << c.name;
        EXPECT_EQ(rectsOf(result), c.expected) << c.name;
        DeleteObject(a);
        DeleteObject(b);
        DeleteObject(result);
    }
}

TEST(RegionTest, SamePixelsAreEqualHoweverTheyWereBuilt)
{
    // One region is cut at y = 5 and the other at x = 5, yet both cover the same 10 x 10 square,
    // so equality must not depend on the pieces they were built from.
    HRGN byRows = regionOf({{0, 0, 10, 5}, {0, 5, 10, 10}});
    HRGN byColumns = regionOf({{0, 0, 5, 10}, {5, 0, 10, 10}});
    HRGN plain = CreateRectRgn(0, 0, 10, 10);
    EXPECT_TRUE(EqualRgn(byRows, byColumns));
    EXPECT_TRUE(EqualRgn(byRows, plain));
    // A shift by one pixel keeps size and shape, so the comparison has to take position into
    // account.
    OffsetRgn(plain, 1, 0);
    EXPECT_FALSE(EqualRgn(byRows, plain));
    RECT box{};
    EXPECT_EQ(GetRgnBox(plain, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{1, 0, 11, 10}));
    EXPECT_TRUE(PtInRegion(plain, 1, 9));
    EXPECT_FALSE(PtInRegion(plain, 11, 5)); // right edge excluded
    EXPECT_FALSE(PtInRegion(plain, 5, 10)); // bottom edge excluded
    for (HRGN region : {byRows, byColumns, plain})
        DeleteObject(region);
}

TEST(RegionTest, CombiningIntoASourceUsesItsOldPixels)
{
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 0, 20, 10);
    // The destination is also a source here. The overlap of [0,10) and [5,20) is [5,10); clearing
    // the destination before reading it would give an empty region instead.
    EXPECT_EQ(CombineRgn(a, a, b, RGN_AND), SIMPLEREGION);
    EXPECT_EQ(rectsOf(a), (std::vector<RECT>{{5, 0, 10, 10}}));
    EXPECT_EQ(CombineRgn(b, b, b, RGN_DIFF), NULLREGION);
    DeleteObject(a);
    DeleteObject(b);
}

TEST(RegionTest, RegionDataRoundTripsThroughExtCreateRegion)
{
    // The third rectangle overlaps both others, so the data holds several rows with different
    // extents.
    HRGN source = regionOf({{0, 0, 3, 3}, {10, 10, 20, 12}, {2, 2, 11, 11}});
    DWORD size = GetRegionData(source, 0, nullptr);
    std::vector<uint8_t> data(size);
    ASSERT_EQ(GetRegionData(source, size, reinterpret_cast<RGNDATA*>(data.data())), size);
    HRGN copy = ExtCreateRegion(nullptr, size, reinterpret_cast<RGNDATA*>(data.data()));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(EqualRgn(source, copy));
    // A count that does not fit the data is refused.
    RGNDATAHEADER header;
    std::memcpy(&header, data.data(), sizeof header);
    // Claims one rectangle more than the buffer holds, while the size passed along stays the same.
    header.nCount += 1;
    std::memcpy(data.data(), &header, sizeof header);
    EXPECT_EQ(ExtCreateRegion(nullptr, size, reinterpret_cast<RGNDATA*>(data.data())), nullptr);
    // Eight bytes are shorter than the header itself.
    EXPECT_EQ(ExtCreateRegion(nullptr, 8, reinterpret_cast<RGNDATA*>(data.data())), nullptr);
    DeleteObject(source);
    DeleteObject(copy);
}

TEST(RegionTest, EllipsesAndPolygonsTakePixelsWhoseCentresAreInside)
{
    // Pixel (0,5) has its centre at (0.5, 5.5), whose squared distance from (5,5) is 20.5 and so
    // below 25. The centre of (0,0) gives 40.5 and lies outside.
    HRGN ellipse = CreateEllipticRgn(0, 0, 10, 10);
    EXPECT_TRUE(PtInRegion(ellipse, 5, 5));
    EXPECT_TRUE(PtInRegion(ellipse, 0, 5));
    EXPECT_FALSE(PtInRegion(ellipse, 0, 0));
    EXPECT_FALSE(PtInRegion(ellipse, 9, 9));
    RECT box{};
    GetRgnBox(ellipse, &box);
    EXPECT_EQ(box, (RECT{0, 0, 10, 10}));
    // The long side runs along x + y = 10. The centre of (1,1) sums to 3 and is inside, that of
    // (8,8) sums to 17 and is outside.
    POINT triangle[] = {{0, 0}, {10, 0}, {0, 10}};
    HRGN polygon = CreatePolygonRgn(triangle, 3, ALTERNATE);
    EXPECT_TRUE(PtInRegion(polygon, 1, 1));
    EXPECT_FALSE(PtInRegion(polygon, 8, 8));
    // A single point encloses no area and yields no region.
    EXPECT_EQ(CreatePolygonRgn(triangle, 1, ALTERNATE), nullptr);
    DeleteObject(ellipse);
    DeleteObject(polygon);
}

class ClipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fixing the display size before the context is created gives the tests a known starting
        // clip box.
        SetDisplayGeometry(1920, 1080, 96);
        dc = CreateICW(u"DISPLAY", nullptr, nullptr, nullptr);
    }
    void TearDown() override { DeleteDC(dc); }
    HDC dc = nullptr;
};

TEST_F(ClipTest, ClipBoxFollowsEveryClipOperation)
{
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 1920, 1080}));
    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    // A result of 0 means that no clip has been set, although the clip box already reports the
    // whole display.
    EXPECT_EQ(GetClipRgn(dc, probe), 0);
    // The steps run in order on one context, each starting from the clip the previous one left.
    // Cutting out x 50 to 60 splits the area in two but leaves its outer box at 10 to 110.
    struct Step {
        const char* name;
        int (*apply)(HDC);
        int complexity;
        RECT box;
    } steps[] = {
        {"intersect", [](HDC h) { return IntersectClipRect(h, 10, 10, 110, 60); }, SIMPLEREGION, {10, 10, 110, 60}},
        {"exclude middle", [](HDC h) { return ExcludeClipRect(h, 50, 0, 60, 100); }, COMPLEXREGION, {10, 10, 110, 60}},
        {"exclude all", [](HDC h) { return ExcludeClipRect(h, 0, 0, 200, 200); }, NULLREGION, {0, 0, 0, 0}},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(step.apply(dc), step.complexity) << step.name;
        EXPECT_EQ(GetClipBox(dc, &box), step.complexity) << step.name;
        EXPECT_EQ(box, step.box) << step.name;
    }
    // A clip that excludes everything is still a clip, so the answer is 1 and not 0.
    EXPECT_EQ(GetClipRgn(dc, probe), 1);
    DeleteObject(probe);
}

TEST_F(ClipTest, RegionsSelectInDeviceUnitsAndRectanglesInLogicalUnits)
{
    // The mapping mode comes first, because the default mode ignores changes to the extents. Two
    // logical units then make one device pixel.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 2, 2, nullptr);
    SetViewportExtEx(dc, 1, 1, nullptr);
    HRGN region = CreateRectRgn(0, 0, 50, 50);
    EXPECT_EQ(SelectClipRgn(dc, region), SIMPLEREGION);
    DeleteObject(region); // the context keeps its own copy
    RECT box{};
    GetClipBox(dc, &box);
    // The region was 50 device pixels wide, and the box is reported in logical units, hence 100.
    EXPECT_EQ(box, (RECT{0, 0, 100, 100}));
    // Logical 98 maps to device pixel 49, the last one inside, and logical 100 maps to 50, which
    // the exclusive edge leaves out.
    RECT inside{98, 98, 120, 120}, outside{100, 100, 120, 120};
    EXPECT_TRUE(RectVisible(dc, &inside));
    EXPECT_FALSE(RectVisible(dc, &outside));
    EXPECT_TRUE(PtVisible(dc, 98, 0));
    EXPECT_FALSE(PtVisible(dc, 100, 0));
    // In device pixels this overlaps the corner of the clip from 40 to 50 and reaches beyond it,
    // so the union is not a rectangle.
    HRGN extra = CreateRectRgn(40, 40, 80, 80);
    EXPECT_EQ(ExtSelectClipRgn(dc, extra, RGN_OR), COMPLEXREGION);
    // A null region is an error when combining, whereas SelectClipRgn below takes it as a request
    // to remove the clip.
    EXPECT_EQ(ExtSelectClipRgn(dc, nullptr, RGN_AND), ERROR);
    EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(dc, probe), 0);
    DeleteObject(extra);
    DeleteObject(probe);
}

TEST_F(ClipTest, RestoringAStateBringsItsClipBack)
{
    IntersectClipRect(dc, 0, 0, 100, 100);
    int saved = SaveDC(dc);
    IntersectClipRect(dc, 50, 50, 60, 60);
    RECT box{};
    GetClipBox(dc, &box);
    EXPECT_EQ(box, (RECT{50, 50, 60, 60}));
    // Intersecting can only shrink a clip, so the return to the larger box must come from the
    // saved state.
    RestoreDC(dc, saved);
    GetClipBox(dc, &box);
    EXPECT_EQ(box, (RECT{0, 0, 100, 100}));
}

TEST(RegionObjectTest, DeletedRegionsAreNoLongerUsable)
{
    HRGN region = CreateRectRgn(0, 0, 5, 5);
    EXPECT_EQ(GetObjectType(region), OBJ_REGION);
    EXPECT_TRUE(DeleteObject(region));
    RECT box{};
    // A deleted handle must fail cleanly in each call: no box, no second deletion and no object
    // type.
    EXPECT_EQ(GetRgnBox(region, &box), ERROR);
    EXPECT_FALSE(DeleteObject(region));
    EXPECT_EQ(GetObjectType(region), 0u);
}

} // namespace
