// Report format styles: the decoration is rebuilt from nothing each time,
// through the installed line and box kinds.
#include "fields/definitions/RDSummaryFieldDefinition.h"
#include "report/editing/RDEditHints.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/sections/RDGuideline.h"
#include "report/styles/RDReportStyle.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <ostream>

using namespace reporttest;

namespace {

// The line starts with an empty rectangle, so the bounds the tests read later come from the style
// code that places it. The nothrow form returns null when memory runs out instead of throwing into
// the caller.
RDReportObject* makeLine()
{
    return new (std::nothrow) TestObject(nullptr, RECT{}, TestObject::Kind::line);
}

// Installs a line kind for the test's life; the box kind of the test
// doubles is installed for every test.
class LineKind {
public:
    LineKind() { RDReportObjectKinds::installMaker(RDReportObjectKinds::LineRecord, makeLine, RUNTIME_CLASS(RDReportObject)); }
    // Installing a null maker takes the kind away again, so a test that runs later does not find
    // this one. A test may already have removed the kind itself; the same call is simply made once
    // more.
    ~LineKind() { RDReportObjectKinds::installMaker(RDReportObjectKinds::LineRecord, nullptr, nullptr); }
};

// The defaulted equality lets a test compare both counts in one expectation, as with Drawings{4,
// 1} for four lines and one box.
struct Drawings {
    int32_t lines = 0;
    int32_t boxes = 0;
    bool operator==(const Drawings&) const = default;
};

// Walks the whole report rather than one section, so a drawing left behind in a page header or
// report footer shows up in the count as well.
Drawings countDrawings(const RDReportDefinition& definition)
{
    Drawings found;
    (void)definition.forEveryObject([&found](RDReportObject& object) {
        found.lines += object.isLineObject() ? 1 : 0;
        found.boxes += object.isBoxObject() ? 1 : 0;
        // Returning true keeps the walk going to the next object, without which the counts would
        // stop early.
        return true;
    });
    return found;
}

// Three columns of text on one guideline of the detail section.
void addColumns(RDSection* detail)
{
    // The guideline lies at the top edge of the columns. They span 200 to 1400, 1600 to 2800 and
    // 3000 to 4200, which leaves two gaps of 200 and so two places for a line between columns.
    RDGuideline* guideline = detail->addGuideline(100);
    ASSERT_NE(guideline, nullptr);
    for (int32_t left : {200, 1600, 3000}) {
        TestObject* column = place(detail, RECT{left, 100, left + 1200, 300}, TestObject::Kind::text);
        // A fatal assertion in a helper leaves the helper and not the test, so the calling test
        // goes on after a failure here.
        ASSERT_TRUE(column->attachToGuideline(guideline));
    }
}

class ReportStyleTest : public ReportTest {
protected:
    // As a member of the fixture it is constructed after the ReportTest base and destroyed before
    // it, so the line kind goes in after the base has been constructed and comes out before the
    // base is torn down.
    LineKind m_lineKind;
};

TEST_F(ReportStyleTest, TheTableStyleTwiceLeavesOneSetOfLines)
{
    EditedReport report;
    addColumns(report.detail());
    // A line that no style drew, in a section the table does not use. It must be gone after the
    // first run, or the count below would be five lines instead of four.
    place(report.section(RDAreaPairCode::PageKind, true), RECT{0, 50, 9000, 50}, TestObject::Kind::line);
    report.definition().setReportStyle(RDReportStyle::Table);
    ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
    Drawings first = countDrawings(report.definition());
    // Two column lines, the box, and the lines at the top and bottom of the details.
    EXPECT_EQ(first, (Drawings{4, 1}));
    ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
    // If the second run did not clear the first run's drawings, this would find eight lines and
    // two boxes.
    EXPECT_EQ(countDrawings(report.definition()), first);
    EXPECT_EQ(report.view.hints().back(), RDEditHints::ReportStyle);
}

TEST_F(ReportStyleTest, TheTableStyleHidesTheGroupHeadersUntilDrilledInto)
{
    // The headers are hidden (showArea 0) for a report with creation wizard kind 0 but stay shown
    // (showArea 1) for one made with the group layout wizard kind, under the same Table style.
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
    // The list skips 3 and 4, so the claim about boxes and about the detail section covers the
    // other styles up to 9.
    for (int32_t style : {0, 1, 2, 5, 6, 7, 8, 9}) {
        SCOPED_TRACE(style);
        EditedReport report;
        addColumns(report.detail());
        struct Gone : CSObject {
            // Objects send their dependants other hints too, so anything but 2 is ignored and the
            // count rises once for a drawing that goes.
            void update(CSObject*, int32_t hint, void*) override { count += hint == 2 ? 1 : 0; }
            int32_t count = 0;
        } gone;
        // The line sits in the detail section and the box in the report footer, which shows that
        // the removal is not limited to one section.
        for (TestObject* drawing : {place(report.detail(), RECT{0, 0, 9000, 0}, TestObject::Kind::line),
                 place(report.section(RDAreaPairCode::ReportKind, false), RECT{0, 0, 900, 300}, TestObject::Kind::box)})
            ASSERT_TRUE(drawing->addDependent(&gone));
        report.definition().setReportStyle(style);
        ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
        // Both told their dependants that they went (hint 2).
        EXPECT_EQ(gone.count, 2);
        // Lines are not counted over the whole report, because several of these styles draw
        // separator lines of their own in the page and group sections.
        EXPECT_EQ(countDrawings(report.definition()).boxes, 0);
        // Three objects are the three columns: the old line has gone, the texts have survived, and
        // the style has added nothing to the detail section.
        EXPECT_EQ(report.detail()->getObjectCount(), 3);
    }
}

TEST_F(ReportStyleTest, TheDropTableBoxesTheColumnsDownToTheLastGuideline)
{
    EditedReport report;
    addColumns(report.detail());
    report.definition().setReportStyle(RDReportStyle::DropTable);
    ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
    // The three columns leave two gaps, hence two lines. Unlike Table, this style draws no lines
    // at the top and bottom of the details, which is why the count is two and not four.
    EXPECT_EQ(countDrawings(report.definition()), (Drawings{2, 1}));
    for (int32_t i = 0; i < report.detail()->getObjectCount(); ++i) {
        RDReportObject* object = report.detail()->getObject(i);
        if (object->isBoxObject()) {
            // The box stands 120 outside the columns on both sides: the leftmost begins at 200,
            // giving 80, and the rightmost ends at 4200, giving 4320.
            EXPECT_EQ(object->getBounds().left, 80);
            EXPECT_EQ(object->getBounds().right, 4320);
            // The bottom edge follows the guideline at 100, not the texts, which reach down to
            // 300.
            EXPECT_EQ(object->getBounds().bottom, 100);
        }
    }
}

// Lines across the page header under its text, above the page footer's
// first line, and around the first group, by style.
TEST_F(ReportStyleTest, BreakingStylesDrawTheirSeparatorLines)
{
    // The vectors hold the top of each expected line, in the order the section keeps its objects;
    // an empty vector demands that the style draws no line there. The page footer has no column
    // because the four separator styles agree on it.
    struct Case {
        int32_t style;
        std::vector<int32_t> pageHeader;
        std::vector<int32_t> groupHeader;
        std::vector<int32_t> groupFooter;
    };
    for (const Case& entry : {Case{RDReportStyle::Standard, {}, {}, {}},
             Case{RDReportStyle::LeadingBreak, {0, 300}, {150}, {0}},
             Case{RDReportStyle::RedBlueBorder, {0, 300}, {150}, {0}},
             Case{RDReportStyle::ExecutiveLeadingBreak, {0, 300}, {}, {240}},
             Case{RDReportStyle::MaroonTealBox, {0, 300}, {}, {240}}}) {
        SCOPED_TRACE(entry.style);
        EditedReport report;
        RDSection* pageHeader = report.section(RDAreaPairCode::PageKind, true);
        // A height of 600 keeps the guideline at 300 well inside the section, so the line drawn
        // under the text has room.
        report.definition().changeSectionHeight(pageHeader, 600, true);
        RDGuideline* title = pageHeader->addGuideline(300);
        // The text ends exactly on the guideline at 300. That is where the second page header line
        // is expected, while the first lies at the section's top edge, 0.
        ASSERT_TRUE(place(pageHeader, RECT{0, 100, 2000, 300}, TestObject::Kind::text)->attachToGuideline(title));
        RDSection* pageFooter = report.section(RDAreaPairCode::PageKind, false);
        ASSERT_NE(pageFooter->addGuideline(100), nullptr);
        RDSection* groupHeader = report.section(RDAreaPairCode::GroupKind, true, 0);
        ASSERT_NE(groupHeader->addGuideline(150), nullptr);
        RDSection* groupFooter = report.section(RDAreaPairCode::GroupKind, false, 0);
        ASSERT_NE(groupFooter->addGuideline(80), nullptr);
        // Two guidelines tell the styles apart: the styles that draw a line at the group footer's
        // last guideline give 240, and those that draw above the footer give 0. The guideline at
        // 80 gets no line in any of the cases.
        ASSERT_NE(groupFooter->addGuideline(240), nullptr);

        report.definition().setReportStyle(entry.style);
        ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
        // Also checks that a line runs the full width of its section. It uses EXPECT and not
        // ASSERT because a fatal assertion needs a function returning void, and this one returns
        // the tops.
        auto linesAt = [](RDSection* section) {
            std::vector<int32_t> tops;
            for (int32_t i = 0; i < section->getObjectCount(); ++i) {
                RDReportObject* object = section->getObject(i);
                if (object->isLineObject()) {
                    tops.push_back(object->getBounds().top);
                    EXPECT_EQ(object->getBounds().left, 0);
                    EXPECT_EQ(object->getBounds().right, section->getWidth());
                }
            }
            return tops;
        };
        EXPECT_EQ(linesAt(pageHeader), entry.pageHeader);
        // The line lies on the footer's guideline at 100. Standard draws no separators, so it
        // expects an empty list here as in the other sections.
        EXPECT_EQ(linesAt(pageFooter), entry.style == RDReportStyle::Standard ? std::vector<int32_t>{}
                                                                              : std::vector<int32_t>{100});
        EXPECT_EQ(linesAt(groupHeader), entry.groupHeader);
        EXPECT_EQ(linesAt(groupFooter), entry.groupFooter);
    }
}

// The width, colour and stretch of each line, in section order then top.
struct LineLook {
    int32_t top;
    int32_t width;
    uint32_t colour;
    // Whether the line moves with the bottom of a section that grows, as opposed to staying at its
    // designed top.
    bool extends;
    bool operator==(const LineLook&) const = default;
};

// Lets the test framework print a readable look when two lists differ. The colour is written in
// hexadecimal, and the stream is set back to decimal so that numbers printed after it are not
// affected.
std::ostream& operator<<(std::ostream& out, const LineLook& look)
{
    return out << "{top " << look.top << ", width " << look.width << ", colour " << std::hex << look.colour
               << std::dec << (look.extends ? ", extends}" : "}");
}

std::vector<LineLook> lineLooks(RDSection* section)
{
    std::vector<LineLook> looks;
    for (int32_t i = 0; i < section->getObjectCount(); ++i) {
        RDReportObject* object = section->getObject(i);
        const RDAdornmentTypeInterface* border = object->getDesignAdornmentType();
        // A line without an adornment has no width or colour to report and is passed over, so it
        // would show up as a list that is too short.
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
    // Four lists for the four sections that can receive separators. Since whole lists are
    // compared, a missing, extra or reordered line fails just as a wrong width does.
    struct Case {
        int32_t style;
        std::vector<LineLook> pageHeader;
        std::vector<LineLook> pageFooter;
        std::vector<LineLook> groupHeader;
        std::vector<LineLook> groupFooter;
    };
    // Lines at the top of the page header and in the page footer are 40 wide, the rest 20. Those
    // at 0 and at the page footer's 100 stay put, while those at 150, 240 and 300 extend.
    // RedBlueBorder mixes colours: Red for the wide lines, Navy under the page header text, Black
    // around the group.
    for (const Case& entry : {
             Case{LeadingBreak, {{0, 40, Black, false}, {300, 20, Black, true}}, {{100, 40, Black, false}},
                 {{150, 20, Black, true}}, {{0, 20, Black, false}}},
             Case{RedBlueBorder, {{0, 40, Red, false}, {300, 20, Navy, true}}, {{100, 40, Red, false}},
                 {{150, 20, Black, true}}, {{0, 20, Black, false}}},
             Case{MaroonTealBox, {{0, 40, Maroon, false}, {300, 20, Maroon, true}}, {{100, 40, Maroon, false}}, {},
                 {{240, 20, Maroon, true}}},
             Case{Shading, {{0, 40, Black, false}, {300, 20, Black, true}}, {{100, 40, Black, false}}, {},
                 {{240, 20, Black, true}}}}) {
        SCOPED_TRACE(entry.style);
        EditedReport report;
        RDSection* pageHeader = report.section(RDAreaPairCode::PageKind, true);
        // The sections are laid out as in the previous test, so the tops in this table match the
        // ones listed there and the new facts are width, colour and stretch.
        report.definition().changeSectionHeight(pageHeader, 600, true);
        RDGuideline* title = pageHeader->addGuideline(300);
        ASSERT_TRUE(place(pageHeader, RECT{0, 100, 2000, 300}, TestObject::Kind::text)->attachToGuideline(title));
        RDSection* pageFooter = report.section(RDAreaPairCode::PageKind, false);
        ASSERT_NE(pageFooter->addGuideline(100), nullptr);
        RDSection* groupHeader = report.section(RDAreaPairCode::GroupKind, true, 0);
        ASSERT_NE(groupHeader->addGuideline(150), nullptr);
        RDSection* groupFooter = report.section(RDAreaPairCode::GroupKind, false, 0);
        ASSERT_NE(groupFooter->addGuideline(80), nullptr);
        ASSERT_NE(groupFooter->addGuideline(240), nullptr);

        report.definition().setReportStyle(entry.style);
        ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
        EXPECT_EQ(lineLooks(pageHeader), entry.pageHeader);
        EXPECT_EQ(lineLooks(pageFooter), entry.pageFooter);
        EXPECT_EQ(lineLooks(groupHeader), entry.groupHeader);
        EXPECT_EQ(lineLooks(groupFooter), entry.groupFooter);
    }
}

// The table's lower line and the drop table's column lines and summary
// boxes stretch down with their sections; nothing else does.
TEST_F(ReportStyleTest, TableLinesStretchWhereTheStyleSaysSo)
{
    for (int32_t style : {RDReportStyle::Table, RDReportStyle::DropTable}) {
        SCOPED_TRACE(style);
        EditedReport report;
        addColumns(report.detail());
        // Makes the section reach below the columns, which end at 300, before the style works out
        // where its lines go.
        report.definition().changeSectionHeight(report.detail(), 400, true);
        report.definition().setReportStyle(style);
        ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
        std::vector<std::pair<bool, bool>> stretch; // (vertical, extends) of each line
        int32_t boxes = 0;
        for (int32_t i = 0; i < report.detail()->getObjectCount(); ++i) {
            RDReportObject* object = report.detail()->getObject(i);
            if (object->isLineObject()) {
                const RECT& bounds = object->getBounds();
                // A line whose left and right are equal is vertical, that is, a line between
                // columns; the others run across the section.
                stretch.emplace_back(bounds.left == bounds.right, object->extendsToBottomOfSection());
                // A horizontal line at 0 is the one above the details. It must keep its place when
                // the section grows, unlike the lower one.
                if (bounds.left != bounds.right && bounds.top == 0) {
                    EXPECT_FALSE(object->extendsToBottomOfSection());
                }
            }
            if (object->isBoxObject()) {
                ++boxes;
                EXPECT_FALSE(object->extendsToBottomOfSection());
            }
        }
        EXPECT_EQ(boxes, 1);
        // The order is part of the expectation: the two column lines come first, and Table then
        // adds its upper line and its lower line. DropTable has the column lines alone, and there
        // they are the ones that extend.
        std::vector<std::pair<bool, bool>> expected = style == RDReportStyle::Table
            ? std::vector<std::pair<bool, bool>>{{true, false}, {true, false}, {false, false}, {false, true}}
            : std::vector<std::pair<bool, bool>>{{true, true}, {true, true}};
        EXPECT_EQ(stretch, expected);
    }
}

// A section placing its objects freely loses the guidelines that hold
// nothing; one that snaps to guidelines keeps them.
TEST_F(ReportStyleTest, SectionsPlacingFreelyDropTheirEmptyGuidelines)
{
    // The elements are written as int16_t so that the loop variable has that type without a
    // narrowing conversion.
    for (int16_t freeForm : {int16_t{0}, int16_t{1}}) {
        SCOPED_TRACE(freeForm);
        EditedReport report;
        RDSection* detail = report.detail();
        // The options are read as a whole, changed in one field and written back, so the section's
        // other settings stay as they were.
        RDSectionOptions options = detail->getSectionOptions();
        options.freeFormPlacement = freeForm;
        ASSERT_EQ(detail->setSectionOptions(options), Status::Ok);
        addColumns(detail);
        // This guideline holds no object, while the one at 100 holds the three columns. The two
        // must fare differently when the section places freely.
        ASSERT_NE(detail->addGuideline(250), nullptr);
        report.definition().setReportStyle(RDReportStyle::Standard);
        ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
        std::vector<int32_t> positions;
        for (int32_t i = 0; i < detail->getGuidelineCount(); ++i)
            positions.push_back(detail->getGuidelineAt(i)->getPosition());
        // With free placement only 100 is left; without it both 100 and 250 remain, in that order.
        std::vector<int32_t> kept = freeForm ? std::vector<int32_t>{100} : std::vector<int32_t>{100, 250};
        EXPECT_EQ(positions, kept);
    }
}

// The label stays only beside summaries, and only in the styles that show it.
TEST_F(ReportStyleTest, TheGrandTotalLabelGoesWhereTheStyleHasNone)
{
    for (int32_t style = 0; style <= RDReportStyle::LastStyle; ++style) {
        for (bool withSummary : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "style " << style << (withSummary ? ", summary" : ""));
            EditedReport report;
            RDFieldDefinition* amount = report.report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
            auto* summary = new RDSummaryFieldDefinition(report.report.fields, u"Sum", amount, nullptr);
            ASSERT_TRUE(report.report.fields->addField(summary));
            RDSection* footer = report.section(RDAreaPairCode::ReportKind, false);
            TestObject* label = place(footer, RECT{0, 0, 900, 200}, TestObject::Kind::text);
            CString text;
            // The label is recognised by the text loaded from the resources, so the test loads the
            // same string instead of spelling it out. A failed load would leave nothing to
            // recognise, hence the fatal assertion.
            ASSERT_TRUE(text.LoadString(RDReportStyle::GrandTotalLabelId));
            label->setText(text);
            // A second text that the style must leave alone. When the label goes, this one is
            // still counted below.
            place(footer, RECT{0, 300, 900, 500}, TestObject::Kind::text)->setText(u"Grand Total");
            if (withSummary)
                place(footer, RECT{1200, 0, 2100, 200}, TestObject::Kind::field)->setField(summary);
            report.definition().setReportStyle(style);
            ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
            // Both conditions are needed: without a summary the label goes in every style, and
            // with one it still goes in styles 2, 3, 4 and 6.
            bool kept = withSummary && style != 2 && style != 3 && style != 4 && style != 6;
            EXPECT_EQ(footer->getReportObjectIndex(label) >= 0, kept);
            // Style 0 with a summary leaves two texts and the field, three in all. Style 2 with a
            // summary leaves one text and the field, and without a summary any style leaves one
            // text.
            EXPECT_EQ(footer->getObjectCount(), (kept ? 2 : 1) + (withSummary ? 1 : 0));
        }
    }
}

TEST_F(ReportStyleTest, AMailingLabelReportOnlyHearsTheStyleHint)
{
    EditedReport report;
    report.definition().setReportKind(1);
    place(report.detail(), RECT{0, 0, 900, 0}, TestObject::Kind::line);
    // Placing the line and setting the kind may already have told the view something, so the list
    // is emptied to leave the hints that come from here on.
    report.view.heard.clear();
    report.definition().setReportStyle(RDReportStyle::Table);
    ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
    // The whole list is compared: one hint and no other. Setting the style beforehand must
    // therefore not send a hint of its own.
    EXPECT_EQ(report.view.hints(), std::vector<int32_t>{RDEditHints::ReportStyle});
    // The line placed above is still there and nothing was added, although the Table style would
    // otherwise replace it with four lines and a box.
    EXPECT_EQ(countDrawings(report.definition()), (Drawings{1, 0}));
}

TEST_F(ReportStyleTest, TheReportHeaderAndFooterPrintWhenTheyHoldObjects)
{
    EditedReport report;
    RDSection* header = report.section(RDAreaPairCode::ReportKind, true);
    RDSection* footer = report.section(RDAreaPairCode::ReportKind, false);
    place(footer, RECT{0, 0, 900, 200}, TestObject::Kind::text);
    RDSectionOptions hidden = footer->getSectionOptions();
    // The footer is hidden first, so finding it visible afterwards proves that applying the style
    // turned it on and did not just leave it as it was.
    hidden.setVisible(0);
    ASSERT_EQ(footer->setSectionOptions(hidden), Status::Ok);
    // No style is chosen here: the visibility of these two sections follows from whether they hold
    // objects, under whatever style the report starts with.
    ASSERT_EQ(report.definition().applyReportStyle(), Status::Ok);
    // The header holds nothing and is hidden; the footer holds a text and is shown.
    EXPECT_EQ(header->getSectionOptions().visible, 0);
    EXPECT_EQ(footer->getSectionOptions().visible, 1);
}

TEST_F(ReportStyleTest, WithoutALineKindTheTableStyleSaysItIsNotSupported)
{
    // The fixture has already installed the line kind, so it has to be taken out again before the
    // style needs it.
    RDReportObjectKinds::installMaker(RDReportObjectKinds::LineRecord, nullptr, nullptr);
    EditedReport report;
    addColumns(report.detail());
    report.definition().setReportStyle(RDReportStyle::Table);
    // The columns call for lines between them, and a line that cannot be made is reported as a
    // status rather than skipped in silence.
    EXPECT_EQ(report.definition().applyReportStyle(), Status::NotSupported);
}

} // namespace
