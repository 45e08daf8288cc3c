// A report with a line from the report header into the page header, a box
// in the detail and a subreport in the report footer: it saves, reopens
// with all three in place, the line's end section and the subreport's
// sub-document found again, saves again to the same records (read by an
// independent reader), and draws the line and the box onto a 96-dpi memory
// canvas (15 twips a pixel), every pixel compared with the picture worked
// out by hand.
#include "objects/drawing/RDBoxObject.h"
#include "objects/drawing/RDLineObject.h"

#include "foundation/calendar/EngineClock.h"
#include "foundation/records/DocumentKey.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDSection.h"
#include "tests/foundation/drawing/PortTestSupport.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/objects/AreaKinds.h"
#include "tests/objects/DrawingColours.h"
#include "tests/objects/drawing/RealFormatsInstalled.h"
#include "tests/support/IndependentReportBody.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using porttest::Canvas;
using porttest::White;


// Sections in the definition's order: report header 0, page header 1,
// detail 2; each drawn below the ones before it.

class DrawingObjectsReportFileTest : public ::testing::Test {
protected:
    void SetUp() override { EngineClock::setFixedTime({2026, 12, 27, 9, 0, 0}); }
    void TearDown() override { EngineClock::useSystemTime(); }

    static CString text(const fs::path& path) { return CString::FromUtf8(path.string()); }
    static RDSection* section(RDReportDocument& document, int32_t index)
    {
        return document.getReportDefinition()->getSections().section(index);
    }

    Bytes inflatedContents(const fs::path& path)
    {
        const fs::path body = folder.path() / "body";
        EXPECT_EQ(independentbody::inflateStream(path, "Contents", GetDocumentKey(), body), 0);
        std::ifstream in(body, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The line runs from (300, 150) of the report header (600 high) to
    // y 300 of the page header; the box fills (600, 30) to (1500, 180) of
    // the detail.
    static void buildReport(RDReportDocument& document)
    {
        ASSERT_TRUE(document.OnNewDocument());
        RDSection* reportHeader = section(document, ReportHeader);
        RDSection* pageHeader = section(document, PageHeader);
        RDSection* detail = section(document, Detail);
        ASSERT_EQ(reportHeader->getHeight(), 600);
        ASSERT_EQ(pageHeader->getHeight(), 600);
        auto* line = new RDLineObject(reportHeader, 300, 150, pageHeader, 300, 300, 1, 30, DrawingRed, false);
        line->updateExtent(reportHeader, 300, 150);
        reportHeader->addObject(line);
        auto* box = new RDBoxObject(detail, 600, 30, detail, 1500, 180, 1, 30, DrawingBlack, false, DrawingYellow, true, false);
        box->updateExtent(detail, 600, 30);
        detail->addObject(box);
        auto* child = new RDReportDocument(&document, 0);
        ASSERT_TRUE(child->OnNewDocument());
        child->setSubreportName(u"Orders");
        RDSection* reportFooter = section(document, ReportFooter);
        auto* subreport = new RDSubreportObject(reportFooter, child->getNumber(), nullptr, DrawingRed);
        subreport->setBounds(RECT{150, 30, 3000, 300});
        reportFooter->addObject(subreport);
    }

    TestModule module;
    TemporaryFolder folder;
    drawingtest::RealFormatsInstalled formats;
};

TEST_F(DrawingObjectsReportFileTest, ALineAcrossTwoSectionsABoxAndASubreportSaveReopenAndSaveAgainToTheSameRecords)
{
    if (!independentbody::available())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3-olefile and python3-cryptography");
    const fs::path first = folder.path() / "drawing.rpt";
    const fs::path second = folder.path() / "again.rpt";
    {
        auto document = std::make_unique<RDReportDocument>();
        buildReport(*document);
        ASSERT_TRUE(document->OnSaveDocument(text(first)));
    }
    auto reopened = std::make_unique<RDReportDocument>();
    ASSERT_TRUE(reopened->OnOpenDocument(text(first)));
    ASSERT_EQ(section(*reopened, ReportHeader)->getObjectCount(), 1);
    auto* line = dynamic_cast<RDLineObject*>(section(*reopened, ReportHeader)->getObject(0));
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->isHorizontal());
    EXPECT_EQ(line->getEndSection(), section(*reopened, PageHeader));
    EXPECT_EQ(section(*reopened, PageHeader)->getDrawingObjectRefs().getSize(), 1);
    EXPECT_EQ(line->getHeight(), 300 - 150 + 600);
    EXPECT_EQ(line->getName(), CString(u"Line1"));
    ASSERT_EQ(section(*reopened, Detail)->getObjectCount(), 1);
    auto* box = dynamic_cast<RDBoxObject*>(section(*reopened, Detail)->getObject(0));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getEndPoint().x, 1500);
    EXPECT_EQ(box->getEndSection(), section(*reopened, Detail));
    ASSERT_EQ(section(*reopened, ReportFooter)->getObjectCount(), 1);
    auto* subreport = dynamic_cast<RDSubreportObject*>(section(*reopened, ReportFooter)->getObject(0));
    ASSERT_NE(subreport, nullptr);
    EXPECT_EQ(subreport->getSubreportName(), CString(u"Orders"));
    ASSERT_NE(subreport->getCaptionFontColour(), nullptr);
    EXPECT_EQ(subreport->getCaptionFontColour()->getColour(), static_cast<uint32_t>(DrawingRed));
    ASSERT_TRUE(reopened->OnSaveDocument(text(second)));

    const Bytes saved = inflatedContents(first);
    const Bytes savedAgain = inflatedContents(second);
    ASSERT_FALSE(saved.empty());
    EXPECT_TRUE(saved == savedAgain);
}

TEST_F(DrawingObjectsReportFileTest, AReopenedLineAndBoxDrawThroughTheirBorders)
{
    const fs::path path = folder.path() / "drawing.rpt";
    {
        auto document = std::make_unique<RDReportDocument>();
        buildReport(*document);
        ASSERT_TRUE(document->OnSaveDocument(text(path)));
    }
    auto reopened = std::make_unique<RDReportDocument>();
    ASSERT_TRUE(reopened->OnOpenDocument(text(path)));

    Canvas canvas(120, 100);
    ASSERT_TRUE(canvas.ready());
    CSPort port(&canvas.dc());
    int32_t sectionTop = 0;
    for (int32_t i = 0; i <= Detail; ++i) {
        RDSection* drawn = section(*reopened, i);
        for (int32_t j = 0; j < drawn->getObjectCount(); ++j) {
            auto* object = dynamic_cast<RDDrawingObject*>(drawn->getObject(j));
            ASSERT_NE(object, nullptr);
            object->draw(port, 0, sectionTop, false);
        }
        sectionTop += drawn->getHeight();
    }
    ASSERT_EQ(sectionTop, 1420) << "the canvas shows the three sections";

    // The line: its left side, 2 pixels wide, from pixel 20 across, rows
    // 10 (150 twips) down to 60 (600 + 300). The box, lines inside: 2-pixel
    // black bands round columns 40 to 100 and rows 82 to 92 (the detail
    // starts at 1200 twips), yellow within. No corner marks: every side of
    // the box has its line.
    auto expected = [](int32_t x, int32_t y) -> COLORREF {
        if (x >= 20 && x < 22 && y >= 10 && y < 60)
            return DrawingRed;
        if (x >= 40 && x < 100 && y >= 82 && y < 92)
            return x < 42 || x >= 98 || y < 84 || y >= 90 ? DrawingBlack : DrawingYellow;
        return White;
    };
    int32_t differing = 0;
    for (int32_t y = 0; y < canvas.height(); ++y)
        for (int32_t x = 0; x < canvas.width(); ++x)
            if (canvas.pixel(x, y) != expected(x, y) && differing++ < 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") differs";
    EXPECT_EQ(differing, 0);

    // Selected, the designer's suppressed colours replace the line's.
    canvas.clear();
    auto* line = static_cast<RDDrawingObject*>(section(*reopened, ReportHeader)->getObject(0));
    line->draw(port, 0, 0, true);
    EXPECT_EQ(canvas.pixel(20, 30), RGB(0x96, 0x96, 0x96));
}

} // namespace
