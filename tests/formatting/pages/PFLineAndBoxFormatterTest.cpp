// Lines and boxes across sections and pages: the pieces a page gets, open
// where a page or column cuts a box, joined to the box below, horizontal
// lines at a section's bottom, the records of the pieces, and a page with
// a spanning box drawn to a PNG and probed.
#include "formatting/pages/PFLineAndBoxFormatter.h"

#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/PFEncapsulatedPageArchive.h"
#include "objects/drawing/RDBoxObject.h"
#include "objects/drawing/RDLineObject.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "platform/gdi/Drawing.h"
#include "report/sections/RDSection.h"
#include "tests/foundation/drawing/PortTestSupport.h"
#include "tests/objects/drawing/RealFormatsInstalled.h"
#include "tests/support/TemporaryFolder.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Lays out report lines and boxes on a formatted page and checks the pieces that result. A test
// puts objects into numbered report sections with box and line, which also enter them in the
// model, then places formatted sections with show and calls ensureLinesAndBoxes. The layout comes
// last because a page is laid out only once; a test that needs another layout starts a new page.
// Pieces have page coordinates: the position of the formatted section plus the object's place
// inside it.
constexpr COLORREF BoxInk = RGB(0, 0, 0);
constexpr COLORREF BoxFill = RGB(255, 255, 0);

// A report of one group: report header, page header, group header,
// details, group footer, page footer in that section order; each 600
// twips high unless a test changes it.
class LineAndBoxTest : public ::testing::Test {
protected:
    LineAndBoxTest()
    {
        // The position in this list is the section number the tests use: 0 report header, 1 page
        // header, 2 group header, 3 details, 4 group footer, 5 page footer. Reordering it would
        // change what each test lays out.
        const struct {
            uint32_t kind;
            bool header;
        } kinds[] = {{2, true}, {1, true}, {3, true}, {4, true}, {3, false}, {1, false}};
        for (const auto& kind : kinds) {
            auto& made = m_sections.emplace_back(std::make_unique<RDSection>());
            made->setSectionCode(RDSectionCode(RDAreaCode(kind.kind, 0, kind.header ? 1 : 0), 0));
            made->setHeight(600);
        }
        // The order is the index in m_sections, found by address; a null or foreign section gives
        // -1. The lambda keeps the fixture's address, so it must not be used after the fixture is
        // gone.
        model.sectionOrder = [this](const RDSection* section) {
            for (size_t i = 0; i < m_sections.size(); ++i)
                if (m_sections[i].get() == section)
                    return static_cast<int32_t>(i);
            return -1;
        };
    }
    ~LineAndBoxTest() override
    {
        // The page goes first, because its pieces point at the drawing objects. The owned list
        // holds objects that a test has taken out of their sections.
        page->release();
        for (RDReportObject* object : owned)
            delete object;
    }

    RDSection* reportSection(int32_t order) const { return m_sections[static_cast<size_t>(order)].get(); }
    // Makes a box and enters it in its start section and in the model. The point from is measured
    // inside the start section and to inside the end section: with section 4 at page y 300, a to.y
    // of 300 ends the box at 600.
    RDBoxObject* box(int32_t start, POINT from, int32_t end, POINT to, bool closes = false, bool toBottom = false)
    {
        auto* made = new RDBoxObject(nullptr, from.x, from.y, reportSection(end), to.x, to.y, 1, 30, BoxInk, false,
            BoxFill, closes, toBottom);
        place(made, start, from);
        model.boxes.push_back(made);
        return made;
    }
    RDLineObject* line(int32_t start, POINT from, int32_t end, POINT to, bool toBottom = false)
    {
        auto* made = new RDLineObject(reportSection(start), from.x, from.y, reportSection(end), to.x, to.y, 1, 30, BoxInk, toBottom);
        place(made, start, from);
        model.lines.push_back(made);
        return made;
    }
    void place(RDReportObject* object, int32_t start, POINT from)
    {
        reportSection(start)->addObject(object);
        object->setTopLeft(from);
    }
    // A formatted section of the report section at (x, y) on the page.
    PFFormattedSection* show(int32_t order, int32_t x, int32_t y, int32_t height = 600)
    {
        auto* section = new PFFormattedSection(reportSection(order), 0);
        section->height = height;
        section->width = 9000;
        uint16_t discard = 0;
        // This reference keeps the section alive while it is placed. Once it is released, the
        // returned pointer is good only as long as the page holds the section.
        section->addRef();
        page->currentX = x;
        page->currentY = y;
        EXPECT_EQ(page->placeSection(section, discard, nullptr), 0u);
        section->x = x;
        section->y = y;
        section->release();
        return section;
    }
    // Gives null when the piece is not a box. Callers use the result without a check, so they
    // assert the box count first.
    PFFormattedBoxObject* boxPiece(int32_t index) const
    {
        return dynamic_cast<PFFormattedBoxObject*>(page->getBox(index));
    }

    // Declared first so that it is built before the sections and objects and destroyed after them.
    drawingtest::RealFormatsInstalled formats;
    std::vector<std::unique_ptr<RDSection>> m_sections;
    std::vector<RDReportObject*> owned;
    PFLineAndBoxModel model;
    // The fixture holds one reference to the page. Tests that change pages release this one before
    // replacing the pointer, and the destructor releases whichever is left.
    PFFormattedPage* page = [] {
        auto* made = new PFFormattedPage(1, 1500, 1200, 1, 1500);
        made->addRef();
        return made;
    }();
};

TEST_F(LineAndBoxTest, ABoxAcrossThePageBottomLeavesItsBottomOpen)
{
    box(2, {150, 150}, 4, {1200, 300});
    show(1, 0, 0, 300);
    show(2, 0, 300);
    show(3, 0, 900, 300);
    // The top is 300 + 150 = 450. The group footer, where the box ends, is not on the page, so the
    // piece runs to the end of the last section, 900 + 300 = 1200, and stays open there. The
    // record has only bit 0x01, the top line.
    ASSERT_EQ(page->ensureLinesAndBoxes(model), 0u);
    ASSERT_EQ(page->getBoxCount(), 1);
    const PFFormattedBoxObject& piece = *boxPiece(0);
    EXPECT_EQ(piece.left, 150);
    EXPECT_EQ(piece.top, 450);
    EXPECT_EQ(piece.right, 1200);
    EXPECT_EQ(piece.bottom, 1200);
    EXPECT_EQ(piece.topClosed, 1);
    EXPECT_EQ(piece.bottomClosed, 0);
    EXPECT_EQ(piece.recordFlags(), 0x01);
    // Laid out once only.
    ASSERT_EQ(page->ensureLinesAndBoxes(model), 0u);
    EXPECT_EQ(page->getBoxCount(), 1);
}

TEST_F(LineAndBoxTest, TheContinuationOnTheNextPageHasItsTopOpen)
{
    box(2, {150, 150}, 4, {1200, 300});
    show(1, 0, 0, 300);
    // Of the sections the box crosses only the last is shown, so the box counts as begun earlier.
    // The piece starts at 300, below the page header, and ends at 300 + 300 = 600. Record bit 0x02
    // is the bottom line.
    show(4, 0, 300);
    ASSERT_EQ(page->ensureLinesAndBoxes(model), 0u);
    ASSERT_EQ(page->getBoxCount(), 1);
    const PFFormattedBoxObject& piece = *boxPiece(0);
    EXPECT_EQ(piece.top, 300);
    EXPECT_EQ(piece.bottom, 600);
    EXPECT_EQ(piece.topClosed, 0);
    EXPECT_EQ(piece.bottomClosed, 1);
    EXPECT_EQ(piece.recordFlags(), 0x02);
}

TEST_F(LineAndBoxTest, ABoxClosedAtPageBreaksKeepsBothLinesInItsRecord)
{
    box(2, {150, 150}, 4, {1200, 300}, true);
    show(2, 0, 0);
    ASSERT_EQ(page->ensureLinesAndBoxes(model), 0u);
    ASSERT_EQ(page->getBoxCount(), 1);
    // bottomClosed still says that the box does not end here, while the record carries both lines,
    // 0x01 + 0x02, because the box is set to close at page breaks.
    EXPECT_EQ(boxPiece(0)->bottomClosed, 0);
    EXPECT_EQ(boxPiece(0)->recordFlags(), 0x03);
}

TEST_F(LineAndBoxTest, ABoxEndingAboveAnEqualBoxJoinsItWithAnOpenBottom)
{
    struct Case {
        const char* name;
        int32_t belowLeft;
        int32_t belowRight;
        int32_t belowTop;
        bool rounded;
        bool joined;
    };
    // The upper box spans 150 to 1200 and ends at its section's bottom. It joins a lower box that
    // starts at the very top of the next section and covers that span: 0 to 1400 does, 300 to 1400
    // begins too far right, and a top of 20 leaves a gap. Rounded corners on the upper box also
    // prevent the join.
    const Case cases[] = {{"wider", 0, 1400, 0, false, true}, {"narrower", 300, 1400, 0, false, false},
        {"lower", 0, 1400, 20, false, false}, {"rounded", 0, 1400, 0, true, false}};
    for (const Case& c : cases) {
        // Each case needs its own page, as a page is laid out once. The old page is released
        // before its drawing objects leave their sections, and the model is emptied so that
        // earlier boxes take no part.
        page->release();
        page = new PFFormattedPage(1, 1500, 3000, 1, 1500);
        page->addRef();
        model.boxes.clear();
        // The boxes of the case before leave their sections.
        for (int32_t i = 2; i <= 4; ++i)
            while (reportSection(i)->getObjectCount() > 0) {
                RDReportObject* earlier = reportSection(i)->getObject(0);
                // Keeps the pointer so that the destructor can delete the object, which its
                // section no longer holds after the removal.
                owned.push_back(earlier);
                reportSection(i)->removeObject(earlier);
            }
        RDBoxObject* above = box(3, {150, 100}, 3, {1200, 600}, false, true);
        if (c.rounded) {
            auto* border = dynamic_cast<RDAdornmentType*>(const_cast<RDAdornmentTypeInterface*>(above->getAdornmentType()));
            ASSERT_NE(border, nullptr);
            border->setCorners(100, 100);
        }
        box(4, {c.belowLeft, c.belowTop}, 4, {c.belowRight, 500});
        show(3, 0, 0);
        show(4, 0, 600);
        ASSERT_EQ(page->ensureLinesAndBoxes(model), 0u) << c.name;
        ASSERT_EQ(page->getBoxCount(), 2) << c.name;
        const PFFormattedBoxObject& upper = *boxPiece(0);
        EXPECT_EQ(upper.bottom, 600) << c.name;
        EXPECT_EQ(upper.openBottom, c.joined ? 1 : 0) << c.name;
        EXPECT_EQ(upper.recordFlags(), c.joined ? 0x01 : 0x03) << c.name;
    }
}

TEST_F(LineAndBoxTest, AHorizontalLineExtendedToTheBottomLiesAtTheSectionBottom)
{
    line(3, {200, 100}, 3, {1100, 100}, true);
    line(3, {300, 250}, 3, {900, 250});
    // The section covers 400 to 900. The first line lies at 900 instead of 400 + 100 = 500,
    // because it extends to the bottom; the second keeps its own place at 400 + 250 = 650.
    show(3, 0, 400, 500);
    ASSERT_EQ(page->ensureLinesAndBoxes(model), 0u);
    ASSERT_EQ(page->getLineCount(), 2);
    const PFFormattedDrawingObject& atBottom = *page->getLine(0);
    EXPECT_EQ(atBottom.top, 900);
    EXPECT_EQ(atBottom.bottom, 900);
    EXPECT_EQ(atBottom.left, 200);
    EXPECT_EQ(atBottom.right, 1100);
    const PFFormattedDrawingObject& inside = *page->getLine(1);
    EXPECT_EQ(inside.top, 650);
    EXPECT_EQ(inside.right, 900);
}

TEST_F(LineAndBoxTest, PiecesThatRepeatAreCopiedOntoEachFurtherHorizontalPage)
{
    // The sections are 9000 twips wide, the printed page 1500: six
    // horizontal pages.
    RDBoxObject* repeating = box(3, {150, 100}, 3, {1200, 300});
    line(3, {200, 350}, 3, {1100, 350});
    struct Case {
        const char* what;
        std::function<bool(const RDReportObject*)> repeats;
        int32_t boxes;
        int32_t lines;
    };
    // An empty function means that nothing repeats. It is asked about the report object, so box
    // and line can differ; an object that repeats gives six pieces, the first and five copies.
    const std::vector<Case> cases = {
        {"nothing repeats", nullptr, 1, 1},
        {"the box repeats", [&](const RDReportObject* object) { return object == repeating; }, 6, 1},
        {"both repeat", [](const RDReportObject*) { return true; }, 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        page->release();
        page = new PFFormattedPage(1, 1500, 1200, 1, 1500);
        page->addRef();
        show(3, 0, 0);
        model.repeatsOnHorizontalPages = c.repeats;
        ASSERT_EQ(page->ensureLinesAndBoxes(model), 0u);
        ASSERT_EQ(page->getBoxCount(), c.boxes);
        ASSERT_EQ(page->getLineCount(), c.lines);
        for (int32_t k = 0; k < c.boxes; ++k) {
            const PFFormattedBoxObject& piece = *boxPiece(k);
            // Copy k is moved right by k printed widths, so the last box runs from 150 + 7500 =
            // 7650 to 8700. The original is piece 0, and the copies follow in page order, each
            // pointing to the same report object.
            EXPECT_EQ(piece.left, 150 + 1500 * k) << k;
            EXPECT_EQ(piece.right, 1200 + 1500 * k) << k;
            EXPECT_EQ(piece.top, 100);
            EXPECT_EQ(piece.isRepeatCopy(), k > 0) << k;
            EXPECT_EQ(piece.drawingObject, repeating);
        }
        for (int32_t k = 0; k < c.lines; ++k)
            EXPECT_EQ(page->getLine(k)->left, 200 + 1500 * k) << k;
    }
}

TEST_F(LineAndBoxTest, ANewColumnRestartsTheOpenPiecesAtItsTop)
{
    box(2, {100, 300}, 4, {600, 200});
    show(2, 0, 0);
    show(3, 0, 600, 600);
    // x moves to 4000 and y goes back to 0, which starts a new column. The first piece ends open
    // at 600 + 600 = 1200; the second starts open at 0, moved right to 4000 + 100 = 4100, and
    // closes in the group footer at 600 + 200 = 800.
    show(3, 4000, 0, 600);
    show(4, 4000, 600);
    ASSERT_EQ(page->ensureLinesAndBoxes(model), 0u);
    ASSERT_EQ(page->getBoxCount(), 2);
    const PFFormattedBoxObject& first = *boxPiece(0);
    const PFFormattedBoxObject& second = *boxPiece(1);
    EXPECT_EQ(first.top, 300);
    EXPECT_EQ(first.bottom, 1200);
    EXPECT_EQ(first.bottomClosed, 0);
    EXPECT_EQ(second.left, 4100);
    EXPECT_EQ(second.top, 0);
    EXPECT_EQ(second.topClosed, 0);
    EXPECT_EQ(second.bottom, 800);
    EXPECT_EQ(second.bottomClosed, 1);
}

TEST_F(LineAndBoxTest, PiecesWriteTheirRecords)
{
    box(2, {150, 150}, 4, {1200, 300});
    line(3, {200, 100}, 3, {1100, 100});
    show(2, 0, 0);
    show(3, 0, 600);
    ASSERT_EQ(page->ensureLinesAndBoxes(model), 0u);
    auto* file = new CSMemFile(1 << 12);
    PFEncapsulatedPageArchive writer(file);
    ASSERT_EQ(page->getBox(0)->writeToArchive(writer, 4, 2, 1), 0u);
    ASSERT_EQ(page->getLine(0)->writeToArchive(writer, 5, 2, 1), 0u);
    ASSERT_EQ(writer.flush(), 0u);
    auto* copy = new CSMemFile(1 << 12);
    ASSERT_EQ(copy->write(file->data(), file->getLength()), 0u);
    ASSERT_EQ(copy->seekToBegin(), 0u);
    PFEncapsulatedPageArchive reader(copy);
    // The box ends in a section not shown, so it stops at 1200 and its flags hold only the top
    // bit. The line lies at 600 + 100 = 700. The records store right and bottom, not width and
    // height, and only the box record, 68, has a flag byte after index, format and border.
    const struct {
        uint16_t tag;
        RECT at;
        uint32_t index;
        bool flags;
    } expected[] = {{68, {150, 150, 1200, 1200}, 4, true}, {67, {200, 700, 1100, 700}, 5, false}};
    for (const auto& record : expected) {
        uint16_t version = 0x550;
        uint32_t length = 0;
        ASSERT_EQ(reader.findRecord(record.tag, version, 0xFFFF, length), 0u);
        int32_t l = 0, t = 0, r = 0, b = 0;
        ASSERT_EQ(reader.readPackedPair(l, t), 0u);
        ASSERT_EQ(reader.readPackedPair(r, b), 0u);
        EXPECT_EQ(l, record.at.left);
        EXPECT_EQ(t, record.at.top);
        EXPECT_EQ(r, record.at.right);
        EXPECT_EQ(b, record.at.bottom);
        uint32_t index = 0, format = 0, border = 0;
        ASSERT_EQ(reader.readPackedWord(index), 0u);
        ASSERT_EQ(reader.readPackedWord(format), 0u);
        ASSERT_EQ(reader.readPackedWord(border), 0u);
        EXPECT_EQ(index, record.index);
        EXPECT_EQ(format, 2u);
        EXPECT_EQ(border, 1u);
        if (record.flags) {
            uint8_t flags = 0;
            ASSERT_EQ(reader.readByte(flags), 0u);
            EXPECT_EQ(flags, 0x01);
        }
        ASSERT_EQ(reader.endRecordRead(), 0u);
    }
}

TEST_F(LineAndBoxTest, ASpanningBoxDrawnToAPngHasItsEdgesAndFill)
{
    // 96 dpi: 15 twips a pixel. The box runs from the group header at
    // pixel (10, 30) across the page bottom at pixel 80, written to a PNG
    // file and read back.
    box(2, {150, 150}, 4, {1200, 300});
    show(1, 0, 0, 300);
    show(2, 0, 300);
    show(3, 0, 900, 300);
    ASSERT_EQ(page->ensureLinesAndBoxes(model), 0u);
    // The canvas has ten rows below the page end at 80 and twenty columns right of the box, so ink
    // that strays there can be probed.
    porttest::Canvas canvas(100, 90);
    ASSERT_TRUE(canvas.ready());
    CSPort port(&canvas.dc());
    ASSERT_EQ(page->draw(port, 0, 0, 0), 0u);
    TemporaryFolder folder;
    const std::string path = (folder.path() / "page.png").string();
    ASSERT_TRUE(WriteDCToPng(canvas.dc().m_hDC, path.c_str()));
    cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
    // cairo returns a surface even when reading the file fails and reports the failure in its
    // status, so a null check would not do.
    ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
    cairo_surface_flush(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    const auto at = [&](int x, int y) {
        // Rows are stride bytes apart, which may be more than the width times four. Each pixel is
        // a 32-bit value in the machine's byte order with blue in the low byte, so it is read
        // whole and its parts are put into a COLORREF.
        const uint32_t value = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
        return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    };
    struct Probe {
        int x;
        int y;
        COLORREF colour;
    };
    // A box's lines of 2 pixels lie inside its rectangle (pixels 10 to 80
    // across, 30 down to the page end at 80): the top line at 30 and 31,
    // the sides at 10, 11 and 78, 79, the fill between; no bottom line at
    // the page end, where the fill goes on to pixel 79, and nothing below
    // or outside.
    const Probe probes[] = {{40, 30, BoxInk}, {40, 31, BoxInk}, {10, 50, BoxInk}, {79, 50, BoxInk},
        {40, 32, BoxFill}, {40, 50, BoxFill}, {40, 79, BoxFill}, {78, 79, BoxInk}, {40, 80, RGB(255, 255, 255)},
        {40, 29, RGB(255, 255, 255)}, {9, 50, RGB(255, 255, 255)}, {80, 50, RGB(255, 255, 255)}};
    for (const Probe& probe : probes)
        EXPECT_EQ(at(probe.x, probe.y), probe.colour) << probe.x << "," << probe.y;
    cairo_surface_destroy(picture);
}

TEST_F(LineAndBoxTest, OnlyLinesAndBoxesThatRunForwardFromInsideTheirSectionAreLaidOut)
{
    // The report's own order puts the page header before the report
    // header; the fixture's order has it after.
    const std::function<int32_t(const RDSection*)> pageHeaderFirst = [this](const RDSection* section) {
        const int32_t order = model.sectionOrder(section);
        return order == 0 ? 1 : order == 1 ? 0 : order;
    };
    struct Case {
        int32_t start;
        POINT from;
        int32_t end;
        POINT to;
        bool isBox;
        bool pageHeaderFirstOrder;
        bool expected;
    };
    // Within one section the end may lie neither left of the start nor above it; across sections x
    // may go back. A start at y 600 still counts as inside a section 600 high, while 700 does not,
    // even when the box ends in a later section. Report header into page header passes although
    // the swapped order puts the page header first; the step back from the group header fails.
    const Case cases[] = {
        {3, {100, 100}, 3, {500, 100}, false, false, true},  // within one section
        {3, {500, 100}, 3, {100, 100}, false, false, false}, // its end left of its start
        {3, {100, 300}, 3, {500, 200}, true, false, false},  // its end above its start
        {3, {100, 600}, 3, {500, 600}, false, false, true},  // on the section's bottom
        {3, {100, 700}, 4, {500, 100}, true, false, false},  // starting below its section
        {2, {100, 100}, 4, {500, 100}, true, false, true},   // into a later section
        {4, {100, 100}, 2, {500, 100}, true, false, false},  // into an earlier one
        {0, {100, 100}, 1, {500, 100}, true, true, true},    // report header into page header
        {2, {100, 100}, 1, {500, 100}, true, true, false},   // group header back into it
        {4, {500, 100}, 5, {100, 100}, false, false, true},  // across sections x may go back
    };
    for (const Case& c : cases) {
        // The cast gives both arms one type, since pointers to a box and to a line do not convert
        // to each other. Nothing is laid out here, so objects left by earlier cases have no
        // effect.
        RDReportObject* object = c.isBox ? static_cast<RDReportObject*>(box(c.start, c.from, c.end, c.to))
                                         : line(c.start, c.from, c.end, c.to);
        EXPECT_EQ(PFFormattedPage::isLineOrBoxOnPage(*object, c.pageHeaderFirstOrder ? pageHeaderFirst
                                                                                     : model.sectionOrder),
            c.expected)
            << c.start << " " << c.from.x << "," << c.from.y << " -> " << c.end << " " << c.to.x << "," << c.to.y;
    }
    // Without its sections a line cannot be placed.
    RDLineObject loose;
    EXPECT_FALSE(PFFormattedPage::isLineOrBoxOnPage(loose, model.sectionOrder));
}

} // namespace
