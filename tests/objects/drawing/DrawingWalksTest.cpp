// The report-wide walks over real lines and boxes: those that span
// sections, and those that cross a position a section is split at.
#include "objects/drawing/RDBoxObject.h"
#include "objects/drawing/RDLineObject.h"

#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDSection.h"
#include "tests/objects/drawing/RealFormatsInstalled.h"
#include "tests/objects/formats/FormatTestSupport.h"

using namespace objectstest;

namespace {

// The fixture gives each test a default report with real formats and two places to draw in, the
// page header and the detail. Its helpers hand each drawing to its start section, so tests hold
// bare pointers and delete nothing.
class DrawingWalksTest : public FormatTest {
protected:
    void SetUp() override
    {
        FormatTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        // Report header 0, page header 1, detail 2, report footer 3, page footer 4.
        m_pageHeader = section(1);
        m_detail = section(2);
        // At 600 both sections are higher than the lowest anchor used, 400, and the lowest
        // position asked about, 450, so no drawing or split position falls outside its section.
        for (RDSection* each : {m_pageHeader, m_detail})
            m_report.definition->changeSectionHeight(each, 600, true);
    }

    RDSection* section(int32_t index) const { return m_report.definition->getSections().section(index); }

    RDReportObject* line(RDSection* start, POINT from, RDSection* end, POINT to)
    {
        auto* made = new RDLineObject(start, from.x, from.y, end, to.x, to.y, 1, 20, 0, false);
        start->addObject(made);
        // The extent is worked out from both anchors, so it is refreshed once the drawing stands
        // in its section.
        made->updateExtent(start, from.x, from.y);
        return made;
    }
    RDReportObject* box(RDSection* start, POINT from, RDSection* end, POINT to)
    {
        auto* made = new RDBoxObject(start, from.x, from.y, end, to.x, to.y, 1, 20, 0, false, 0xFFFFFFFF, false, false);
        start->addObject(made);
        made->updateExtent(start, from.x, from.y);
        return made;
    }

    drawingtest::RealFormatsInstalled m_formats;
    RDSection* m_pageHeader = nullptr;
    RDSection* m_detail = nullptr;
};

TEST_F(DrawingWalksTest, LinesAndBoxesEndingElsewhereSpanSections)
{
    RDReportObject* across = line(m_pageHeader, {100, 100}, m_detail, {100, 200});
    line(m_detail, {0, 100}, m_detail, {900, 100});
    RDReportObject* framed = box(m_pageHeader, {0, 300}, m_detail, {900, 50});
    box(m_detail, {0, 0}, m_detail, {900, 400});
    // Only the two drawings whose end section differs from their start section are reported. The
    // detail's own line and box are left out, however large they are.
    EXPECT_EQ(m_report.definition->collectSectionSpanningDrawings(), (std::vector<RDReportObject*>{across, framed}));
}

TEST_F(DrawingWalksTest, ASplitPositionIsCrossedByWhatStartsAboveAndEndsBelowIt)
{
    // At detail y 150 this line crosses, as it comes from an earlier section and ends at 200; at
    // 250 it has already ended. The tall line, 0 to 400, is the only one left at 350.
    RDReportObject* fromAbove = line(m_pageHeader, {100, 100}, m_detail, {100, 200});
    RDReportObject* boxed = box(m_detail, {0, 50}, m_detail, {900, 300});
    RDReportObject* tall = line(m_detail, {1000, 0}, m_detail, {1000, 400});
    RDReportObject* low = line(m_detail, {1200, 200}, m_detail, {1200, 300});
    line(m_pageHeader, {0, 100}, m_pageHeader, {900, 100});
    // A horizontal line lying exactly at the first split position, 150, starts and ends there, so
    // it does not count as crossing.
    line(m_detail, {0, 150}, m_detail, {900, 150});
    struct Case {
        int32_t y;
        std::vector<RDReportObject*> crossing;
    };
    for (const Case& entry : {Case{150, {fromAbove, boxed, tall}}, Case{250, {boxed, tall, low}}, Case{350, {tall}},
             Case{450, {}}}) {
        SCOPED_TRACE(entry.y);
        EXPECT_EQ(m_report.definition->collectDrawingsCrossing(m_detail, entry.y), entry.crossing);
    }
    // In the page header, the line going down into the details crosses.
    EXPECT_EQ(m_report.definition->collectDrawingsCrossing(m_pageHeader, 300),
        (std::vector<RDReportObject*>{fromAbove}));
}

} // namespace
