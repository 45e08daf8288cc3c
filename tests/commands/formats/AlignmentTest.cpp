// The automatic column alignment on reports of real objects: the columns
// come from the fullest group or detail row, are sized to the page and
// spread with gaps of 120 twips; lines and boxes end 60 twips outside
// their columns; the page sections' lone objects line up with the columns.
#include "commands/formats/Alignment.h"

#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "foundation/fonts/LogicalFont.h"
#include "report/definition/RDColumnAlignment.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/sections/RDConnection.h"
#include "tests/commands/formats/ColumnAlignmentInstalled.h"
#include "tests/objects/styles/ReportStyleTestSupport.h"

#include <optional>
#include <ostream>

using namespace styletest;

namespace {

constexpr int32_t LeftLayout = 1;
constexpr int32_t CentreLayout = 0;
constexpr int32_t RightLayout = 3;

// Left edge and width.
struct Extent {
    int32_t left;
    int32_t width;
    bool operator==(const Extent&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Extent& extent)
{
    return out << "{" << extent.left << ", " << extent.width << "}";
}

Extent extentOf(const RDReportObject& object)
{
    return Extent{object.getBounds().left, object.getWidth()};
}

// A report whose sections are tall enough for a few rows, with an
// alignment of its own.
struct AlignedReport {
    AlignedReport()
    {
        for (RDSection* section : {report.detail(), pageHeader(), pageFooter(), reportHeader(), reportFooter()})
            report.definition().changeSectionHeight(section, 1200, true);
    }

    // Margins that leave the detail section `usable` + 120 twips wide; a
    // page twice as wide as the paper when the paper is too narrow.
    void setUsableWidth(int32_t usable)
    {
        RDReportDefinition& definition = report.definition();
        definition.setPageWidthMultiplier(1);
        SIZE paper{0, 0};
        definition.getPrintablePageWidth(paper);
        const int32_t width = usable + Alignment::ColumnGap;
        int32_t right = paper.cx - width;
        if (right < 0) {
            definition.setPageWidthMultiplier(2);
            right = paper.cx - width / 2;
        }
        definition.setPageMargins({0, right, 360, 360});
        EXPECT_EQ(report.detail()->getWidth(), width);
    }

    // Text objects of the extents resting on a new guideline at `y`.
    std::vector<RDReportObject*> placeRow(RDSection* section, int32_t y, std::initializer_list<Extent> extents,
        const char16_t* text = u"Text")
    {
        RDGuideline* row = section->addGuideline(y);
        std::vector<RDReportObject*> placed;
        for (const Extent& extent : extents)
            placed.push_back(placeText(section, RECT{extent.left, y - 200, extent.left + extent.width, y}, text, row));
        return placed;
    }

    RDReportObject* placeFieldOn(RDGuideline* row, const Extent& extent, RDFieldDefinition* field)
    {
        const int32_t y = row->getPosition();
        return placeField(row->getSection(), RECT{extent.left, y - 200, extent.left + extent.width, y}, field, row);
    }

    RDFieldDefinition* pageNumberField()
    {
        RDFieldDefinitionInterface* field = nullptr;
        EXPECT_EQ(report.report.fields->getSpecialField(RDReportStyle::PageNumberKind, field), Status::Ok);
        return field ? field->asFieldDefinition() : nullptr;
    }

    int32_t align(int32_t pageHeaderMode, int32_t pageFooterMode, int32_t layoutMode)
    {
        return alignment.run(pageHeaderMode, pageFooterMode, layoutMode);
    }

    RDSection* pageHeader() { return report.section(RDAreaPairCode::PageKind, true); }
    RDSection* pageFooter() { return report.section(RDAreaPairCode::PageKind, false); }
    RDSection* reportHeader() { return report.section(RDAreaPairCode::ReportKind, true); }
    RDSection* reportFooter() { return report.section(RDAreaPairCode::ReportKind, false); }

    std::vector<int32_t> verticalGuidelines() const
    {
        std::vector<int32_t> positions;
        for (int32_t i = 0; report.report.definition->getVerticalGuidelineAt(i); ++i)
            positions.push_back(report.report.definition->getVerticalGuidelineAt(i)->getPosition());
        return positions;
    }

    const Alignable* itemOf(const RDReportObject* object) const
    {
        for (const auto& item : alignment.getItems()) {
            if (item->getObject() == object && item->kind() == Alignable::FieldKind)
                return item.get();
        }
        return nullptr;
    }

    EditedReport report;
    Alignment alignment{report.report.document};
};

bool attachedTo(const RDReportObject& object, int32_t verticalGuidelineIndex)
{
    const RDReportDefinition* definition = object.getReportDefinition();
    const RDGuideline* guideline = definition ? definition->getVerticalGuidelineAt(verticalGuidelineIndex) : nullptr;
    return guideline && object.findGuidelineConnection(guideline);
}

using AlignmentTest = ReportStyleTest;

// Two columns of 1000 need 2240 of 11400: stretched by 1.5 (the cap, under
// the 4.07 that 0.8 of the width would give), then placed by the layout.
TEST_F(AlignmentTest, NarrowColumnsAreStretchedByAtMostOneAndAHalfAndPlacedByTheLayoutMode)
{
    struct Case {
        int32_t layoutMode;
        Extent first;
        Extent second;
    };
    for (const Case& entry : {Case{CentreLayout, {4080, 1500}, {5700, 1500}},
             Case{LeftLayout, {60, 1500}, {1680, 1500}}, Case{RightLayout, {8160, 1500}, {9780, 1500}}}) {
        SCOPED_TRACE(entry.layoutMode);
        AlignedReport aligned;
        aligned.setUsableWidth(11400);
        std::vector<RDReportObject*> row = aligned.placeRow(aligned.report.detail(), 600, {{1000, 1000}, {3000, 1000}});
        ASSERT_EQ(aligned.align(1, 3, entry.layoutMode), 1);
        EXPECT_EQ(extentOf(*row[0]), entry.first);
        EXPECT_EQ(extentOf(*row[1]), entry.second);
        // One vertical guideline per column, holding its object.
        EXPECT_EQ(aligned.verticalGuidelines(), (std::vector<int32_t>{entry.first.left, entry.second.left}));
        EXPECT_TRUE(attachedTo(*row[0], 0));
        EXPECT_TRUE(attachedTo(*row[1], 1));
    }
}

// Widths of 4000, 8000 and 10080 need twice the 11040 left after the gaps:
// each is halved, the gaps stay 120, and there is no room left to centre in
// (the start is at least 60).
TEST_F(AlignmentTest, ARowTooWideForThePageShrinksProportionallyWithGapsOf120)
{
    AlignedReport aligned;
    aligned.setUsableWidth(11400);
    std::vector<RDReportObject*> row =
        aligned.placeRow(aligned.report.detail(), 600, {{0, 4000}, {4000, 8000}, {12000, 10080}});
    ASSERT_EQ(aligned.align(1, 3, CentreLayout), 1);
    EXPECT_EQ(extentOf(*row[0]), (Extent{60, 2000}));
    EXPECT_EQ(extentOf(*row[1]), (Extent{2180, 4000}));
    EXPECT_EQ(extentOf(*row[2]), (Extent{6300, 5040}));
}

// A usable width that cannot even hold the three gaps gives no meaningful
// scale: the columns keep their widths, from the least start on. Just past
// the gaps the scale shrinks them to what is left, never below 0.
TEST_F(AlignmentTest, APageTooNarrowForTheGapsLeavesTheColumnsTheirWidths)
{
    struct Case {
        int32_t usable;
        std::vector<Extent> expected;
    };
    for (const Case& entry : {Case{300, {{60, 500}, {680, 500}, {1300, 500}}},
             Case{360, {{60, 500}, {680, 500}, {1300, 500}}}, Case{390, {{60, 10}, {190, 10}, {320, 10}}}}) {
        SCOPED_TRACE(entry.usable);
        AlignedReport aligned;
        aligned.setUsableWidth(entry.usable);
        std::vector<RDReportObject*> row =
            aligned.placeRow(aligned.report.detail(), 600, {{0, 500}, {1000, 500}, {2000, 500}});
        ASSERT_EQ(aligned.align(1, 3, CentreLayout), 1);
        for (size_t i = 0; i < row.size(); ++i) {
            EXPECT_EQ(extentOf(*row[i]), entry.expected[i]);
            EXPECT_GE(row[i]->getWidth(), 0);
        }
    }
}

TEST_F(AlignmentTest, AUsableWidthOverTwelveInchesStartsTheColumnsAt120)
{
    for (int32_t layoutMode : {CentreLayout, LeftLayout, RightLayout}) {
        SCOPED_TRACE(layoutMode);
        AlignedReport aligned;
        aligned.setUsableWidth(20000);
        std::vector<RDReportObject*> row = aligned.placeRow(aligned.report.detail(), 600, {{1000, 1000}, {3000, 1000}});
        ASSERT_EQ(aligned.align(1, 3, layoutMode), 1);
        EXPECT_EQ(extentOf(*row[0]), (Extent{120, 1500}));
        EXPECT_EQ(extentOf(*row[1]), (Extent{1740, 1500}));
    }
}

// Columns at 60 and 1680, 1500 wide (left layout). Each end goes 60 past
// the side of the column its own x lies on, seen from the centre of the
// field that defines the column (1500 and 4500 before the layout).
TEST_F(AlignmentTest, LineAndBoxEndsComeToRestSixtyOutsideTheirColumns)
{
    AlignedReport aligned;
    aligned.setUsableWidth(11400);
    RDSection* detail = aligned.report.detail();
    std::vector<RDReportObject*> row = aligned.placeRow(detail, 600, {{1000, 1000}, {4000, 1000}});
    RDReportObject* fromCentre = placeLine(detail, RECT{1500, 800, 4600, 800});
    RDReportObject* fromLeft = placeLine(detail, RECT{900, 900, 4600, 900});
    auto* upright = static_cast<RDLineObject*>(placeLine(detail, RECT{4500, 100, 4500, 1000}));
    auto* box = static_cast<RDBoxObject*>(placeBox(detail, RECT{900, 100, 4400, 1000}));
    ASSERT_EQ(aligned.align(1, 3, LeftLayout), 1);

    EXPECT_EQ(extentOf(*row[0]), (Extent{60, 1500}));
    EXPECT_EQ(extentOf(*row[1]), (Extent{1680, 1500}));
    struct Case {
        const char* name;
        const RDReportObject* object;
        int32_t startX;
        int32_t endX;
    };
    for (const Case& entry : {Case{"at the centre", fromCentre, 1620, 3240}, Case{"left of it", fromLeft, 0, 3240},
             Case{"upright, moved whole", upright, 3240, 3240}, Case{"box", box, 0, 1620}}) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(entry.object->getBounds().left, entry.startX);
        EXPECT_EQ(entry.object->getEndPoint().x, entry.endX);
        EXPECT_EQ(entry.object->getWidth(), entry.endX - entry.startX);
    }
    EXPECT_EQ(upright->getBounds().top, 100);
    EXPECT_EQ(upright->getEndPoint().y, 1000);
}

// Columns from 60 to 3180 (left layout). The page-number field alone in the
// page footer ends where the last column does; a print date alone in the
// page header is centred in that room; a text object alone in a page
// header row is an item like any other and goes into its column.
TEST_F(AlignmentTest, LoneObjectsOfThePageSectionsLineUpWithTheColumns)
{
    AlignedReport aligned;
    aligned.setUsableWidth(11400);
    aligned.placeRow(aligned.report.detail(), 600, {{1000, 1000}, {4000, 1000}});
    RDReportObject* number =
        aligned.placeFieldOn(aligned.pageFooter()->addGuideline(400), {500, 800}, aligned.pageNumberField());
    RDReportObject* heading = aligned.placeRow(aligned.pageHeader(), 300, {{4100, 700}}).front();
    RDReportObject* date = aligned.placeFieldOn(aligned.pageHeader()->addGuideline(600), {7000, 1000},
        aligned.report.report.addDatabaseField(u"Orders", u"Shipped", RDFieldDefinition::DateType));
    ASSERT_EQ(aligned.align(2, 3, LeftLayout), 1);

    EXPECT_EQ(extentOf(*number), (Extent{2380, 800}));
    EXPECT_EQ(extentOf(*date), (Extent{60 + (3120 - 1000) / 2, 1000}));
    EXPECT_EQ(extentOf(*heading), (Extent{1680, 1500}));
    // Only the text object was an item.
    EXPECT_EQ(aligned.itemOf(number), nullptr);
    EXPECT_EQ(aligned.itemOf(date), nullptr);
    EXPECT_NE(aligned.itemOf(heading), nullptr);
}

TEST_F(AlignmentTest, PageModeZeroLeavesThePageSectionsAlone)
{
    AlignedReport aligned;
    aligned.setUsableWidth(11400);
    aligned.placeRow(aligned.report.detail(), 600, {{1000, 1000}, {4000, 1000}});
    RDReportObject* number =
        aligned.placeFieldOn(aligned.pageFooter()->addGuideline(400), {500, 800}, aligned.pageNumberField());
    ASSERT_EQ(aligned.align(0, 0, LeftLayout), 1);
    EXPECT_EQ(extentOf(*number), (Extent{500, 800}));
}

// Two detail rows of three: the first defines the columns, the second's
// objects go one to a column. The report header is no part of the layout.
TEST_F(AlignmentTest, TwoDetailRowsOfThreeShareThreeColumnsAndTheReportHeaderStays)
{
    AlignedReport aligned;
    aligned.setUsableWidth(11400);
    RDSection* detail = aligned.report.detail();
    std::vector<RDReportObject*> first = aligned.placeRow(detail, 300, {{0, 1000}, {2000, 1000}, {4000, 1000}});
    std::vector<RDReportObject*> second = aligned.placeRow(detail, 700, {{300, 600}, {2100, 600}, {3900, 900}});
    std::vector<RDReportObject*> header =
        aligned.placeRow(aligned.reportHeader(), 300, {{100, 500}, {2000, 500}, {5000, 500}, {7000, 500}});
    ASSERT_EQ(aligned.align(1, 3, LeftLayout), 1);

    ASSERT_EQ(aligned.alignment.getColumns().size(), 3u);
    EXPECT_EQ(aligned.alignment.getReferenceRow(), detail->getGuidelineAt(0));
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const AlignableColumn& column = *aligned.alignment.getColumns()[i];
        EXPECT_EQ(column.getItems().size(), 2u);
        EXPECT_EQ(extentOf(*first[i]), (Extent{column.getX(), 1500}));
        EXPECT_EQ(extentOf(*second[i]), extentOf(*first[i]));
    }
    EXPECT_EQ(extentOf(*first[1]), (Extent{1680, 1500}));
    const std::vector<Extent> untouched{{100, 500}, {2000, 500}, {5000, 500}, {7000, 500}};
    for (size_t i = 0; i < header.size(); ++i) {
        EXPECT_EQ(extentOf(*header[i]), untouched[i]);
        EXPECT_EQ(aligned.itemOf(header[i]), nullptr);
    }
}

// A report footer row of four beside one column: the column takes the
// nearest, the others are measured and keep their places.
TEST_F(AlignmentTest, ItemsNoColumnTakesAreMeasuredAndKeepTheirPlaces)
{
    AlignedReport aligned;
    aligned.setUsableWidth(11400);
    aligned.placeRow(aligned.report.detail(), 600, {{1000, 1000}});
    RDSection* footer = aligned.reportFooter();
    RDReportObject* nearest = aligned.placeRow(footer, 300, {{1100, 800}}).front();
    RDGuideline* row = nearest->getConnections().connection(0)->getGuideline();
    RDReportObject* label = placeText(footer, RECT{3000, 100, 4000, 300}, u"Grand Total:", row);
    RDFieldDefinition* amount =
        aligned.report.report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
    amount->setValueLength(8);
    RDReportObject* number = aligned.placeFieldOn(row, {5000, 1000}, amount);
    RDFieldDefinition* name =
        aligned.report.report.addDatabaseField(u"Orders", u"Name", RDFieldDefinition::StringType);
    RDReportObject* shownName = aligned.placeFieldOn(row, {7000, 1000}, name);
    ASSERT_EQ(aligned.align(1, 3, LeftLayout), 1);

    EXPECT_EQ(extentOf(*nearest), (Extent{60, 1500}));
    struct Case {
        const char* name;
        const RDReportObject* object;
        Extent kept;
        int32_t measured;
    };
    const int32_t average = number->getTextFont()->getAverageCharWidth();
    ASSERT_GT(average, 0);
    // 12 characters of text; a number of 8 bytes shown in 16 characters; a
    // string of the default length in at most 41.
    for (const Case& entry : {Case{"text", label, {3000, 1000}, 1200},
             Case{"number", number, {5000, 1000}, 16 * average}, Case{"string", shownName, {7000, 1000}, 41 * average}}) {
        SCOPED_TRACE(entry.name);
        const Alignable* item = aligned.itemOf(entry.object);
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->isPlaced());
        EXPECT_EQ(item->getWantedWidth(), entry.measured);
        EXPECT_EQ(extentOf(*entry.object), entry.kept);
    }
}

// Equal centres come out of the sort in the reverse of their collection
// order, so the later of two stacked rows' objects is placed first.
TEST_F(AlignmentTest, ItemsAreSortedByCentreTheLaterOfEqualOnesFirst)
{
    AlignedReport aligned;
    aligned.setUsableWidth(11400);
    RDReportObject* upper = aligned.placeRow(aligned.report.detail(), 300, {{1000, 1000}}).front();
    RDReportObject* lower = aligned.placeRow(aligned.report.detail(), 700, {{1000, 1000}}).front();
    RDReportObject* line = placeLine(aligned.report.detail(), RECT{200, 900, 3000, 900});
    ASSERT_EQ(aligned.align(1, 3, LeftLayout), 1);
    using Sorted = std::vector<std::pair<int32_t, const RDReportObject*>>;
    Sorted order;
    for (const auto& item : aligned.alignment.getItems())
        order.emplace_back(item->kind(), item->getObject());
    EXPECT_EQ(order, (Sorted{{Alignable::LineEndKind, line}, {Alignable::FieldKind, lower},
                         {Alignable::FieldKind, upper}, {Alignable::LineEndKind, line}}));
    // The first row with the most objects defines the columns.
    EXPECT_EQ(aligned.alignment.getReferenceRow(), aligned.report.detail()->getGuidelineAt(0));
}

TEST_F(AlignmentTest, AReportWithoutRowsGivesNothingToAlign)
{
    AlignedReport aligned;
    RDReportObject* line = placeLine(aligned.report.detail(), RECT{200, 100, 3000, 100});
    EXPECT_EQ(aligned.align(1, 3, LeftLayout), 0);
    EXPECT_TRUE(aligned.alignment.getItems().empty());
    EXPECT_EQ(line->getBounds().left, 200);
    EXPECT_TRUE(aligned.verticalGuidelines().empty());
}

// Rebuilding the guidelines runs the installed engine and nothing without one.
TEST_F(AlignmentTest, RebuildingTheGuidelinesAlignsOnlyWithAnInstalledEngine)
{
    for (bool installed : {false, true}) {
        SCOPED_TRACE(installed);
        AlignedReport aligned;
        aligned.setUsableWidth(11400);
        std::vector<RDReportObject*> row = aligned.placeRow(aligned.report.detail(), 600, {{1000, 1000}, {3000, 1000}});
        ASSERT_NE(aligned.report.definition().addVerticalGuideline(5), nullptr);
        {
            const RDColumnAlignment::Engine previous = RDColumnAlignment::install(nullptr);
            std::optional<commandstest::ColumnAlignmentInstalled> engine;
            if (installed)
                engine.emplace();
            aligned.report.definition().rebuildGuidelines(1, 3, LeftLayout);
            RDColumnAlignment::install(previous);
        }
        const Extent expected = installed ? Extent{60, 1500} : Extent{1000, 1000};
        EXPECT_EQ(extentOf(*row[0]), expected);
        const std::vector<int32_t> guidelines = installed ? std::vector<int32_t>{60, 1680} : std::vector<int32_t>{};
        EXPECT_EQ(aligned.verticalGuidelines(), guidelines);
        EXPECT_EQ(aligned.report.view.hints().back(), RDReportDefinition::GuidelinesHint);
    }
}

} // namespace
