// Report format styles on the real kinds of object: the decoration is
// rebuilt from nothing each time, its lines and boxes are real lines and
// boxes, and the separators lie flat across their sections.
#include "tests/objects/styles/ReportStyleTestSupport.h"

#include "report/editing/RDEditHints.h"
#include "report/objects/RDNewObjects.h"
#include "report/sections/RDConnection.h"

#include <algorithm>
#include <ostream>
#include <utility>

using namespace styletest;

namespace {

struct Drawings {
    int32_t lines = 0;
    int32_t boxes = 0;
    bool operator==(const Drawings&) const = default;
};

Drawings countDrawings(const RDReportDefinition& definition)
{
    Drawings found;
    (void)definition.forEveryObject([&found](RDReportObject& object) {
        found.lines += object.isLineObject() ? 1 : 0;
        found.boxes += object.isBoxObject() ? 1 : 0;
        return true;
    });
    return found;
}

std::vector<RDReportObject*> drawingsOf(RDSection* section)
{
    std::vector<RDReportObject*> found;
    for (int32_t i = 0; i < section->getObjectCount(); ++i) {
        if (section->getObject(i)->isDrawingObject())
            found.push_back(section->getObject(i));
    }
    return found;
}

// Three columns of text on one guideline of the detail section. On the
// page's 11400 twips of usable width the style's two alignments stretch
// them by 1.5 each time, 1200 to 1800 to 2700, and centre them: columns at
// 1470, 4290 and 7110, their lines and boxes 60 outside them (1410, 4230,
// 7050 and 9870).
void addColumns(RDSection* detail)
{
    RDGuideline* guideline = detail->addGuideline(300);
    ASSERT_NE(guideline, nullptr);
    for (int32_t left : {200, 1600, 3000})
        placeText(detail, RECT{left, 100, left + 1200, 300}, u"Column", guideline);
}

// A page header whose title text rests on a guideline at 300 by its
// bottom, a page footer guideline at 100, a group header guideline at 150
// and group footer guidelines at 80 and 240.
// A line's top given as the group footer's last guideline, known only
// once the style has run.
constexpr int32_t LastGuideline = -1;

struct SeparatedReport {
    SeparatedReport()
    {
        pageHeader = report.section(RDAreaPairCode::PageKind, true);
        report.definition().changeSectionHeight(pageHeader, 600, true);
        RDGuideline* guideline = pageHeader->addGuideline(300);
        title = placeText(pageHeader, RECT{0, 100, 2000, 300}, u"Title", guideline);
        pageFooter = report.section(RDAreaPairCode::PageKind, false);
        EXPECT_NE(pageFooter->addGuideline(100), nullptr);
        groupHeader = report.section(RDAreaPairCode::GroupKind, true, 0);
        EXPECT_NE(groupHeader->addGuideline(150), nullptr);
        groupFooter = report.section(RDAreaPairCode::GroupKind, false, 0);
        EXPECT_NE(groupFooter->addGuideline(80), nullptr);
        EXPECT_NE(groupFooter->addGuideline(240), nullptr);
    }
    // The style gives the page header its guidelines anew from its
    // objects: the title's comes to lie on its baseline.
    int32_t textLine() const { return title->getBounds().top + title->getLineOffset(); }
    // Where the page header's upper line lies: half a default line height
    // (220) above the top of the title's text, at most up to the top.
    int32_t upperLine() const { return std::max(0, textLine() - 110 - title->getLineOffset()); }
    // The page footer's guideline at 100 holds nothing and goes when the
    // style refreshes the guidelines; the default ones take its place, the
    // page number is made on the last of them, and the others, holding
    // nothing, go at the next refresh: the page number's guideline is left
    // first.
    int32_t footerLine() const
    {
        const RDGuideline* first = pageFooter->getMinGuideline();
        EXPECT_NE(first, nullptr);
        if (!first)
            return -1;
        EXPECT_EQ(first->getConnectionCount(), 1) << "the page number's";
        return first->getPosition();
    }
    // The group footer's guidelines at 80 and 240 go the same way; the
    // style gives the section two default ones and the group name the
    // second, which a line at the last guideline takes.
    int32_t groupFooterLast() const { return groupFooter->getMaxGuideline()->getPosition(); }
    // The separators run 60 twips outside the report's columns once the
    // columns are aligned the second time: from 60 left of the first
    // column's guideline to 60 right of the last column.
    std::pair<int32_t, int32_t> separatorSpan()
    {
        RDReportDefinition& definition = report.definition();
        RDGuideline* first = definition.getVerticalGuidelineAt(0);
        RDGuideline* last = first;
        for (int32_t i = 1; definition.getVerticalGuidelineAt(i); ++i)
            last = definition.getVerticalGuidelineAt(i);
        EXPECT_NE(first, nullptr);
        if (!first || last->getConnectionCount() == 0)
            return {0, 0};
        const int32_t width = last->getConnections().connection(0)->getObject()->getWidth();
        return {first->getPosition() - 60, last->getPosition() + width + 60};
    }

    EditedReport report;
    RDTextObject* title;
    RDSection* pageHeader;
    RDSection* pageFooter;
    RDSection* groupHeader;
    RDSection* groupFooter;
};

TEST_F(ReportStyleTest, TheTableStyleTwiceLeavesOneSetOfLines)
{
    EditedReport report;
    addColumns(report.detail());
    placeLine(report.section(RDAreaPairCode::PageKind, true), RECT{0, 50, 9000, 50});
    report.definition().setReportStyle(RDReportStyle::Table);
    ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
    Drawings first = countDrawings(report.definition());
    // Two column lines, the box, and the lines at the top and bottom of the details.
    EXPECT_EQ(first, (Drawings{4, 1}));
    ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
    EXPECT_EQ(countDrawings(report.definition()), first);
    EXPECT_EQ(report.view.hints().back(), RDEditHints::ReportStyle);
}

std::vector<int32_t> verticalGuidelines(const RDReportDefinition& definition)
{
    std::vector<int32_t> positions;
    for (int32_t i = 0; definition.getVerticalGuidelineAt(i); ++i)
        positions.push_back(definition.getVerticalGuidelineAt(i)->getPosition());
    return positions;
}

// The columns stand where addColumns says, each on a vertical guideline of
// its own; applied again, the style makes the guidelines anew, one per
// column still, the columns still on them.
TEST_F(ReportStyleTest, ApplyingAStyleAlignsTheColumnsOnVerticalGuidelines)
{
    EditedReport report;
    addColumns(report.detail());
    report.definition().setReportStyle(RDReportStyle::Standard);
    ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
    const std::vector<int32_t> lefts{1470, 4290, 7110};
    EXPECT_EQ(verticalGuidelines(report.definition()), lefts);
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const RDReportObject* column = report.detail()->getObject(i);
        EXPECT_EQ(column->getBounds().left, lefts[static_cast<size_t>(i)]);
        EXPECT_EQ(column->getWidth(), 2700);
        EXPECT_TRUE(column->findGuidelineConnection(report.definition().getVerticalGuidelineAt(i)));
    }

    ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
    const std::vector<int32_t> again = verticalGuidelines(report.definition());
    ASSERT_EQ(again.size(), 3u);
    for (size_t i = 0; i < again.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(report.detail()->getObject(static_cast<int32_t>(i))->getBounds().left, again[i]);
    }
}

// The table's column lines and box run from the page header, halfway above
// its text, down to halfway above the page footer's first guideline.
TEST_F(ReportStyleTest, TheTableColumnsRunFromThePageHeaderToThePageFooter)
{
    EditedReport report;
    addColumns(report.detail());
    RDSection* pageHeader = report.section(RDAreaPairCode::PageKind, true);
    RDSection* pageFooter = report.section(RDAreaPairCode::PageKind, false);
    snapToGuidelines(pageHeader);
    snapToGuidelines(pageFooter);
    report.definition().changeSectionHeight(pageHeader, 800, true);
    ASSERT_NE(pageHeader->addGuideline(200), nullptr);
    RDGuideline* headings = pageHeader->addGuideline(400);
    placeText(pageHeader, RECT{200, 200, 1400, 400}, u"Heading", headings);
    ASSERT_NE(pageFooter->addGuideline(240), nullptr);
    report.definition().setReportStyle(RDReportStyle::Table);
    ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);

    std::vector<RDReportObject*> spanning = drawingsOf(pageHeader);
    ASSERT_EQ(spanning.size(), 3u);
    std::vector<int32_t> lefts;
    for (RDReportObject* object : spanning) {
        auto* drawing = dynamic_cast<RDDrawingObject*>(object);
        ASSERT_NE(drawing, nullptr);
        EXPECT_EQ(drawing->getEndSection(), pageFooter);
        // Halfway between the guideline above the headings and the one
        // before it, and halfway down to the footer's first guideline.
        EXPECT_EQ(object->getBounds().top, 100);
        EXPECT_EQ(drawing->getEndPoint().y, 120);
        lefts.push_back(object->getBounds().left);
    }
    EXPECT_EQ(lefts, (std::vector<int32_t>{4230, 7050, 1410}));
    // The details keep only their top and bottom lines, box-wide.
    for (RDReportObject* object : drawingsOf(report.detail())) {
        EXPECT_TRUE(object->isLineObject());
        EXPECT_EQ(object->getBounds().left, 1410);
        EXPECT_EQ(object->getBounds().right, 9870);
    }
}

TEST_F(ReportStyleTest, TheTableStyleHidesTheGroupHeadersUntilDrilledInto)
{
    for (int32_t wizardKind : {0, RDReportStyle::GroupLayoutWizardKind}) {
        SCOPED_TRACE(wizardKind);
        EditedReport report;
        report.definition().setCreationWizardKind(wizardKind);
        report.definition().setReportStyle(RDReportStyle::Table);
        ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
        for (int32_t n = 0; n < report.definition().getNGroups(); ++n) {
            EXPECT_EQ(report.definition().getGroupAreaPair(n)->getHeaderArea()->getAreaOptions().showArea,
                wizardKind == 0 ? 0 : 1);
        }
    }
}

TEST_F(ReportStyleTest, StylesWithoutTablesRemoveEveryLineAndBox)
{
    for (int32_t style : {0, 1, 2, 5, 6, 7, 8, 9}) {
        SCOPED_TRACE(style);
        EditedReport report;
        addColumns(report.detail());
        struct Gone : CSObject {
            void update(CSObject*, int32_t hint, void*) override { count += hint == 2 ? 1 : 0; }
            int32_t count = 0;
        } gone;
        RDReportObject* line = placeLine(report.detail(), RECT{0, 0, 9000, 0});
        RDReportObject* box = placeBox(report.section(RDAreaPairCode::ReportKind, false), RECT{0, 0, 900, 300});
        for (RDReportObject* drawing : {line, box})
            ASSERT_TRUE(drawing->addDependent(&gone));
        report.definition().setReportStyle(style);
        ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
        // Both told their dependants that they went (hint 2).
        EXPECT_EQ(gone.count, 2);
        EXPECT_EQ(countDrawings(report.definition()).boxes, 0);
        EXPECT_EQ(report.detail()->getObjectCount(), 3);
    }
}

TEST_F(ReportStyleTest, TheDropTableBoxesTheColumnsDownToTheLastGuideline)
{
    EditedReport report;
    addColumns(report.detail());
    report.definition().setReportStyle(RDReportStyle::DropTable);
    ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
    EXPECT_EQ(countDrawings(report.definition()), (Drawings{2, 1}));
    for (RDReportObject* object : drawingsOf(report.detail())) {
        EXPECT_TRUE(object->extendsToBottomOfSection() || object->isBoxObject());
        if (object->isBoxObject()) {
            EXPECT_EQ(object->getBounds().left, 1410);
            EXPECT_EQ(object->getBounds().right, 9870);
            EXPECT_EQ(object->getBounds().bottom, 300);
        }
    }
}

// Lines across the page header under its text, above the page footer's
// first line, and around the first group, by style; each a real
// horizontal line across the whole section.
TEST_F(ReportStyleTest, BreakingStylesDrawFlatSeparatorLines)
{
    struct Case {
        int32_t style;
        bool pageHeader;
        bool groupHeader;
        std::vector<int32_t> groupFooter;
    };
    for (const Case& entry : {Case{RDReportStyle::Standard, false, false, {}},
             Case{RDReportStyle::LeadingBreak, true, true, {0}}, Case{RDReportStyle::RedBlueBorder, true, true, {0}},
             Case{RDReportStyle::ExecutiveLeadingBreak, true, false, {LastGuideline}},
             Case{RDReportStyle::MaroonTealBox, true, false, {LastGuideline}}}) {
        SCOPED_TRACE(entry.style);
        SeparatedReport separated;
        separated.report.definition().setReportStyle(entry.style);
        ASSERT_EQ(separated.report.definition().applyReportStyle(), Status::Ok);
        const std::pair<int32_t, int32_t> span = separated.separatorSpan();
        auto linesAt = [&span](RDSection* section) {
            std::vector<int32_t> tops;
            for (RDReportObject* object : drawingsOf(section)) {
                auto* line = dynamic_cast<RDLineObject*>(object);
                EXPECT_NE(line, nullptr);
                if (!line)
                    continue;
                EXPECT_TRUE(line->isHorizontal());
                EXPECT_EQ(line->getEndSection(), section);
                EXPECT_EQ(line->getEndPoint().y, object->getBounds().top);
                EXPECT_EQ(object->getBounds().left, span.first);
                EXPECT_EQ(object->getBounds().right, span.second);
                tops.push_back(object->getBounds().top);
            }
            return tops;
        };
        std::vector<int32_t> pageHeader;
        if (entry.pageHeader)
            pageHeader = {separated.upperLine(), separated.textLine()};
        EXPECT_EQ(linesAt(separated.pageHeader), pageHeader);
        EXPECT_EQ(linesAt(separated.pageFooter), entry.style == RDReportStyle::Standard
                ? std::vector<int32_t>{}
                : std::vector<int32_t>{separated.footerLine()});
        // The group header's line lies on its last guideline, which the
        // style may have added.
        std::vector<int32_t> header;
        if (entry.groupHeader)
            header.push_back(separated.groupHeader->getMaxGuideline()->getPosition());
        EXPECT_EQ(linesAt(separated.groupHeader), header);
        std::vector<int32_t> footer = entry.groupFooter;
        for (int32_t& top : footer)
            top = top == LastGuideline ? separated.groupFooterLast() : top;
        EXPECT_EQ(linesAt(separated.groupFooter), footer);
    }
}

// The width, colour and stretch of each line, in section order then top.
struct LineLook {
    int32_t top;
    int32_t width;
    uint32_t colour;
    bool extends;
    bool operator==(const LineLook&) const = default;
};

std::ostream& operator<<(std::ostream& out, const LineLook& look)
{
    return out << "{top " << look.top << ", width " << look.width << ", colour " << std::hex << look.colour
               << std::dec << (look.extends ? ", extends}" : "}");
}

std::vector<LineLook> lineLooks(RDSection* section)
{
    std::vector<LineLook> looks;
    for (RDReportObject* object : drawingsOf(section)) {
        const RDAdornmentTypeInterface* border = object->getDesignAdornmentType();
        if (object->isLineObject() && border) {
            looks.push_back(LineLook{object->getBounds().top, border->getBorderLineWidth(),
                border->getBorderLineColour(), object->extendsToBottomOfSection()});
        }
    }
    return looks;
}

TEST_F(ReportStyleTest, SeparatorLinesTakeTheWidthAndColourOfTheirStyle)
{
    using namespace RDReportStyle;
    // The style's red, not the test colours' of the same value and name.
    using RDReportStyle::Red;
    struct Case {
        int32_t style;
        std::vector<LineLook> pageHeader;
        std::vector<LineLook> pageFooter;
        bool groupHeader;
        std::vector<LineLook> groupFooter;
    };
    // The page header lines' tops are the report's (upperLine, textLine),
    // and so is the page footer line's (footerLine).
    for (const Case& entry : {
             Case{LeadingBreak, {{0, 40, Black, false}, {0, 20, Black, true}}, {{0, 40, Black, false}}, true,
                 {{0, 20, Black, false}}},
             Case{RedBlueBorder, {{0, 40, Red, false}, {0, 20, Navy, true}}, {{0, 40, Red, false}}, true,
                 {{0, 20, Black, false}}},
             Case{MaroonTealBox, {{0, 40, Maroon, false}, {0, 20, Maroon, true}}, {{0, 40, Maroon, false}},
                 false, {{LastGuideline, 20, Maroon, true}}},
             Case{Shading, {{0, 40, Black, false}, {0, 20, Black, true}}, {{0, 40, Black, false}}, false,
                 {{LastGuideline, 20, Black, true}}}}) {
        SCOPED_TRACE(entry.style);
        SeparatedReport separated;
        separated.report.definition().setReportStyle(entry.style);
        ASSERT_EQ(separated.report.definition().applyReportStyle(), Status::Ok);
        std::vector<LineLook> pageHeader = entry.pageHeader;
        pageHeader.front().top = separated.upperLine();
        pageHeader.back().top = separated.textLine();
        EXPECT_EQ(lineLooks(separated.pageHeader), pageHeader);
        std::vector<LineLook> pageFooter = entry.pageFooter;
        pageFooter.front().top = separated.footerLine();
        EXPECT_EQ(lineLooks(separated.pageFooter), pageFooter);
        std::vector<LineLook> header;
        if (entry.groupHeader)
            header.push_back({separated.groupHeader->getMaxGuideline()->getPosition(), 20, Black, true});
        EXPECT_EQ(lineLooks(separated.groupHeader), header);
        std::vector<LineLook> footer = entry.groupFooter;
        for (LineLook& look : footer)
            look.top = look.top == LastGuideline ? separated.groupFooterLast() : look.top;
        EXPECT_EQ(lineLooks(separated.groupFooter), footer);
    }
}

// The table's lower line and the drop table's column lines stretch down
// with the details; nothing else does.
TEST_F(ReportStyleTest, TableLinesStretchWhereTheStyleSaysSo)
{
    for (int32_t style : {RDReportStyle::Table, RDReportStyle::DropTable}) {
        SCOPED_TRACE(style);
        EditedReport report;
        addColumns(report.detail());
        report.definition().changeSectionHeight(report.detail(), 400, true);
        report.definition().setReportStyle(style);
        ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
        std::vector<std::pair<bool, bool>> stretch; // (vertical, extends) of each line
        for (RDReportObject* object : drawingsOf(report.detail())) {
            if (object->isLineObject())
                stretch.emplace_back(!dynamic_cast<RDLineObject*>(object)->isHorizontal(),
                    object->extendsToBottomOfSection());
            else
                EXPECT_FALSE(object->extendsToBottomOfSection());
        }
        std::vector<std::pair<bool, bool>> expected = style == RDReportStyle::Table
            ? std::vector<std::pair<bool, bool>>{{false, false}, {false, true}}
            : std::vector<std::pair<bool, bool>>{{true, true}, {true, true}};
        EXPECT_EQ(stretch, expected);
    }
}

// The style gives each section its guidelines anew from its objects: the
// columns' at their baseline, and a default one above them where they
// leave a line's room (a default line height down). A section placing its
// objects freely loses the guidelines that hold nothing; one that snaps to
// guidelines keeps them.
TEST_F(ReportStyleTest, SectionsPlacingFreelyDropTheirEmptyGuidelines)
{
    for (int16_t freeForm : {int16_t{0}, int16_t{1}}) {
        SCOPED_TRACE(freeForm);
        EditedReport report;
        RDSection* detail = report.detail();
        RDSectionOptions options = detail->getSectionOptions();
        options.freeFormPlacement = freeForm;
        ASSERT_EQ(detail->setSectionOptions(options), Status::Ok);
        addColumns(detail);
        ASSERT_NE(detail->addGuideline(450), nullptr);
        report.definition().setReportStyle(RDReportStyle::Standard);
        ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
        std::vector<int32_t> positions;
        for (int32_t i = 0; i < detail->getGuidelineCount(); ++i)
            positions.push_back(detail->getGuidelineAt(i)->getPosition());
        const RDReportObject* column = detail->getObject(0);
        const int32_t baseline = column->getBounds().top + column->getLineOffset();
        std::vector<int32_t> kept = freeForm
            ? std::vector<int32_t>{baseline}
            : std::vector<int32_t>{baseline, GetDefaultLineHeight(&report.definition())};
        EXPECT_EQ(positions, kept);
    }
}

TEST_F(ReportStyleTest, AMailingLabelReportOnlyRefreshesItsGuidelinesAndHearsTheStyleHint)
{
    EditedReport report;
    report.definition().setReportKind(1);
    placeLine(report.detail(), RECT{0, 0, 900, 0});
    // The detail places its objects freely: a guideline holding nothing goes.
    ASSERT_NE(report.detail()->addGuideline(450), nullptr);
    report.view.heard.clear();
    report.definition().setReportStyle(RDReportStyle::Table);
    ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
    EXPECT_EQ(report.view.hints(), std::vector<int32_t>{RDEditHints::ReportStyle});
    EXPECT_EQ(countDrawings(report.definition()), (Drawings{1, 0}));
    for (int32_t i = 0; i < report.detail()->getGuidelineCount(); ++i)
        EXPECT_NE(report.detail()->getGuidelineAt(i)->getPosition(), 450);
}

TEST_F(ReportStyleTest, TheReportHeaderAndFooterPrintWhenTheyHoldObjects)
{
    EditedReport report;
    RDSection* header = report.section(RDAreaPairCode::ReportKind, true);
    RDSection* footer = report.section(RDAreaPairCode::ReportKind, false);
    placeText(footer, RECT{0, 0, 900, 200}, u"Closing");
    RDSectionOptions hidden = footer->getSectionOptions();
    hidden.setVisible(0);
    ASSERT_EQ(footer->setSectionOptions(hidden), Status::Ok);
    ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
    EXPECT_EQ(header->getSectionOptions().visible, 0);
    EXPECT_EQ(footer->getSectionOptions().visible, 1);
}

TEST_F(ReportStyleTest, WithoutNewObjectMakersTheTableStyleSaysItIsNotSupported)
{
    const RDNewObjects::Makers* installed = RDNewObjects::install(nullptr);
    EditedReport report;
    addColumns(report.detail());
    report.definition().setReportStyle(RDReportStyle::Table);
    EXPECT_EQ(report.definition().applyReportStyle(), Status::NotSupported);
    RDNewObjects::install(installed);
}

} // namespace
