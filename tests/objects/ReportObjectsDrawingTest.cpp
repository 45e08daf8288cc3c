// Every picture and drawing kind in one report: a static picture, an
// embedded OLE item and a BLOB field picture in the page header, a line from
// the report header into the page header, a box in the detail and a
// subreport in the report footer. The report saves, reopens and draws each
// object on a bitmap port (15 twips a pixel) where it was placed.
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/calendar/EngineClock.h"
#include "foundation/codecs/ImplodeLibrary.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "objects/drawing/RDBoxObject.h"
#include "objects/drawing/RDLineObject.h"
#include "objects/pictures/RDBlobFieldObject.h"
#include "objects/pictures/RDOleItem.h"
#include "objects/pictures/RDOleObject.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDSection.h"
#include "tests/foundation/drawing/PortTestSupport.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/foundation/ole/OlePictureTestSupport.h"
#include "tests/objects/AreaKinds.h"
#include "tests/objects/drawing/RealFormatsInstalled.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

// Picture colours as the device-independent bitmaps hold them.
constexpr uint32_t PictureRed = 0x000000FF;
// Red is in the lowest byte and blue in the third, the order COLORREF uses, so this reads back
// from the canvas as RGB(0, 0, 255).
constexpr uint32_t PictureBlue = 0x00FF0000;
constexpr uint32_t PictureGreen = 0x0000FF00;
constexpr uint32_t PictureYellow = 0x0000FFFF;
constexpr COLORREF LineColour = RGB(200, 0, 0);
constexpr COLORREF BoxLine = RGB(0, 0, 0);
constexpr COLORREF BoxFill = RGB(255, 240, 120);
constexpr COLORREF CaptionColour = RGB(0, 0, 160);


class ReportObjectsDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed clock keeps the documents independent of when the test runs; TearDown returns to
        // the system time.
        EngineClock::setFixedTime({2026, 12, 27, 9, 0, 0});
        ClearCurrentError();
        // Unloaded before the search folders change, so that a library loaded under earlier
        // folders is not carried into this test. TearDown repeats the same order.
        UnloadImplodeLibrary();
        SetImplodeSearchFolders(CString::FromUtf8(testpaths::programFolder().string()));
    }
    void TearDown() override
    {
        UnloadImplodeLibrary();
        SetImplodeSearchFolders(CString());
        EngineClock::useSystemTime();
        ClearCurrentError();
    }

    static RDSection* section(RDReportDocument& document, int32_t index)
    {
        // The area kinds serve as section indexes, which holds while each area has a single
        // section, as in the report built here.
        return document.getReportDefinition()->getSections().section(index);
    }
    static RDOleItem* staticItem(RDReportDocument& document, uint32_t left, uint32_t right)
    {
        CSDIB dib;
        // EXPECT rather than ASSERT, because the fatal assertions return without a value and this
        // function has one to return.
        EXPECT_TRUE(oletest::attachDIB(dib, oletest::twoColourDIB(8, 4, left, right)));
        auto* item = new RDOleItem(&document);
        EXPECT_EQ(item->createStaticFromDIB(dib), Status::Ok);
        return item;
    }

    // Pictures 600 x 300 twips at x 1800, 2700 and 3600 of the page header;
    // the line from (300, 150) of the report header to y 300 of the page
    // header; the box from (600, 30) to (1500, 180) of the detail; the
    // subreport at (150, 30) to (3000, 300) of the report footer.
    static void buildReport(RDReportDocument& document)
    {
        ASSERT_TRUE(document.OnNewDocument());
        RDSection* reportHeader = section(document, ReportHeader);
        RDSection* pageHeader = section(document, PageHeader);
        RDSection* detail = section(document, Detail);
        RDSection* reportFooter = section(document, ReportFooter);

        // At 15 twips a pixel the bounds cover columns 120 to 159 and 20 rows, with the change
        // from red to blue at column 140.
        auto* picture = new RDOleObject(pageHeader, staticItem(document, PictureRed, PictureBlue));
        picture->setBounds(RECT{1800, 0, 2400, 300});
        pageHeader->addObject(picture);
        RDOleItem* embeddedItem = staticItem(document, PictureGreen, PictureYellow);
        // The item starts as a static picture, which gives it an image to draw, and is then turned
        // into an embedded one by its type and a class in its storage. The class identifier is
        // arbitrary.
        embeddedItem->setItemType(OT_EMBEDDED);
        ASSERT_EQ(embeddedItem->m_lpStorage->SetClass(CLSID{0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}}), S_OK);
        // Commits the class before the report is saved; in a transacted storage it would otherwise
        // stay pending.
        ASSERT_EQ(embeddedItem->m_lpStorage->Commit(STGC_DEFAULT), S_OK);
        auto* embedded = new RDOleObject(pageHeader, embeddedItem);
        embedded->setBounds(RECT{2700, 0, 3300, 300});
        pageHeader->addObject(embedded);
        auto* fields = dynamic_cast<RDFieldManager*>(document.getReportDefinition()->getFieldManager());
        ASSERT_NE(fields, nullptr);
        // Database fields cannot be saved yet: a formula field stands for
        // the picture field.
        RDFormulaFieldDefinition* photo = nullptr;
        ASSERT_EQ(fields->createFormulaField(CString(u"Photo"), photo, RDFormulaFieldDefinition::ReportFormula),
            Status::Ok);
        auto* blob = new RDBlobFieldObject(pageHeader, photo);
        // Blue on the left and red on the right, the reverse of the static picture, so swapping
        // the two pictures would fail the colour checks.
        blob->setPicture(oletest::globalOf(oletest::twoColourDIB(16, 8, PictureBlue, PictureRed)));
        // The natural size is 16 x 8 pixels at 15 twips, so 240 x 120; the 600 x 300 rectangle
        // enlarges it 2.5 times both ways.
        blob->setPictureGeometry(SIZE{240, 120}, PictureCropScale{}, RECT{3600, 0, 4200, 300});
        pageHeader->addObject(blob);

        // A vertical line: both ends have x 300, each y counts from the top of its own section,
        // and the width of 30 twips makes 2 pixels.
        auto* line = new RDLineObject(reportHeader, 300, 150, pageHeader, 300, 300, 1, 30, LineColour, false);
        line->updateExtent(reportHeader, 300, 150);
        reportHeader->addObject(line);
        auto* box = new RDBoxObject(detail, 600, 30, detail, 1500, 180, 1, 30, BoxLine, false, BoxFill, true, false);
        box->updateExtent(detail, 600, 30);
        detail->addObject(box);

        // The subreport object refers to this document by its number, so the child has to exist
        // before the object is made.
        auto* child = new RDReportDocument(&document, 0);
        ASSERT_TRUE(child->OnNewDocument());
        child->setSubreportName(u"Orders");
        auto* subreport = new RDSubreportObject(reportFooter, child->getNumber(), nullptr, CaptionColour);
        subreport->setBounds(RECT{150, 30, 3000, 300});
        reportFooter->addObject(subreport);
    }

    static void draw(RDReportObject* object, CSPort& port, int32_t top)
    {
        // Each family of objects has its own drawing call, so the object's type picks it. The
        // section's top is passed as the vertical offset because objects hold positions relative
        // to their section.
        if (auto* drawing = dynamic_cast<RDDrawingObject*>(object))
            drawing->draw(port, 0, top, false);
        else if (auto* graphic = dynamic_cast<RDGraphicObject*>(object))
            graphic->drawContent(port, 0, top, 0);
        else if (auto* subreport = dynamic_cast<RDSubreportObject*>(object))
            subreport->drawContent(port, 0, top, RDSubreportObject::NoColour);
        else
            ADD_FAILURE() << "an object of no expected kind";
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    // Must stay below m_folder, whose path it takes. Members are destroyed in reverse order, so
    // this one goes before the folder does.
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", m_folder.path().c_str()};
    drawingtest::RealFormatsInstalled m_formats;
};

TEST_F(ReportObjectsDrawingTest, EveryKindSavesReopensAndDrawsWhereItWasPlaced)
{
    const fs::path path = m_folder.path() / "every-kind.rpt";
    {
        // The block ends the first document's life before the file is opened, so the checks see
        // only what was read back.
        auto document = std::make_unique<RDReportDocument>();
        buildReport(*document);
        ASSERT_TRUE(document->OnSaveDocument(CString::FromUtf8(path.string())));
    }
    auto reopened = std::make_unique<RDReportDocument>();
    ASSERT_TRUE(reopened->OnOpenDocument(CString::FromUtf8(path.string())));
    ASSERT_EQ(section(*reopened, ReportHeader)->getObjectCount(), 1);
    // The two pictures and the BLOB field; the line that ends here counts only in the report
    // header, where it starts.
    ASSERT_EQ(section(*reopened, PageHeader)->getObjectCount(), 3);
    ASSERT_EQ(section(*reopened, Detail)->getObjectCount(), 1);
    ASSERT_EQ(section(*reopened, ReportFooter)->getObjectCount(), 1);

    // Five entries for four sections: tops[i] is where section i starts, and the last entry is the
    // height of them all.
    int32_t tops[ReportFooter + 2] = {};
    for (int32_t i = 0; i <= ReportFooter; ++i)
        tops[i + 1] = tops[i] + section(*reopened, i)->getHeight();
    ASSERT_EQ(tops[PageHeader], 600);
    // The rightmost picture ends at 4200 twips, pixel 280, which leaves a white margin. The extra
    // row covers a remainder lost in the division.
    porttest::Canvas canvas(290, tops[ReportFooter + 1] / 15 + 1);
    ASSERT_TRUE(canvas.ready());
    CSPort port(&canvas.dc());
    for (int32_t i = 0; i <= ReportFooter; ++i) {
        RDSection* drawn = section(*reopened, i);
        for (int32_t j = 0; j < drawn->getObjectCount(); ++j)
            draw(drawn->getObject(j), port, tops[i]);
    }

    // The page header starts at pixel row 40; pictures are 40 x 20 pixels.
    struct Spot {
        const char* what;
        int32_t x;
        int32_t y;
        COLORREF colour;
    };
    // Half of a picture's 20 rows below the header's top: 600 / 15 + 10 = row 50. The sampled
    // columns lie well inside each half, away from the edges where scaling could blend colours.
    const int32_t pictureRow = tops[PageHeader] / 15 + 10;
    // The box starts 30 twips, or 2 pixels, into the detail. It spans columns 40 to 99, so column
    // 40 meets its line, 70 its fill and 105 the paper beside it.
    const int32_t boxTop = tops[Detail] / 15 + 2;
    for (const Spot& spot : {Spot{"picture, left half", 125, pictureRow, RGB(255, 0, 0)},
             Spot{"picture, right half", 155, pictureRow, RGB(0, 0, 255)},
             Spot{"OLE item, left half", 185, pictureRow, RGB(0, 255, 0)},
             Spot{"OLE item, right half", 215, pictureRow, RGB(255, 255, 0)},
             Spot{"BLOB picture, left half", 245, pictureRow, RGB(0, 0, 255)},
             Spot{"BLOB picture, right half", 275, pictureRow, RGB(255, 0, 0)},
             Spot{"between the pictures", 170, pictureRow, porttest::White},
             Spot{"line in the report header", 20, 20, LineColour},
             Spot{"line in the page header", 20, tops[PageHeader] / 15 + 10, LineColour},
             Spot{"below the line's end", 20, tops[PageHeader] / 15 + 25, porttest::White},
             Spot{"box's line", 40, boxTop + 3, BoxLine},
             Spot{"box's fill", 70, boxTop + 5, BoxFill},
             Spot{"outside the box", 105, boxTop + 5, porttest::White}}) {
        SCOPED_TRACE(spot.what);
        EXPECT_EQ(canvas.pixel(spot.x, spot.y), spot.colour);
    }
    // The subreport's caption: its name in the caption colour at the top of
    // its place, from its left edge.
    const int32_t footerTop = tops[ReportFooter] / 15;
    // Pixels are counted rather than compared one by one, since the shapes of the letters depend
    // on the font in use.
    int32_t captionPixels = 0;
    int32_t strayPixels = 0;
    for (int32_t y = footerTop; y < canvas.height(); ++y)
        for (int32_t x = 0; x < canvas.width(); ++x) {
            // Anything but white counts, so the blended edges of letters are included whatever
            // their exact colour.
            if (canvas.pixel(x, y) == porttest::White)
                continue;
            // The subreport's bounds in pixels: 150 to 3000 twips gives columns 10 to 199, and 30
            // to 300 gives rows 2 to 19 of the footer.
            const bool inside = x >= 10 && x < 200 && y >= footerTop + 2 && y < footerTop + 20;
            ++(inside ? captionPixels : strayPixels);
        }
    EXPECT_GT(captionPixels, 20) << "the caption is drawn";
    EXPECT_EQ(strayPixels, 0) << "nothing outside the subreport's place";
}

} // namespace
