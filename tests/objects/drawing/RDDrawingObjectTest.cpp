// Lines and boxes in a report: what their anchors make of them, their
// extent across sections, their records, the order their anchors are put
// in after a load, and their end section's list.
#include "objects/drawing/RDBoxObject.h"
#include "objects/drawing/RDLineObject.h"
#include "objects/formats/objectformats/RDAdornmentType.h"

#include "foundation/utilities/ProfileSettings.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDObjectClipboard.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "tests/objects/drawing/RealFormatsInstalled.h"
#include "tests/objects/formats/FormatTestSupport.h"

#include <memory>

using namespace objectstest;

namespace {

constexpr uint32_t NoFill = 0xFFFFFFFF;

// Each test starts from the five default sections and draws between them. A placed drawing belongs
// to its start section, while one read back or pasted belongs to the test until it is added
// somewhere.
class DrawingObjectTest : public FormatTest {
protected:
    void SetUp() override
    {
        FormatTest::SetUp();
        // Set before a test can write a profile setting; the extent test stores the designer's
        // option for hidden sections that way.
        m_module.SetRegistryKey(u"Orvanta");
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        // Report header 0, page header 1, detail 2, report footer 3, page
        // footer 4.
        m_reportHeader = section(0);
        m_pageHeader = section(1);
        m_detail = section(2);
    }

    RDSection* section(int32_t index) const { return m_report.definition->getSections().section(index); }

    // The start section takes the line over. The extent is not refreshed here, so a test that
    // changes section heights, visibility or anchors afterwards calls updateExtent itself.
    RDLineObject* placeLine(RDSection* start, POINT from, RDSection* end, POINT to, int32_t style = 1)
    {
        auto* line = new RDLineObject(start, from.x, from.y, end, to.x, to.y, style, 30, 0x0000FF, false);
        start->addObject(line);
        return line;
    }
    RDBoxObject* placeBox(RDSection* start, POINT from, RDSection* end, POINT to)
    {
        auto* box = new RDBoxObject(start, from.x, from.y, end, to.x, to.y, 1, 20, 0, true, 0x00FFFF, false, false);
        start->addObject(box);
        return box;
    }
    // The result of the cast is used directly, which relies on the real border being installed:
    // for a border of another class the cast gives null. The reference follows later style
    // changes, as it names the object's own design border.
    static const RDAdornmentType& borderOf(const RDReportObject& object)
    {
        return *dynamic_cast<const RDAdornmentType*>(object.getDesignAdornmentType());
    }

    // The object's records followed by a sentinel, read back through the
    // installed kinds into `into`.
    std::unique_ptr<RDReportObject> roundTripObject(RDReportObject& object, RDSection* into)
    {
        Bytes bytes = reporttest::writeRecords(ArchiveKind::reportFile, &m_report, [&](CSRecordArchive& archive) {
            // The sentinel is written only after a successful store. A store that fails passes its
            // own status on instead.
            uint32_t status = object.store(archive);
            return status ? status : reporttest::writeSentinel(archive);
        });
        auto reader = reporttest::readerOf(ArchiveKind::reportFile, &m_report, bytes);
        RDReportObject* made = nullptr;
        EXPECT_EQ(createObjectFromRecord(*reader, into, made), Status::Ok);
        // Finding the sentinel next proves that reading took exactly the object's records, neither
        // stopping short nor running into what follows.
        reporttest::expectSentinel(*reader);
        // The object was made for the section but is not in its list, so the caller owns it and
        // destroys it.
        return std::unique_ptr<RDReportObject>(made);
    }

    // Built after the base fixture's report but before SetUp, so the default areas and all objects
    // of a test are made with the real formats. It is destroyed before the report, which is a
    // member of the base.
    drawingtest::RealFormatsInstalled m_formats;
    RDSection* m_reportHeader = nullptr;
    RDSection* m_pageHeader = nullptr;
    RDSection* m_detail = nullptr;
};

TEST_F(DrawingObjectTest, ALineInOneSectionAtOneHeightIsHorizontalAndStylesItsTopLine)
{
    // Both anchors share the section and y 200, which makes the line horizontal. Its width is 3000
    // - 1000 = 2000 and its height 0, so only the width can be resized.
    RDLineObject* line = placeLine(m_detail, {1000, 200}, m_detail, {3000, 200});
    EXPECT_TRUE(line->isHorizontal());
    EXPECT_TRUE(line->isLineObject());
    EXPECT_TRUE(line->isDrawingObject());
    EXPECT_FALSE(line->isBoxObject());
    EXPECT_TRUE(line->canResizeWidth());
    EXPECT_FALSE(line->canResizeHeight());
    EXPECT_EQ(line->getWidth(), 2000);
    EXPECT_EQ(line->getHeight(), 0);
    // A line has one visible side. The style must reach the top line alone and leave the left and
    // bottom lines at 0.
    line->setLineStyle(RDAdornmentTypeInstance::DashLine);
    const RDAdornmentType& border = borderOf(*line);
    EXPECT_EQ(border.getTopLineStyle(), RDAdornmentTypeInstance::DashLine);
    EXPECT_EQ(border.getLeftLineStyle(), 0);
    EXPECT_EQ(border.getBottomLineStyle(), 0);
    EXPECT_EQ(border.getBorderMode(), RDLineObject::BorderMode);
    EXPECT_EQ(border.getGapEnabled(), 0) << "a drawing object stands on its anchors";
    EXPECT_EQ(border.getLineWidth(), 30);
    EXPECT_EQ(border.getBorderColor(), 0x0000FFu);
    EXPECT_EQ(line->getName(), CString(u"Line1"));
    CString tip;
    EXPECT_TRUE(line->getToolTipText(tip));
    EXPECT_EQ(tip, CString(u"Drawing Object"));
}

TEST_F(DrawingObjectTest, ALineEndingInAnotherSectionIsVerticalEvenAtTheSameHeight)
{
    // Both anchors have y 100, but each y counts from the top of its own section. Equal values in
    // different sections are therefore not the same height, and the line is vertical.
    RDLineObject* line = placeLine(m_reportHeader, {500, 100}, m_detail, {500, 100});
    EXPECT_FALSE(line->isHorizontal());
    EXPECT_FALSE(line->canResizeWidth());
    EXPECT_TRUE(line->canResizeHeight());
    line->setLineStyle(RDAdornmentTypeInstance::DoubleLine);
    EXPECT_EQ(borderOf(*line).getLeftLineStyle(), RDAdornmentTypeInstance::DoubleLine);
    EXPECT_EQ(borderOf(*line).getTopLineStyle(), 0) << "only the left line is a vertical line's";
    EXPECT_EQ(line->getEndSection(), m_detail);
    // A drawing is listed with the section it ends in, not the one it starts in. Through that list
    // a section can reach the drawings that point at it when it is deleted.
    EXPECT_EQ(m_detail->getDrawingObjectRefs().getSize(), 1);
    EXPECT_EQ(m_reportHeader->getDrawingObjectRefs().getSize(), 0);
}

TEST_F(DrawingObjectTest, ABoxStylesAllFourSidesFillsAndIsNamedAtOnce)
{
    RDBoxObject* box = placeBox(m_detail, {100, 50}, m_detail, {900, 180});
    const RDAdornmentType& border = borderOf(*box);
    // The one style given to the constructor has to reach all four sides, unlike a line's, which
    // goes to a single side.
    for (int32_t style : {border.getLeftLineStyle(), border.getRightLineStyle(), border.getTopLineStyle(),
             border.getBottomLineStyle()})
        EXPECT_EQ(style, RDAdornmentTypeInstance::SingleLine);
    EXPECT_EQ(border.getBorderMode(), RDBoxObject::BorderMode);
    EXPECT_EQ(border.getBackColor(), 0x00FFFFu);
    EXPECT_EQ(border.getFillStyle(), RDAdornmentTypeInstance::SolidFill);
    EXPECT_EQ(border.getHasDropShadow(), 1);
    EXPECT_FALSE(box->closesAtPageBreak());
    EXPECT_TRUE(box->usesFormatPainter());
    EXPECT_FALSE(box->isGrowable());
    EXPECT_EQ(box->getName(), CString(u"Box1"));
    // Made without arguments, so it shows the value a box has before any record is read into it.
    // The placed box above got its value from the constructor.
    RDBoxObject unplaced;
    EXPECT_TRUE(unplaced.closesAtPageBreak()) << "a box read from a file closes unless it says otherwise";
}

TEST_F(DrawingObjectTest, TheExtentRunsThroughTheSectionsBetweenAndSkipsHiddenOnesUnlessTheDesignerShowsThem)
{
    m_reportHeader->setHeight(600);
    m_pageHeader->setHeight(400);
    // The start lies 100 down in the 600 high report header, which leaves 500 of it. The whole
    // page header adds 400, and the detail adds only the 150 down to the end anchor, whatever its
    // own height.
    RDBoxObject* box = placeBox(m_reportHeader, {100, 100}, m_detail, {700, 150});
    struct Case {
        const char* what;
        int16_t pageHeaderVisible;
        int16_t pageAreaShown;
        bool designerShowsHidden;
        int32_t height;
    };
    // With everything shown the height is 500 + 400 + 150 = 1050. Hiding either the page header or
    // its area takes out the 400 and gives 650, and the designer's option brings it back. The
    // sections holding the two anchors stay visible throughout.
    const Case cases[] = {
        {"all shown", 1, 1, false, 500 + 400 + 150},
        {"section hidden", 0, 1, false, 500 + 150},
        {"area hidden", 1, 0, false, 500 + 150},
        {"hidden but shown in the designer", 0, 1, true, 500 + 400 + 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_pageHeader->getDesignOptions().setVisible(c.pageHeaderVisible);
        m_pageHeader->getArea()->getAreaOptions().setVisible(c.pageAreaShown);
        ASSERT_TRUE(WriteProfileText(u"ReportView", u"ShowHiddenSectionInEditWin", c.designerShowsHidden ? u"Yes" : u"No"));
        // Visibility and the option change after the box was placed, so the extent is computed
        // anew for each case.
        box->updateExtent(m_reportHeader, 100, 100);
        EXPECT_EQ(box->getHeight(), c.height);
        // The width is the distance between the anchors, 700 - 100, and does not depend on which
        // sections are shown.
        EXPECT_EQ(box->getWidth(), 600);
    }
    // Without the option at all the designer shows hidden sections.
    ASSERT_TRUE(WriteProfileText(u"ReportView", u"ShowHiddenSectionInEditWin", nullptr));
    // The last case left the area shown, so only the section's own flag hides it here. The height
    // of 1050 then shows that a missing option counts like Yes.
    m_pageHeader->getDesignOptions().setVisible(0);
    box->updateExtent(m_reportHeader, 100, 100);
    EXPECT_EQ(box->getHeight(), 500 + 400 + 150);
}

TEST_F(DrawingObjectTest, InInstanceModeTheExtentGoesToTheInstanceValues)
{
    RDLineObject* line = placeLine(m_detail, {300, 10}, m_detail, {300, 200});
    // This gives the design height, 200 - 10 = 190, before instance mode begins.
    line->updateExtent(m_detail, 300, 10);
    m_detail->enterInstanceMode();
    // Moving the end in instance mode makes the height 120 - 10 = 110, which must be kept beside
    // the design value and not over it.
    line->setEndPoint(POINT{300, 120});
    line->updateExtent(m_detail, 300, 10);
    EXPECT_EQ(line->getHeight(), 110);
    m_detail->leaveInstanceMode();
    // Dropping the instance values uncovers the design height again. If updateExtent had written
    // to the design in instance mode, 110 would still be read here.
    line->clearInstanceValues();
    EXPECT_EQ(line->getHeight(), 190);
}

TEST_F(DrawingObjectTest, ALineAndABoxReadBackFromTheirRecordsWithTheirAnchorsAndFlags)
{
    RDLineObject* line = placeLine(m_reportHeader, {500, 100}, m_detail, {500, 180}, RDAdornmentTypeInstance::DotLine);
    line->setExtendToBottomOfSection(true);
    std::unique_ptr<RDReportObject> readLine = roundTripObject(*line, m_reportHeader);
    auto* lineRead = dynamic_cast<RDLineObject*>(readLine.get());
    ASSERT_NE(lineRead, nullptr);
    // The record names the end section by its index in the report. The pointer stays null until
    // resolveAfterLoad looks the index up, because sections further down may not have been read
    // when the object is.
    EXPECT_EQ(lineRead->getEndSectionIndex(), 2);
    EXPECT_EQ(lineRead->getEndSection(), nullptr) << "found only once the report is read";
    EXPECT_EQ(lineRead->getEndPoint().y, 180);
    EXPECT_TRUE(lineRead->extendsToBottomOfSection());
    EXPECT_FALSE(lineRead->isHorizontal());
    EXPECT_EQ(lineRead->getLineStyle(), RDAdornmentTypeInstance::DotLine);
    EXPECT_EQ(lineRead->getName(), CString(u"Line1"));
    ASSERT_EQ(lineRead->resolveAfterLoad(), Status::Ok);
    EXPECT_EQ(lineRead->getEndSection(), m_detail);

    RDBoxObject* box = placeBox(m_detail, {100, 20}, m_detail, {900, 180});
    box->setCloseAtPageBreak(true);
    std::unique_ptr<RDReportObject> readBox = roundTripObject(*box, m_detail);
    auto* boxRead = dynamic_cast<RDBoxObject*>(readBox.get());
    ASSERT_NE(boxRead, nullptr);
    EXPECT_TRUE(boxRead->closesAtPageBreak());
    EXPECT_EQ(boxRead->getEndPoint().x, 900);
    // Compares the border as a whole, so the box's style, width, colours and shadow all have to
    // survive the records.
    EXPECT_TRUE(borderOf(*boxRead).hasSameValues(borderOf(*box)));
}

TEST_F(DrawingObjectTest, AMissingClosingRecordIsAStatusAndNoObject)
{
    RDBoxObject* box = placeBox(m_detail, {100, 20}, m_detail, {900, 180});
    Bytes bytes = reporttest::writeRecords(ArchiveKind::reportFile, &m_report, [&](CSRecordArchive& archive) {
        // The parts of a box's records are written one by one, so that the sequence can stop
        // before its closing record.
        if (uint32_t status = box->storeRecord(archive))
            return status;
        if (uint32_t status = box->storePlacement(archive))
            return status;
        // An empty record of another tag stands where the closing record belongs. The reader thus
        // meets a well-formed record that is not the one it needs, rather than the end of the
        // data.
        return archive.beginRecord(101, 0x700, 0) ? 1u : archive.endRecord();
    });
    auto reader = reporttest::readerOf(ArchiveKind::reportFile, &m_report, bytes);
    RDReportObject* made = nullptr;
    EXPECT_EQ(createObjectFromRecord(*reader, m_detail, made), Status::TslvRecordNotFound);
    // On failure the out pointer stays null, so a caller has nothing to delete.
    EXPECT_EQ(made, nullptr);
}

// The anchors as a file may hold them, and what resolveAfterLoad makes of
// them. The detail section (2) is 220 twips high, the report header (0)
// 600; end section -1 is a section outside the definition, which the file
// names by index -1.
TEST_F(DrawingObjectTest, AfterALoadTheAnchorsArePutInOrderAndIntoTheirSections)
{
    // The start and end are the anchors as written; the expected ones are those after
    // resolveAfterLoad. An endSection of -1 selects the section outside the definition, while
    // expectedEndSection is always a real index.
    struct Case {
        const char* what;
        bool box;
        bool horizontal;
        int32_t ownSection;
        int32_t endSection;
        POINT start;
        POINT end;
        POINT expectedStart;
        POINT expectedEnd;
        int32_t expectedEndSection;
    };
    // A horizontal line keeps its own section and its start's y, so an end at 80 becomes 50. A
    // vertical line keeps its start's x, so an end at x 500 becomes 300. Anchors in the wrong
    // order are swapped within one section, but not across sections, where y 500 above y 100 is
    // already right. A vertical line across sections is cut to their heights, 700 to 600 and 400
    // to 220, while one inside a single section keeps 300 and 400 although the section is 220
    // high.
    const Case cases[] = {
        {"horizontal line off its top", false, true, 2, 2, {100, 50}, {900, 80}, {100, 50}, {900, 50}, 2},
        {"horizontal line naming another section", false, true, 0, 2, {100, 50}, {900, 80}, {100, 50}, {900, 50}, 0},
        {"horizontal line drawn leftwards", false, true, 2, 2, {900, 50}, {100, 50}, {100, 50}, {900, 50}, 2},
        {"vertical line drawn upwards", false, false, 2, 2, {300, 200}, {500, 40}, {300, 40}, {300, 200}, 2},
        {"vertical line past its sections", false, false, 0, 2, {300, 700}, {300, 400}, {300, 600}, {300, 220}, 2},
        {"vertical line below a short section", false, false, 2, 2, {300, 300}, {300, 400}, {300, 300}, {300, 400},
            2},
        {"box drawn leftwards and up", true, false, 2, 2, {900, 200}, {100, 20}, {100, 20}, {900, 200}, 2},
        {"box across sections keeps its y", true, false, 0, 2, {100, 500}, {900, 100}, {100, 500}, {900, 100}, 2},
        {"index 0 is the own section", true, false, 2, 0, {100, 20}, {900, 200}, {100, 20}, {900, 200}, 2},
        {"no index is the own section", true, false, 2, -1, {100, 20}, {900, 200}, {100, 20}, {900, 200}, 2},
    };
    // The sibling belongs to no area, so the test owns it. It is declared before the loop and thus
    // outlives every drawing that names it as its end section.
    std::unique_ptr<RDSection> outside(m_detail->createSibling(7));
    ASSERT_NE(outside, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RDSection* own = section(c.ownSection);
        RDSection* end = c.endSection < 0 ? outside.get() : section(c.endSection);
        // Made with anchors that give the kind's flag, then moved to the
        // case's anchors, as a file may hold them.
        std::unique_ptr<RDDrawingObject> written;
        // A horizontal line needs its own section and one y at both ends. A vertical line only
        // needs another end section; section 3 serves for every case, as the own section is 0 or
        // 2.
        if (c.box)
            written.reset(new RDBoxObject(own, c.start.x, c.start.y, end, c.end.x, c.end.y, 1, 20, 0, false, NoFill,
                true, false));
        else if (c.horizontal)
            written.reset(new RDLineObject(own, c.start.x, c.start.y, own, c.end.x, c.start.y, 1, 20, 0, false));
        else
            written.reset(new RDLineObject(own, c.start.x, c.start.y, section(3), c.end.x, c.end.y, 1, 20, 0, false));
        // The end section and point are replaced after construction, so the kind's flag and the
        // anchors can disagree, as in a horizontal line whose ends are at y 50 and 80.
        written->setEndSection(end);
        written->setEndPoint(c.end);
        std::unique_ptr<RDReportObject> read = roundTripObject(*written, own);
        auto* object = dynamic_cast<RDDrawingObject*>(read.get());
        ASSERT_NE(object, nullptr);
        // Before resolving, the index is still the one that was written, including 0 and -1, which
        // both turn into the own section below.
        EXPECT_EQ(object->getEndSectionIndex(), c.endSection);
        ASSERT_EQ(object->resolveAfterLoad(), Status::Ok);
        EXPECT_EQ(object->getTopLeft().x, c.expectedStart.x);
        EXPECT_EQ(object->getTopLeft().y, c.expectedStart.y);
        EXPECT_EQ(object->getEndPoint().x, c.expectedEnd.x);
        EXPECT_EQ(object->getEndPoint().y, c.expectedEnd.y);
        EXPECT_EQ(object->getEndSection(), section(c.expectedEndSection));
        // The drawing has entered itself in its end section's list and must leave it when it is
        // destroyed. From here on the pointer serves only as the address to look for and must not
        // be followed.
        read.reset();
        EXPECT_EQ(section(c.expectedEndSection)->getDrawingObjectRefs().find(object), -1) << "left on deletion";
    }
}

TEST_F(DrawingObjectTest, AVerticalLineOrBoxWithoutASectionIsNotSupported)
{
    // Both objects are made without arguments and have neither a start nor an end section, so
    // there is nothing to order their anchors against.
    RDBoxObject box;
    EXPECT_EQ(box.resolveAfterLoad(), Status::NotSupported);
    RDLineObject line;
    EXPECT_EQ(line.resolveAfterLoad(), Status::NotSupported);
    // Clears any error the two refusals recorded, so that it does not stay behind for later code.
    ClearCurrentError();
}

TEST_F(DrawingObjectTest, TheLayoutRecordCarriesTheFlagAsAByteAndTheName)
{
    struct Case {
        const char* what;
        bool horizontal;
        uint16_t tag;
        uint8_t flag;
    };
    for (const Case& c : {Case{"horizontal line", true, 43, 1}, Case{"vertical line", false, 43, 0}}) {
        SCOPED_TRACE(c.what);
        // The second line ends 100 lower in the same section. It is vertical because of its height
        // alone, without a second section.
        RDLineObject* line = placeLine(m_detail, {100, 50}, m_detail, {900, c.horizontal ? 50 : 150});
        Bytes bytes = reporttest::writeRecords(ArchiveKind::plain, &m_report,
            [&](CSRecordArchive& archive) { return line->writeLayout(archive); });
        auto reader = reporttest::readerOf(ArchiveKind::plain, &m_report, bytes);
        uint16_t tag = 0;
        uint16_t version = 0;
        uint32_t length = 0;
        // The reader goes through the record by position, so the fields must be taken in the order
        // they were written: place, size, a rectangle, the flag and then the name.
        ASSERT_EQ(reader->readRecordHeader(tag, version, length), Status::Ok);
        EXPECT_EQ(tag, c.tag);
        EXPECT_EQ(version, 0x550);
        int32_t x = 0, y = 0, width = 0, height = 0;
        ASSERT_EQ(reader->readPackedLong(x), Status::Ok);
        ASSERT_EQ(reader->readPackedLong(y), Status::Ok);
        ASSERT_EQ(reader->readPackedPair(width, height), Status::Ok);
        int32_t l = 0, t = 0, r = 0, b = 0;
        ASSERT_EQ(reader->readPackedRect(l, t, r, b), Status::Ok);
        // Starts at a value that is neither 0 nor 1, so a flag that was never filled in could not
        // pass for a real one.
        uint8_t flag = 0xFF;
        ASSERT_EQ(reader->readByte(flag), Status::Ok);
        EXPECT_EQ(flag, c.flag);
        CString name;
        ASSERT_EQ(reader->readString(name), Status::Ok);
        EXPECT_EQ(name, line->getName());
        // The name is compared with the line's own, so the line may go only after that check.
        // Deleting it leaves the detail empty for the next case.
        m_detail->deleteObject(line);
    }
}

// Pasting takes the end section by its index in the target's list of all
// sections; an index past that list takes the object's own section.
TEST_F(DrawingObjectTest, APastedLineFindsItsEndSectionByIndexInTheTargetReport)
{
    // An expectedEndIndex of -1 stands for the section pasted into.
    struct Case {
        const char* what;
        int32_t extraDetailSections;
        int32_t expectedEndIndex;
    };
    for (const Case& c : {Case{"the index is there", 0, 4}, Case{"the index is past the list", 2, -1}}) {
        SCOPED_TRACE(c.what);
        reporttest::TestReport source;
        ASSERT_EQ(source.definition->createDefaultAreaPairs(), Status::Ok);
        RDArea* detailArea = source.definition->getDetailArea()->getArea(true);
        for (int32_t i = 0; i < c.extraDetailSections; ++i)
            ASSERT_TRUE(detailArea->addSection(detailArea->getOwner()->createSection(true, static_cast<uint16_t>(i + 1))));
        // Sections added to an area reach the definition's list only through this call. It has to
        // come before the page footer is taken as the last entry.
        source.definition->rebuildSectionList();
        const RDSectionList& sections = source.definition->getSections();
        RDSection* start = sections.section(0);
        RDSection* pageFooter = sections.section(sections.getSize() - 1);
        // Without extra sections the page footer has index 4, which the target report also has.
        // Two more detail sections move it to 6, past the target's last index of 4.
        auto* line = new RDLineObject(start, 300, 100, pageFooter, 300, 200, 2, 20, 0, false);
        start->addObject(line);
        RDClipboardData copied;
        ASSERT_EQ(RDObjectClipboard::copyToDataSource(*line, copied, nullptr), Status::Ok);

        RDSection* target = section(2);
        RDReportObject* object = nullptr;
        ASSERT_EQ(RDObjectClipboard::pasteObject(copied, target, object), Status::Ok);
        // The pasted object is not yet in the target's list, so the test owns it and destroys it
        // at the end of each pass.
        std::unique_ptr<RDReportObject> owned(object);
        auto* pasted = dynamic_cast<RDLineObject*>(object);
        ASSERT_NE(pasted, nullptr);
        EXPECT_FALSE(pasted->isHorizontal());
        EXPECT_EQ(pasted->getEndPoint().y, 200);
        // In the second case the line falls back to the detail it was pasted into, yet it stays
        // vertical and its end keeps y 200.
        EXPECT_EQ(pasted->getEndSection(), c.expectedEndIndex < 0 ? target : section(c.expectedEndIndex));
        EXPECT_EQ(pasted->getLineStyle(), 2);
    }
}

TEST_F(DrawingObjectTest, AnObjectForgetsAnEndSectionThatGoesBeforeIt)
{
    // This sibling is not added to the area, so the test may delete it directly while the line
    // still ends in it.
    RDSection* extra = m_detail->createSibling(1);
    ASSERT_NE(extra, nullptr);
    RDLineObject* line = placeLine(m_detail, {300, 10}, extra, {300, 50});
    EXPECT_EQ(extra->getDrawingObjectRefs().getSize(), 1);
    delete extra;
    // The section has to clear the end section of the drawings in its list as it goes; otherwise
    // the line would keep a pointer to freed memory.
    EXPECT_EQ(line->getEndSection(), nullptr);
    // The line's own destruction must not reach the section that went.
    m_detail->deleteObject(line);
}

} // namespace
