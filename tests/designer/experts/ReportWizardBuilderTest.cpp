// The report builder on a report set up as the designer makes one: where
// the detail fields, their headings, the group and report summaries, the
// chart and the cross-tab go, the label grid, and what a second build takes
// away.
#include "designer/experts/ReportWizardBuilder.h"

#include "analysis/chart/RDChartStyle.h"
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "analysis/valuegrid/RDGridObjectValueGridDefinition.h"
#include "analysis/valuegrid/RDGroupValueGridDefinition.h"
#include "automation/designer/ReportWizardInfo.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/pictures/RDOleItem.h"
#include "objects/pictures/RDOleObject.h"
#include "objects/text/NewObjectFonts.h"
#include "platform/user/MessageBox.h"
#include "report/datasources/DSChartInterface.h"
#include "report/fields/RDSortField.h"
#include "tests/commands/formats/TextObjectCommandsTestSupport.h"
#include "tests/commands/objects/ObjectCommandsTestSupport.h"
#include "tests/foundation/ole/OlePictureTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using namespace objectcommandstest;

// The report's chart interface, which a chart insertion needs; installed
// before the report is made.
class WizardBuilderChartInterfaceInstalled {
public:
    // setMaker hands back the maker it replaces. The destructor puts that one back, so the shared
    // setting is left as it was found.
    WizardBuilderChartInterfaceInstalled()
        : m_previous(DSChartInterface::setMaker([](RDReportDefinition* definition) {
              return std::make_unique<DSChartInterface>(definition);
          }))
    {
    }
    ~WizardBuilderChartInterfaceInstalled() { DSChartInterface::setMaker(m_previous); }
    // A copy would restore the earlier maker when it was destroyed, while the first holder still
    // needed its own in place.
    WizardBuilderChartInterfaceInstalled(const WizardBuilderChartInterfaceInstalled&) = delete;
    WizardBuilderChartInterfaceInstalled& operator=(const WizardBuilderChartInterfaceInstalled&) = delete;

private:
    DSChartInterface::Maker m_previous;
};

// Base classes are constructed in the order written and before the members, so the chart maker
// stands before ReportTest and before the report member. It is also taken away last.
class ReportWizardBuilderTest : public WizardBuilderChartInterfaceInstalled, public ReportTest {
protected:
    // These three are declared before the report and so are constructed before it and destroyed
    // after it. Keep that order when adding members.
    drawingtest::RealFormatsInstalled m_formats;
    ClearedKindsInstalled m_kinds;
    commandstest::ObjectCommandMakersInstalled m_makers;
    EditedReport report{0};
    // Borrowed from the report above. Its initializer reads that member, so it has to stay
    // declared below it.
    RDReportDocument* document = report.report.document;

    RDReportDefinition& definition() { return report.definition(); }
    // Adds the field to the customers table and returns the report's own object. The tests compare
    // these pointers, so they check which field is used and not just its name.
    RDDatabaseFieldDefinition* field(const char16_t* name, int32_t type)
    {
        return report.report.addDatabaseField(u"customers", name, type);
    }
    // Makes a record with just its kind and document set. Each test fills in the fields, groups,
    // chart or contents it is about and leaves the rest at the defaults.
    std::unique_ptr<ReportWizardInfo> info(int32_t kind)
    {
        auto made = std::make_unique<ReportWizardInfo>();
        made->kind = kind;
        made->document = document;
        return made;
    }
    // Operation 0 is the sum, which most tests use. The other numbers serve to keep summaries of
    // the same field apart.
    static SummaryWizardInfo summaryOf(RDFieldDefinition* field, int32_t operation)
    {
        SummaryWizardInfo summary;
        summary.summary = field;
        summary.operation = operation;
        return summary;
    }
    // The group is held through a unique_ptr, so the returned reference stays good when later
    // groups make the vector grow.
    GroupWizardInfo& groupOn(ReportWizardInfo& made, RDFieldDefinition* on, int32_t direction = 0)
    {
        made.groups.push_back(std::make_unique<GroupWizardInfo>(RDGroupOptions(on, 0, direction)));
        return *made.groups.back();
    }
    // Each build gets a new builder, so a second run can know about the first one only through the
    // document and the record it is given.
    uint32_t build(ReportWizardInfo& made)
    {
        ReportWizardBuilder builder(*document, definition());
        return builder.build(made);
    }
    // The objects of that kind in a section, in its order.
    template <typename Object>
    static std::vector<Object*> objectsIn(const RDSection* section)
    {
        // A null section gives an empty list. The cast also accepts classes derived from the
        // wanted one, and the section's own order is kept.
        std::vector<Object*> objects;
        for (int32_t o = 0; section && o < section->getObjectCount(); ++o) {
            if (auto* found = dynamic_cast<Object*>(section->getObject(o)))
                objects.push_back(found);
        }
        return objects;
    }
    // The field objects of a section, left to right.
    static std::vector<RDFieldObject*> fieldObjectsOf(const RDSection* section)
    {
        return objectsIn<RDFieldObject>(section);
    }
    static std::vector<RDFieldHeadingObject*> headingsOf(const RDSection* section)
    {
        return objectsIn<RDFieldHeadingObject>(section);
    }
    // The cross-tab kind's record with a row on `row`, the sum of `summed`
    // and a chart of the cross-tab, as the cross-tab pages leave it.
    void describeCrossTabWithChart(ReportWizardInfo& made, RDFieldDefinition* row, RDFieldDefinition* summed)
    {
        {
            // The description a new cross-tab starts with, as the cross-tab
            // page has it.
            std::unique_ptr<RDCrossTabObject> model(RDCrossTabObject::createCrossTab(reportHeader()));
            // A failed ASSERT leaves only this helper, not the test that called it. Callers
            // therefore wrap the call in ASSERT_NO_FATAL_FAILURE, which stops them as well.
            ASSERT_NE(model, nullptr);
            // The model object is needed just to fill the description and is freed at the end of
            // this block. The row and the summary are added to the record's description
            // afterwards.
            ASSERT_EQ(model->fillDescription(made.crossTab), Status::Ok);
        }
        ASSERT_EQ(made.crossTab.addRowGroup(RDGroupOptions(row, 0, 0), 0xFFFFFFFF, CString(), 0), Status::Ok);
        CrossTabDescription::SummaryEntry sum;
        sum.field = summed;
        ASSERT_EQ(made.crossTab.addSummary(sum), Status::Ok);
        // The record holds this as a raw pointer. A build that uses the chart leaves the pointer
        // null, which later tests check.
        made.chart.chartDefinition = new RDCrossTabValueGridDefinition(&definition());
        made.chart.chartStyle = new RDChartStyle(&definition());
    }
    // The report header's first object of that kind; none.
    template <typename Object>
    Object* inReportHeader()
    {
        // Gives the first match in the section's order, or null when there is none, so callers
        // assert on the result before using it.
        for (int32_t o = 0; o < reportHeader()->getObjectCount(); ++o) {
            if (auto* found = dynamic_cast<Object*>(reportHeader()->getObject(o)))
                return found;
        }
        return nullptr;
    }
    // The objects of a section: kind, name and bounds; a style draws its
    // lines and boxes anew, so theirs go by kind alone.
    static std::vector<std::string> objectsListed(const RDSection* section)
    {
        std::vector<std::string> listed;
        for (int32_t o = 0; o < section->getObjectCount(); ++o) {
            RDReportObject& object = *section->getObject(o);
            const RECT bounds = object.getBounds();
            // Drawing objects get an empty name here, because applying a style makes new ones
            // whose names may differ. Their kind and bounds are still compared.
            const std::string name = object.isDrawingObject() ? std::string() : object.getName().ToUtf8();
            // The type name's spelling depends on the compiler, which does no harm since lists are
            // compared only within one run.
            listed.push_back(std::string(typeid(object).name()) + " " + name + " "
                + std::to_string(bounds.left) + "," + std::to_string(bounds.top) + "," + std::to_string(bounds.right)
                + "," + std::to_string(bounds.bottom));
        }
        return listed;
    }
    // Every object of the report by section, after the section's height.
    std::vector<std::string> everyObjectListed()
    {
        // Gives one flat list: a line with a section's number and height, then a line for each of
        // its objects. Comparing two such lists shows a moved, resized, added or lost object as
        // well as a changed height.
        std::vector<std::string> listed;
        const RDSectionList& sections = definition().getSections();
        for (int32_t s = 0; s < sections.getSize(); ++s) {
            listed.push_back("section " + std::to_string(s) + " height "
                + std::to_string(sections.section(s)->getHeight()));
            for (const std::string& object : objectsListed(sections.section(s)))
                listed.push_back(object);
        }
        return listed;
    }
    // A report of `kind` built on country, city and amount (grouped on city
    // with its sum, or a cross-tab of the sum by country with a chart), then
    // styled twice more: no object may move or change size, no section may
    // change its height.
    void expectTheStyleAppliedAgainChangesNothing(int32_t kind, int32_t style = 0)
    {
        RDFieldDefinition* country = field(u"country", RDFieldDefinition::StringType);
        RDFieldDefinition* city = field(u"city", RDFieldDefinition::StringType);
        RDFieldDefinition* amount = field(u"amount", RDFieldDefinition::NumberType);
        auto made = info(kind);
        made->fields = {country, city, amount};
        made->style = style;
        // The two kinds get their summary in different places: the cross-tab kind in its cross-tab
        // description, the others in a group on city.
        if (kind == ReportWizardInfo::CrossTabKind)
            ASSERT_NO_FATAL_FAILURE(describeCrossTabWithChart(*made, country, amount));
        else
            groupOn(*made, city).summaries.push_back(summaryOf(amount, 0));
        ASSERT_EQ(build(*made), Status::Ok) << GetCurrentError()->getDetail().ToUtf8();
        // The baseline is taken after the build, which already applied the style. What is tested
        // is a repeat, not the first application.
        const std::vector<std::string> built = everyObjectListed();
        // The first repeat catches a style that changes what it has already laid out, the second a
        // change that shows or adds up only over further runs.
        for (int time = 1; time <= 2; ++time) {
            ASSERT_EQ(definition().applyReportStyle(), Status::Ok);
            EXPECT_EQ(everyObjectListed(), built) << "style " << style << " applied once more " << time << " time(s)";
        }
    }
    // The second argument chooses the side of the area pair: true gives the header's section,
    // false the footer's.
    RDSection* pageHeader() { return report.section(RDAreaPairCode::PageKind, true); }
    RDSection* reportHeader() { return report.section(RDAreaPairCode::ReportKind, true); }
    RDSection* reportFooter() { return report.section(RDAreaPairCode::ReportKind, false); }
};

TEST_F(ReportWizardBuilderTest, TheGroupFieldComesFirstAndTheColumnsStand240Apart)
{
    RDFieldDefinition* name = field(u"name", RDFieldDefinition::StringType);
    RDFieldDefinition* city = field(u"city", RDFieldDefinition::StringType);
    RDFieldDefinition* amount = field(u"amount", RDFieldDefinition::NumberType);
    auto made = info(ReportWizardInfo::StandardKind);
    // Name stands before city on purpose. The group on city has to bring that field to the front,
    // so the detail reads city, name, amount.
    made->fields = {name, city, amount};
    groupOn(*made, city).summaries.push_back(summaryOf(amount, 0));
    ASSERT_EQ(build(*made), Status::Ok);

    const std::vector<RDFieldObject*> shown = fieldObjectsOf(report.detail());
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0]->getField(), city);
    EXPECT_EQ(shown[1]->getField(), name);
    EXPECT_EQ(shown[2]->getField(), amount);
    EXPECT_EQ(shown[0]->getBounds().left, 0);
    // The distance is measured from the right edge of one field to the left edge of the next, so
    // it holds whatever width each field has.
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_EQ(shown[i]->getBounds().left, shown[i - 1]->getBounds().right + ReportWizardBuilder::ObjectGap);

    // Numbers and currency take right-aligned headings, the others left.
    const std::vector<RDFieldHeadingObject*> headings = headingsOf(pageHeader());
    ASSERT_EQ(headings.size(), 3u);
    EXPECT_EQ(headings[0]->getHorAlignment(), 1);
    EXPECT_EQ(headings[1]->getHorAlignment(), 1);
    EXPECT_EQ(headings[2]->getHorAlignment(), 3);

    // The group made with its sum, and the report's sum under the column.
    ASSERT_EQ(definition().getNGroups(), 1);
    EXPECT_EQ(definition().getGroupAreaPair(0)->getGroupOptions().getConditionField(), city);
    // The record asked for the sum in the group alone. The builder also makes a total for the
    // whole report, which lines up with the amount column, the third one.
    const std::vector<RDFieldObject*> totals = fieldObjectsOf(reportFooter());
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_EQ(totals[0]->getBounds().left, shown[2]->getBounds().left);
    // The object must show a new summary field that summarizes amount. The amount field itself
    // would make the cast null.
    auto* total = dynamic_cast<RDSummaryFieldDefinition*>(totals[0]->getField());
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->getSummarizedField(), amount);
    // A build that succeeds notes its kind in the report. A refused one leaves 0 there, as the
    // test on the OLAP report shows.
    EXPECT_EQ(definition().getCreationWizardKind(), ReportWizardInfo::StandardKind);
}

TEST_F(ReportWizardBuilderTest, ASpecifiedOrderWithoutRangesIsBuiltAscending)
{
    RDFieldDefinition* city = field(u"city", RDFieldDefinition::StringType);
    auto made = info(ReportWizardInfo::StandardKind);
    made->fields = {city};
    // Only the direction is set and no ranges are given. Since there is then nothing to order by,
    // the build is expected to fall back to ascending and still succeed.
    groupOn(*made, city, RDGroupOptions::SpecifiedOrder);
    ASSERT_EQ(build(*made), Status::Ok);
    ASSERT_EQ(definition().getNGroups(), 1);
    EXPECT_EQ(definition().getGroupAreaPair(0)->getGroupOptions().getSortDirection(), RDGroupOptions::Ascending);
}

TEST_F(ReportWizardBuilderTest, TheStyleOfABuiltStandardReportAppliedAgainMovesNothing)
{
    expectTheStyleAppliedAgainChangesNothing(ReportWizardInfo::StandardKind);
}

// The report styles, applied again to a standard report they built, leave
// every section's height and every object as they were (style 2's look
// makes the group footer's summary reach 30 twips below the footer, which
// a second application must not take for growth of its own).
class ReportWizardStyleAgainTest : public ReportWizardBuilderTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(ReportWizardStyleAgainTest, AppliedAgainTheStyleLeavesTheReportAsBuilt)
{
    expectTheStyleAppliedAgainChangesNothing(ReportWizardInfo::StandardKind, GetParam());
}

// Style 0 is covered by the plain test above, so the values start at 1. Each value runs as a test
// of its own with a new report.
INSTANTIATE_TEST_SUITE_P(Styles, ReportWizardStyleAgainTest, ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 9));

TEST_F(ReportWizardBuilderTest, TheStyleOfABuiltCrossTabReportAppliedAgainMovesNothing)
{
    expectTheStyleAppliedAgainChangesNothing(ReportWizardInfo::CrossTabKind);
}

TEST_F(ReportWizardBuilderTest, ABlobFieldGetsNoObject)
{
    RDFieldDefinition* name = field(u"name", RDFieldDefinition::StringType);
    RDFieldDefinition* picture = field(u"picture", RDFieldDefinition::BlobType);
    auto made = info(ReportWizardInfo::StandardKind);
    // The blob field comes first, so leaving it out must not leave its column empty either: the
    // name field has to start at 0.
    made->fields = {picture, name};
    ASSERT_EQ(build(*made), Status::Ok);
    const std::vector<RDFieldObject*> shown = fieldObjectsOf(report.detail());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->getField(), name);
    EXPECT_EQ(shown[0]->getBounds().left, 0);
}

TEST_F(ReportWizardBuilderTest, TheLabelGridSpreadsTheFieldsOverTheLinesTheLabelHolds)
{
    // The first four numbers go into the layout and the last three are what it should give back.
    struct LabelCase {
        int32_t height, width, count, font;
        int32_t lines, perLine, fieldWidth;
    };
    // In the first case 720 / 240 gives 3 lines, and 5 fields over 3 lines need 2 on a line. One
    // gap of 240 leaves (3000 - 240) / 2 = 1380 for each. In the last case 9 fields need 3 on a
    // line, and their two gaps alone take 480 of a width of 100.
    const LabelCase cases[] = {
        {720, 3000, 5, 240, 3, 2, 1380},
        {720, 3000, 3, 240, 1, 1, 0},   // one per line fits
        {100, 3000, 2, 240, 1, 2, 1380}, // not even one line: still one
        {720, 100, 9, 240, 3, 3, 0},     // no room: width 0
    };
    for (const LabelCase& c : cases) {
        int32_t lines = 0;
        int32_t perLine = 0;
        // Some cases expect a width of 0, so this starts at -1 to show that the call really wrote
        // it. The other two start at 0, which no case expects.
        int32_t width = -1;
        ReportWizardBuilder::computeLabelFieldLayout(c.height, c.width, c.count, c.font, lines, perLine, width);
        EXPECT_EQ(lines, c.lines) << c.height << " " << c.count;
        EXPECT_EQ(perLine, c.perLine) << c.height << " " << c.count;
        EXPECT_EQ(width, c.fieldWidth) << c.height << " " << c.count;
    }
}

TEST_F(ReportWizardBuilderTest, FiveLabelFieldsFillThreeLinesAndNoEmptySectionStays)
{
    auto made = info(ReportWizardInfo::MailingLabelKind);
    for (const char16_t* name : {u"a", u"b", u"c", u"d", u"e"})
        made->fields.push_back(field(name, RDFieldDefinition::StringType));
    LogicalFont* font = NewObjectFonts::getFont(&definition(), NewObjectFonts::FieldKind);
    ASSERT_NE(font, nullptr);
    // The height is worked out from the font that new field objects get, so exactly three lines
    // fit whatever size that font has.
    made->labelLayout.detailHeight = 3 * font->getHeight();
    made->labelLayout.detailWidth = 3000;
    ASSERT_EQ(build(*made), Status::Ok);
    RDArea* area = definition().getDetailArea()->getHeaderArea();
    // Each line of the label becomes a section of its own in the detail area.
    ASSERT_EQ(area->getSectionCount(), 3);
    // Five fields at two to a line fill two lines and leave one field for the third.
    const size_t expected[] = {2, 2, 1};
    for (int32_t s = 0; s < 3; ++s) {
        EXPECT_EQ(fieldObjectsOf(area->getSection(s)).size(), expected[s]) << s;
        // With this option set, a line whose fields are all empty in a record takes no room on the
        // printed label.
        EXPECT_EQ(area->getSection(s)->getSectionOptions().suppressBlankSection, 1) << s;
    }
    // The second field starts after the first one's width and one gap, with the width from (3000 -
    // 240) / 2 = 1380.
    EXPECT_EQ(fieldObjectsOf(area->getSection(0))[1]->getBounds().left, 1380 + ReportWizardBuilder::ObjectGap);
    EXPECT_EQ(definition().getReportKind(), 2);

    // Read back, the label layout is the one built.
    ReportWizardInfo read;
    // The kind is set before reading because it decides what is looked for in the report. This
    // record has no document of its own; it is passed in the call.
    read.kind = ReportWizardInfo::MailingLabelKind;
    ASSERT_EQ(read.readFromReport(document), 1);
    // The width and height were set in the first record only. Getting them back shows that they
    // can be recovered from the report alone.
    EXPECT_EQ(read.labelLayout.detailWidth, 3000);
    EXPECT_EQ(read.labelLayout.detailHeight, made->labelLayout.detailHeight);
    EXPECT_EQ(read.fields.size(), 5u);
}

TEST_F(ReportWizardBuilderTest, TheChartStandsAtTheChartExpertsPlaceAndTheCrossTabBelowIt)
{
    RDFieldDefinition* country = field(u"country", RDFieldDefinition::StringType);
    RDFieldDefinition* amount = field(u"amount", RDFieldDefinition::NumberType);
    auto made = info(ReportWizardInfo::CrossTabKind);
    ASSERT_NO_FATAL_FAILURE(describeCrossTabWithChart(*made, country, amount));
    ASSERT_EQ(build(*made), Status::Ok) << GetCurrentError()->getDetail().ToUtf8();

    RDCrossTabObject* crossTab = inReportHeader<RDCrossTabObject>();
    RDChartObject* chart = inReportHeader<RDChartObject>();
    ASSERT_NE(crossTab, nullptr);
    ASSERT_NE(chart, nullptr);
    // Both objects stand in the report header, so the cross-tab is moved down to a fixed top to
    // leave the room above it to the chart.
    EXPECT_EQ(crossTab->getBounds().top, ReportWizardBuilder::CrossTabBelowChart);
    const RECT placed = chart->getBounds();
    // The chart is 7260 - 60 = 7200 twips wide and 4360 - 40 = 4320 high, which is 5 by 3 inches
    // at 1440 twips to the inch.
    EXPECT_EQ(placed.left, 60);
    EXPECT_EQ(placed.top, 40);
    EXPECT_EQ(placed.right, 7260);
    EXPECT_EQ(placed.bottom, 4360);
    auto* data = dynamic_cast<RDGridObjectValueGridDefinition*>(chart->getValueGridDefinition());
    ASSERT_NE(data, nullptr);
    // The chart has to take its data from the very cross-tab object this build placed. The record
    // could not name that object beforehand, since it did not exist yet.
    EXPECT_EQ(data->getGridObject(), crossTab);
    // All the content of this kind stands in the report header, so the detail area is hidden.
    EXPECT_EQ(definition().getDetailArea()->getHeaderArea()->getAreaOptions().showArea, 0);
}

TEST_F(ReportWizardBuilderTest, AChartTheReportHasAlreadyIsChangedInPlace)
{
    RDFieldDefinition* country = field(u"country", RDFieldDefinition::StringType);
    RDFieldDefinition* amount = field(u"amount", RDFieldDefinition::NumberType);
    auto first = info(ReportWizardInfo::CrossTabKind);
    ASSERT_NO_FATAL_FAILURE(describeCrossTabWithChart(*first, country, amount));
    ASSERT_EQ(build(*first), Status::Ok);
    RDChartObject* chart = inReportHeader<RDChartObject>();
    ASSERT_NE(chart, nullptr);
    const int32_t objects = reportHeader()->getObjectCount();

    auto again = info(ReportWizardInfo::CrossTabKind);
    ASSERT_NO_FATAL_FAILURE(describeCrossTabWithChart(*again, country, amount));
    // The two chart members are set by hand here, where readFromReport would otherwise fill them.
    // They tell the build to change this chart and not to insert a second one.
    again->chartExists = 1;
    again->chart.existingChart = chart;
    ASSERT_EQ(build(*again), Status::Ok);
    int32_t charts = 0;
    for (int32_t o = 0; o < reportHeader()->getObjectCount(); ++o)
        charts += dynamic_cast<RDChartObject*>(reportHeader()->getObject(o)) ? 1 : 0;
    // Counting the charts shows that the second definition went into the existing chart: with an
    // insertion there would be two.
    EXPECT_EQ(charts, 1);
    // The chart has taken the definition over and the record has let go of it, so the record
    // cannot free it a second time.
    EXPECT_EQ(again->chart.chartDefinition, nullptr);
    // Just a lower bound: this record was not read from the report, so nothing in it names the
    // objects of the first build other than the chart.
    EXPECT_GE(reportHeader()->getObjectCount(), objects);
}

TEST_F(ReportWizardBuilderTest, AGroupSortedOnItsSummaryGetsAGroupSortField)
{
    RDFieldDefinition* city = field(u"city", RDFieldDefinition::StringType);
    RDFieldDefinition* amount = field(u"amount", RDFieldDefinition::NumberType);
    auto made = info(ReportWizardInfo::StandardKind);
    made->fields = {city, amount};
    SummaryWizardInfo sorted = summaryOf(amount, 0);
    // The sort is asked for on the summary and not on the group, because it orders the groups by
    // their totals and not by city.
    sorted.sortState = SummaryWizardInfo::Descending;
    groupOn(*made, city).summaries.push_back(sorted);
    ASSERT_EQ(build(*made), Status::Ok);
    ASSERT_EQ(definition().getNGroupSortFields(), 1);
    auto* key = dynamic_cast<RDSummaryFieldDefinition*>(definition().getGroupSortField(0)->getField());
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->getSummarizedField(), amount);
    // The sort key must be the sum that belongs to the group's own area pair. The report's total
    // summarizes the same field but has a single value and could not order groups.
    EXPECT_EQ(key->getAreaPair(), definition().getGroupAreaPair(0));
    // The sort field uses the same numbers for its direction as the record does for its sort
    // state, so the two can be compared directly.
    EXPECT_EQ(definition().getGroupSortField(0)->getDirection(), SummaryWizardInfo::Descending);
}

TEST_F(ReportWizardBuilderTest, ARerunTakesAwayTheGroupsAndSummariesNoLongerWanted)
{
    RDFieldDefinition* city = field(u"city", RDFieldDefinition::StringType);
    RDFieldDefinition* country = field(u"country", RDFieldDefinition::StringType);
    RDFieldDefinition* amount = field(u"amount", RDFieldDefinition::NumberType);
    auto first = info(ReportWizardInfo::StandardKind);
    first->fields = {country, city, amount};
    groupOn(*first, country).summaries.push_back(summaryOf(amount, 0));
    // The second group gets another operation, so the two totals in the report footer can be told
    // apart after one has been removed.
    groupOn(*first, city).summaries.push_back(summaryOf(amount, 4));
    ASSERT_EQ(build(*first), Status::Ok);
    ASSERT_EQ(definition().getNGroups(), 2);
    // Each group's summary brings a report total of its own, so two groups with one summary each
    // give two objects here.
    ASSERT_EQ(fieldObjectsOf(reportFooter()).size(), 2u);

    auto again = info(ReportWizardInfo::StandardKind);
    // The report is read before the record is changed. That way previousState holds what stands in
    // the report now, and the build can tell what is no longer wanted.
    ASSERT_EQ(again->readFromReport(document), 1);
    ASSERT_EQ(again->groups.size(), 2u);
    ASSERT_NE(again->previousState, nullptr);
    // Four objects: one summary for each of the two groups and one report total for each of those.
    EXPECT_EQ(again->previousState->summaryObjects.size(), 4u);
    // Takes the group on city out of the record only. The report itself changes in the build that
    // follows.
    again->groups.erase(again->groups.begin() + 1);
    ASSERT_EQ(build(*again), Status::Ok);
    ASSERT_EQ(definition().getNGroups(), 1);
    EXPECT_EQ(definition().getGroupAreaPair(0)->getGroupOptions().getConditionField(), country);
    const std::vector<RDFieldObject*> totals = fieldObjectsOf(reportFooter());
    ASSERT_EQ(totals.size(), 1u);
    // The total that stays is the one with operation 0, from the country group. The one with
    // operation 4 went together with the city group it came from.
    EXPECT_EQ(dynamic_cast<RDSummaryFieldDefinition*>(totals[0]->getField())->getOperation(), 0);
    // City is no longer grouped on but is still among the fields, so it keeps its place in the
    // detail and the count stays at three.
    EXPECT_EQ(fieldObjectsOf(report.detail()).size(), 3u);
}

TEST_F(ReportWizardBuilderTest, TheReportReadBackHoldsTheFieldsGroupsAndSummariesItWasBuiltFrom)
{
    RDFieldDefinition* city = field(u"city", RDFieldDefinition::StringType);
    RDFieldDefinition* amount = field(u"amount", RDFieldDefinition::NumberType);
    auto made = info(ReportWizardInfo::StandardKind);
    made->fields = {city, amount};
    SummaryWizardInfo largest = summaryOf(amount, 15);
    // The parameter goes with this operation and is checked on its own below, to show that it
    // survives being built and read.
    largest.parameter = 3;
    SummaryWizardInfo sorted = summaryOf(amount, 0);
    sorted.sortState = SummaryWizardInfo::Ascending;
    // The order matters, since the summaries read back are compared with these by position. The
    // sort state sits on the first one, so it must come back there and not on its neighbours.
    groupOn(*made, city, RDGroupOptions::Descending).summaries = {sorted, largest, summaryOf(amount, 6)};
    ASSERT_EQ(build(*made), Status::Ok);

    ReportWizardInfo read;
    read.kind = ReportWizardInfo::StandardKind;
    ASSERT_EQ(read.readFromReport(document), 1);
    // Compares the field pointers in order, so the record read back has to name the report's own
    // fields and not equal copies.
    EXPECT_EQ(read.fields, made->fields);
    ASSERT_EQ(read.groups.size(), 1u);
    EXPECT_EQ(read.groups[0]->getOptions().getConditionField(), city);
    EXPECT_EQ(read.groups[0]->getOptions().getSortDirection(), RDGroupOptions::Descending);
    const std::vector<SummaryWizardInfo>& back = read.groups[0]->summaries;
    ASSERT_EQ(back.size(), 3u);
    for (size_t i = 0; i < back.size(); ++i) {
        // The sort state is compared separately, so a difference in the sort is reported apart
        // from a difference in the summary itself.
        EXPECT_TRUE(back[i].isSameSummary(made->groups[0]->summaries[i])) << i;
        EXPECT_EQ(back[i].sortState, made->groups[0]->summaries[i].sortState) << i;
    }
    EXPECT_EQ(back[1].parameter, 3);
    // Gathers the summaries of the groups into the record's own list. The three differ from one
    // another, so all three are kept.
    read.collectGroupSummaries();
    EXPECT_EQ(read.summaries.size(), 3u);
}

TEST_F(ReportWizardBuilderTest, TheChartAndCrossTabReadBackRebuildTheReportAsItWas)
{
    RDFieldDefinition* country = field(u"country", RDFieldDefinition::StringType);
    RDFieldDefinition* amount = field(u"amount", RDFieldDefinition::NumberType);
    auto made = info(ReportWizardInfo::CrossTabKind);
    ASSERT_NO_FATAL_FAILURE(describeCrossTabWithChart(*made, country, amount));
    ASSERT_EQ(build(*made), Status::Ok);
    RDCrossTabObject* crossTab = inReportHeader<RDCrossTabObject>();
    RDChartObject* chart = inReportHeader<RDChartObject>();
    ASSERT_NE(crossTab, nullptr);
    ASSERT_NE(chart, nullptr);

    auto read = info(ReportWizardInfo::CrossTabKind);
    // This record starts with nothing but its kind and document, so whatever is checked below was
    // found in the report and not left over from the first record.
    ASSERT_EQ(read->readFromReport(document), 1);
    ASSERT_EQ(read->crossTab.rowGroups.size(), 1u);
    EXPECT_EQ(read->crossTab.rowGroups[0]->options.getConditionField(), country);
    ASSERT_EQ(read->crossTab.summarizedFields.size(), 1u);
    EXPECT_EQ(read->crossTab.summarizedFields[0].field, amount);
    EXPECT_EQ(read->crossTabGroup, 0);
    ASSERT_NE(read->previousState, nullptr);
    // previousState names the cross-tab that already stands in the report, which lets the next
    // build work on that one and not add another.
    EXPECT_EQ(read->previousState->crossTab, crossTab);
    EXPECT_EQ(read->chartExists, 1);
    EXPECT_EQ(read->chart.existingChart, chart);
    // The report header is given as group 0 together with inHeader 1, matching where the chart was
    // found above.
    EXPECT_EQ(read->chart.placementGroup, 0);
    EXPECT_EQ(read->chart.inHeader, 1);
    // The style is the chart's own and not a copy, unlike the definition checked next. The record
    // only refers to it here, so the two must not be treated alike when they are freed.
    EXPECT_EQ(read->chart.chartStyle, chart->getChartDefinition()->getStyle());
    auto* data = dynamic_cast<RDCrossTabValueGridDefinition*>(read->chart.chartDefinition);
    ASSERT_NE(data, nullptr);
    EXPECT_NE(data, chart->getValueGridDefinition()) << "the record holds a copy of the chart's data";
    // Although the definition is a copy, it still points to the one cross-tab object in the
    // report.
    EXPECT_EQ(data->getGridObject(), crossTab);

    // Built again from what was read, the report header keeps its chart
    // and cross-tab where they were, the chart still on the cross-tab.
    const std::vector<std::string> before = objectsListed(reportHeader());
    ASSERT_EQ(build(*read), Status::Ok);
    EXPECT_EQ(objectsListed(reportHeader()), before);
    // The chart is looked up anew, so the checks that follow hold for whatever chart the header
    // has after the rebuild.
    chart = inReportHeader<RDChartObject>();
    ASSERT_NE(chart, nullptr);
    auto* rebuilt = dynamic_cast<RDCrossTabValueGridDefinition*>(chart->getValueGridDefinition());
    ASSERT_NE(rebuilt, nullptr);
    // The cross-tab is still the object from the first build. Had the rebuild replaced it, the
    // chart would now have to point to the new one.
    EXPECT_EQ(rebuilt->getGridObject(), crossTab);
    EXPECT_EQ(read->chart.chartDefinition, nullptr) << "the change took the copy over";
}

TEST_F(ReportWizardBuilderTest, AGroupChartReadsBackTheGroupsItChangesOnAndTheSummaryItShows)
{
    RDFieldDefinition* country = field(u"country", RDFieldDefinition::StringType);
    RDFieldDefinition* city = field(u"city", RDFieldDefinition::StringType);
    RDFieldDefinition* amount = field(u"amount", RDFieldDefinition::NumberType);
    auto made = info(ReportWizardInfo::StandardKind);
    made->fields = {country, city, amount};
    groupOn(*made, country).summaries.push_back(summaryOf(amount, 0));
    // The sum stands second here on purpose, behind operation 6, so that picking the first summary
    // would be noticed.
    groupOn(*made, city).summaries = {summaryOf(amount, 6), summaryOf(amount, 0)};
    made->chart.chartDefinition = new RDGroupValueGridDefinition(&definition());
    made->chart.chartStyle = new RDChartStyle(&definition());
    // These settings are meant to chart by country and, within it, by city. The summary index
    // counts from 0 in the city group's list: index 1 is the sum, while the country group has no
    // entry 1 at all.
    made->chart.onChangeOfGroup = 1;
    made->chart.secondGroup = 1;
    made->chart.summaryIndex = 1;
    ASSERT_EQ(build(*made), Status::Ok);

    ReportWizardInfo read;
    read.kind = ReportWizardInfo::StandardKind;
    ASSERT_EQ(read.readFromReport(document), 1);
    EXPECT_EQ(read.chartExists, 1);
    EXPECT_EQ(read.chart.onChangeOfGroup, 1);
    EXPECT_EQ(read.chart.secondGroup, 1);
    EXPECT_EQ(read.chart.summaryIndex, 1);
    auto* data = dynamic_cast<RDGroupValueGridDefinition*>(read.chart.chartDefinition);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->getGroupCount(), 2);
    // The definition went in without fields of its own. The conditions now found in it, country
    // and then city, were filled in by the build from the record's groups.
    EXPECT_EQ(data->getGroupConditionField(0), country);
    EXPECT_EQ(data->getGroupConditionField(1), city);
    ASSERT_EQ(data->getSummaryCount(), 1);
    auto* charted = dynamic_cast<RDSummaryFieldDefinition*>(data->getSummaryField(0));
    ASSERT_NE(charted, nullptr);
    // Operation 0 shows that index 1 was followed; index 0 would have given operation 6.
    EXPECT_EQ(charted->getOperation(), 0);
    EXPECT_EQ(charted->getSummarizedField(), amount);
}

TEST_F(ReportWizardBuilderTest, AreaTextsCoverTheirSectionsAndARerunGivesTheSameObjectTheNewText)
{
    // Stays in place for the whole test, since each of the builds below lays out text.
    textcommandstest::TextLayoutInstalled layout;
    RDFieldDefinition* city = field(u"city", RDFieldDefinition::StringType);
    // Makes a text of one paragraph and hands it to the caller as a raw pointer, which goes
    // straight into setText. The checks are EXPECTs because an ASSERT cannot be used in a function
    // that returns a value.
    auto textOf = [this](const char16_t* value) {
        auto* text = new RDTextDefinition;
        EXPECT_TRUE(text->insertParagraph(new RDParagraph(&definition()), -1));
        EXPECT_EQ(text->appendTextWithFont(CString(value),
                      definition().getFontManager()->getFont(CString(u"Arial"), 0, 0, 200, 0, 0, 0, 400), 0, 0, true),
            Status::Ok);
        return text;
    };
    auto shownText = [](const RDTextObject* object) {
        CString text;
        object->getText(text, true);
        return text;
    };
    auto made = info(ReportWizardInfo::StandardKind);
    made->fields = {city};
    groupOn(*made, city);
    made->reportHeaderContent.setText(textOf(u"Sales by city"));
    // The contents go by group, so the list is given one entry for the one group before entry 0 is
    // filled.
    made->groupContents.resize(1);
    made->groupContents[0].setText(textOf(u"City"));
    ASSERT_EQ(build(*made), Status::Ok);
    auto* title = inReportHeader<RDTextObject>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(shownText(title), CString(u"Sales by city"));
    // A new area text starts at the top left corner and is as wide as its section, so the title
    // does not depend on the length of its words.
    EXPECT_EQ(title->getBounds().left, 0);
    EXPECT_EQ(title->getBounds().top, 0);
    EXPECT_EQ(title->getBounds().right, reportHeader()->getWidth());
    RDSection* groupHeader = report.section(RDAreaPairCode::GroupKind, true);
    ASSERT_NE(groupHeader, nullptr);
    // The loop does not stop at the first match: with several text objects in the header, the last
    // one would be taken.
    RDTextObject* heading = nullptr;
    for (int32_t o = 0; o < groupHeader->getObjectCount(); ++o) {
        if (auto* text = dynamic_cast<RDTextObject*>(groupHeader->getObject(o)))
            heading = text;
    }
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(shownText(heading), CString(u"City"));

    // Read back as a report added to (kind 13), the texts come with their
    // objects; built again, nothing is added.
    {
        auto added = info(13);
        ASSERT_EQ(added->readFromReport(document), 1);
        // For kind 13 the record also learns which object shows each text. With that the build can
        // tell a text that is already there from a new one.
        EXPECT_EQ(added->reportHeaderContent.textObject, title);
        ASSERT_EQ(added->groupContents.size(), 1u);
        EXPECT_EQ(added->groupContents[0].textObject, heading);
        ASSERT_NE(added->reportHeaderContent.getText(), nullptr);
        CString read;
        added->reportHeaderContent.getText()->getPlainText(read, true);
        EXPECT_EQ(read, CString(u"Sales by city"));
        const int32_t before = reportHeader()->getObjectCount();
        ASSERT_EQ(build(*added), Status::Ok);
        // Neither a second title nor anything else was added, and the object found first is still
        // the same title.
        EXPECT_EQ(reportHeader()->getObjectCount(), before);
        EXPECT_EQ(inReportHeader<RDTextObject>(), title);
    }

    // Taken up again: the same text adds nothing, another one goes into
    // the same object.
    const int32_t objects = reportHeader()->getObjectCount();
    auto again = info(ReportWizardInfo::StandardKind);
    ASSERT_EQ(again->readFromReport(document), 1);
    again->reportHeaderContent.setText(textOf(u"Sales by city"));
    // The object is named by hand here. Together with the text it tells the build that this title
    // already has its place in the report.
    again->reportHeaderContent.textObject = title;
    ASSERT_EQ(build(*again), Status::Ok);
    // The text is the one already shown, so the build has nothing to add and the title keeps its
    // words.
    EXPECT_EQ(reportHeader()->getObjectCount(), objects);
    EXPECT_EQ(shownText(title), CString(u"Sales by city"));
    auto third = info(ReportWizardInfo::StandardKind);
    ASSERT_EQ(third->readFromReport(document), 1);
    third->reportHeaderContent.setText(textOf(u"Cities"));
    third->reportHeaderContent.textObject = title;
    ASSERT_EQ(build(*third), Status::Ok);
    EXPECT_EQ(reportHeader()->getObjectCount(), objects);
    // The words change while the object stays: the count and the pointer are as before, and only
    // the shown text is new.
    EXPECT_EQ(inReportHeader<RDTextObject>(), title);
    EXPECT_EQ(shownText(title), CString(u"Cities"));
}

TEST_F(ReportWizardBuilderTest, AGroupChartWithoutASummaryOfItsGroupIsNotPlaced)
{
    RDFieldDefinition* city = field(u"city", RDFieldDefinition::StringType);
    RDFieldDefinition* amount = field(u"amount", RDFieldDefinition::NumberType);
    auto made = info(ReportWizardInfo::StandardKind);
    made->fields = {city, amount};
    // The group gets no summary, which leaves a group chart with nothing to show a value for.
    groupOn(*made, city);
    made->chart.chartDefinition = new RDGroupValueGridDefinition(&definition());
    // Made as the chart page makes one: the record frees it when no chart
    // takes it.
    made->chart.chartStyle = made->chart.madeStyle = new RDChartStyle(&definition());
    // Leaving the chart out is not an error. The build still succeeds and makes everything else in
    // the record.
    ASSERT_EQ(build(*made), Status::Ok);
    // The definition is gone from the record even though no chart took it, so it is not left
    // behind for a later build.
    EXPECT_EQ(made->chart.chartDefinition, nullptr);
    int32_t charts = 0;
    // Searches the whole report and not just its header, so a chart placed in any other section
    // would be found too.
    definition().forEveryObject([&charts](RDReportObject& object) {
        charts += dynamic_cast<RDChartObject*>(&object) ? 1 : 0;
        return true;
    });
    EXPECT_EQ(charts, 0);
    EXPECT_EQ(definition().getNGroups(), 1);
}

TEST_F(ReportWizardBuilderTest, FieldsAddedToAReportGoBelowTheDetailsItShowsWhichStay)
{
    RDFieldDefinition* city = field(u"city", RDFieldDefinition::StringType);
    RDFieldDefinition* amount = field(u"amount", RDFieldDefinition::NumberType);
    RDFieldDefinition* name = field(u"name", RDFieldDefinition::StringType);
    // The same kind 13 that the test on area texts uses for a report that is added to.
    constexpr int32_t AddedFieldsKind = 13;
    auto first = info(AddedFieldsKind);
    first->fields = {city, amount};
    ASSERT_EQ(build(*first), Status::Ok);
    const std::vector<RDFieldObject*> shown = fieldObjectsOf(report.detail());
    ASSERT_EQ(shown.size(), 2u);
    // The bounds are copied before the second build, because afterwards the objects could only
    // tell where they stand by then.
    const RECT cityBounds = shown[0]->getBounds();
    const RECT amountBounds = shown[1]->getBounds();

    auto again = info(AddedFieldsKind);
    ASSERT_EQ(again->readFromReport(document), 1);
    // City and amount are already shown and name is the only new field. The build has to match the
    // first two with their objects and place just the third.
    again->fields = {city, amount, name};
    ASSERT_EQ(build(*again), Status::Ok);
    const std::vector<RDFieldObject*> after = fieldObjectsOf(report.detail());
    ASSERT_EQ(after.size(), 3u) << "the fields both runs show keep their one object each";
    EXPECT_EQ(after[0], shown[0]);
    EXPECT_EQ(after[1], shown[1]);
    EXPECT_EQ(after[0]->getBounds().left, cityBounds.left);
    EXPECT_EQ(after[1]->getBounds().left, amountBounds.left);
    EXPECT_EQ(after[2]->getField(), name);
    // The new field starts a row of its own at the left edge and does not continue the row of the
    // earlier fields.
    EXPECT_EQ(after[2]->getBounds().left, 0);
    // The lower of the two bottoms counts, so the new row clears both fields. With bottoms at 220
    // and 260 and a gap of 240 it would start at 500.
    EXPECT_EQ(after[2]->getBounds().top,
        std::max(cityBounds.bottom, amountBounds.bottom) + ReportWizardBuilder::ObjectGap);
}

// Records the boxes shown while it is installed.
class WizardBuildMessages : public HeadlessMessageSink {
public:
    // Setting the sink returns the one used before, which the destructor puts back. Messages shown
    // after the test then go where they went earlier.
    WizardBuildMessages() : m_previous(SetHostMessageSink(this)) {}
    ~WizardBuildMessages() override { SetHostMessageSink(m_previous); }
    // A second copy would put the earlier sink back too soon, while this object was still meant to
    // record.
    WizardBuildMessages(const WizardBuildMessages&) = delete;
    WizardBuildMessages& operator=(const WizardBuildMessages&) = delete;

private:
    // Not owned; it is held just to be put back.
    IHostMessageSink* m_previous;
};

TEST_F(ReportWizardBuilderTest, CreatingFromTheRecordGivesTheDocumentOrShowsWhyNot)
{
    RDFieldDefinition* city = field(u"city", RDFieldDefinition::StringType);
    // Has to stand before the first call, so that the message about the refusal is recorded here
    // and not passed to the sink that was set before.
    WizardBuildMessages messages;
    auto refused = info(ReportWizardInfo::OlapKind);
    uint32_t status = 0;
    // The refusal shows in three ways: a null document, the status through the pointer, and one
    // message box with the reason.
    EXPECT_EQ(createFromWizardInfo(*refused, &status), nullptr);
    EXPECT_EQ(status, Status::NotSupported);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.shown()[0].text.find(u"Not supported."), std::u16string::npos);
    // The refusal left an error behind. It is cleared so that it cannot be mistaken for one from
    // the second half of the test.
    ClearCurrentError();

    // The sink keeps what it was shown, so it is emptied before the check that a successful run
    // shows nothing.
    messages.clear();
    auto made = info(ReportWizardInfo::StandardKind);
    made->fields = {city};
    EXPECT_EQ(createFromWizardInfo(*made, &status), document);
    // The variable still held NotSupported from the first call, so 0 here shows that success is
    // written as well.
    EXPECT_EQ(status, 0u);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(fieldObjectsOf(report.detail()).size(), 1u);
}

TEST_F(ReportWizardBuilderTest, AnOlapReportWithoutItsOlapDataIsRefused)
{
    auto made = info(ReportWizardInfo::OlapKind);
    EXPECT_EQ(build(*made), Status::NotSupported);
    EXPECT_EQ(definition().getNGroups(), 0);
    // Success would have noted the kind in the report. The 0 shows that the build was refused
    // before it got that far.
    EXPECT_EQ(definition().getCreationWizardKind(), 0);
}

// The area pictures and the page header's: each at its own size, an area's
// at the top left of the area's first section, the page header's at the
// right edge of its last; kind 13 lays a picture under a section of its own;
// a report read back as kind 12 gives its pictures back, and built again
// has each once.
class ReportWizardPicturesTest : public ReportWizardBuilderTest {
protected:
    void SetUp() override
    {
        // The pictures' items live in the report's storage.
        oletest::standOnNewFile(*document, m_folder.path() / "report.rpt");
    }
    // A picture of `width` x `height` pixels as a state holds one.
    std::unique_ptr<OlePresentation::Picture> pictureOf(int32_t width, int32_t height)
    {
        CSDIB dib;
        EXPECT_TRUE(oletest::attachDIB(dib, oletest::twoColourDIB(width, height, 0xFF, 0xFF00)));
        // This item serves only to turn the bitmap into a picture. Its presentation is copied
        // below, because the item ends with this function.
        RDOleItem maker(document);
        EXPECT_EQ(maker.createStaticFromDIB(dib), Status::Ok);
        auto picture = std::make_unique<OlePresentation::Picture>();
        // Without a presentation the result is an empty picture and not null; the failed check
        // above then tells why.
        if (maker.getPresentation())
            *picture = *maker.getPresentation();
        return picture;
    }
    // Turns the picture's extent into twips, the unit of object bounds, so the two sizes can be
    // compared.
    static SIZE sizeOf(const OlePresentation::Picture& picture)
    {
        return RDOleObject::twipsOfExtent(SIZE{picture.width, picture.height});
    }
    static std::vector<RDOleObject*> picturesIn(const RDSection* section) { return objectsIn<RDOleObject>(section); }
    int32_t picturesInReport()
    {
        int32_t count = 0;
        definition().forEveryObject([&count](RDReportObject& object) {
            count += dynamic_cast<RDOleObject*>(&object) ? 1 : 0;
            return true;
        });
        return count;
    }
    // Checks one placed picture: its left edge as given, its top at 0, its own size unscaled, and
    // its bytes. The caller gives 0 for an area's picture, or section width less picture width for
    // one at the right edge.
    static void expectPlaced(const RDOleObject* object, const OlePresentation::Picture& picture, int32_t left)
    {
        // Ends this helper on null, so the lines below can use the object. The calling test goes
        // on with its other checks.
        ASSERT_NE(object, nullptr);
        const SIZE size = sizeOf(picture);
        EXPECT_EQ(object->getBounds().left, left);
        EXPECT_EQ(object->getBounds().top, 0);
        EXPECT_EQ(object->getBounds().right - object->getBounds().left, size.cx);
        EXPECT_EQ(object->getBounds().bottom - object->getBounds().top, size.cy);
        RDOleItem* item = object->getItem();
        // The bounds alone would not show whose picture it is, so the item and its presentation
        // have to be there for the byte comparison.
        ASSERT_TRUE(item && item->getPresentation());
        EXPECT_EQ(item->getPresentation()->bytes, picture.bytes) << "the item holds the state's picture";
    }
    RDArea* groupHeaderArea() { return definition().getGroupAreaPair(0)->getHeaderArea(); }

    TemporaryFolder m_folder;
};

TEST_F(ReportWizardPicturesTest, EachAreaPictureStandsTopLeftAndThePageHeadersAtItsRightEdge)
{
    RDFieldDefinition* city = field(u"city", RDFieldDefinition::StringType);
    auto made = info(12);
    made->fields = {city};
    groupOn(*made, city);
    made->reportHeaderContent.picture = pictureOf(40, 20);
    made->groupContents.resize(1);
    made->groupContents[0].picture = pictureOf(16, 8);
    made->pageHeaderPicture = pictureOf(30, 10);
    // The three pictures are copied before the build, so the checks do not depend on what the
    // build leaves in the record.
    const OlePresentation::Picture title = *made->reportHeaderContent.picture;
    const OlePresentation::Picture group = *made->groupContents[0].picture;
    const OlePresentation::Picture logo = *made->pageHeaderPicture;
    ASSERT_EQ(build(*made), Status::Ok) << GetCurrentError()->getDetail().ToUtf8();

    const std::vector<RDOleObject*> inTitle = picturesIn(reportHeader());
    ASSERT_EQ(inTitle.size(), 1u);
    expectPlaced(inTitle[0], title, 0);
    ASSERT_EQ(groupHeaderArea()->getSectionCount(), 1) << "only kind 13 adds a section";
    const std::vector<RDOleObject*> inGroup = picturesIn(groupHeaderArea()->getSection(0));
    ASSERT_EQ(inGroup.size(), 1u);
    expectPlaced(inGroup[0], group, 0);
    const std::vector<RDOleObject*> inPage = picturesIn(pageHeader());
    ASSERT_EQ(inPage.size(), 1u);
    // The right edges meet, so the left edge is the section's width less the picture's width.
    expectPlaced(inPage[0], logo, pageHeader()->getWidth() - sizeOf(logo).cx);
    EXPECT_EQ(made->canUse(ReportWizardInfo::FieldsChange, 0) & 1, 1) << "a picture is enough for kind 12";

    // Read back as kind 12 the largest picture of each area comes back;
    // built again, each area has its picture once.
    auto again = info(12);
    ASSERT_EQ(again->readFromReport(document), 1);
    ASSERT_TRUE(again->reportHeaderContent.hasPicture());
    EXPECT_EQ(again->reportHeaderContent.picture->bytes, title.bytes);
    ASSERT_EQ(again->groupContents.size(), 1u);
    ASSERT_TRUE(again->groupContents[0].hasPicture());
    EXPECT_EQ(again->groupContents[0].picture->bytes, group.bytes);
    // The picture went in as pageHeaderPicture but comes back in the area content, since this kind
    // reads each area alike. This changes where the next build puts it.
    ASSERT_TRUE(again->pageHeaderContent.hasPicture()) << "the page header's picture is its area's for kind 12";
    EXPECT_EQ(again->pageHeaderContent.picture->bytes, logo.bytes);
    EXPECT_FALSE(again->detailContent.hasPicture());
    ASSERT_EQ(build(*again), Status::Ok);
    // One picture each in the report header, the group header and the page header. Six would mean
    // that the rebuild left the earlier ones standing.
    EXPECT_EQ(picturesInReport(), 3);
    ASSERT_EQ(picturesIn(pageHeader()).size(), 1u);
    // The picture is now treated as an area's own and so stands at 0, where the first build had
    // put it at the right edge.
    expectPlaced(picturesIn(pageHeader())[0], logo, 0);
}

TEST_F(ReportWizardPicturesTest, KindThirteenLaysAnAreasPictureUnderASectionOfItsOwn)
{
    RDFieldDefinition* city = field(u"city", RDFieldDefinition::StringType);
    auto made = info(13);
    made->fields = {city};
    groupOn(*made, city);
    made->groupContents.resize(1);
    made->groupContents[0].picture = pictureOf(16, 8);
    made->pageHeaderPicture = pictureOf(30, 10);
    const OlePresentation::Picture group = *made->groupContents[0].picture;
    const OlePresentation::Picture logo = *made->pageHeaderPicture;
    ASSERT_EQ(build(*made), Status::Ok) << GetCurrentError()->getDetail().ToUtf8();
    // The group header had one section, and the build adds one for the picture in front of it.
    ASSERT_EQ(groupHeaderArea()->getSectionCount(), 2);
    RDSection* under = groupHeaderArea()->getSection(0);
    // An underlay section is printed beneath the sections that follow it, so the picture lies
    // behind the header's normal content. The flag must be on the picture's section alone, as the
    // next check shows.
    EXPECT_EQ(under->getSectionOptions().underlaySection, 1);
    EXPECT_EQ(groupHeaderArea()->getSection(1)->getSectionOptions().underlaySection, 0);
    const std::vector<RDOleObject*> placed = picturesIn(under);
    ASSERT_EQ(placed.size(), 1u);
    expectPlaced(placed[0], group, 0);
    // The picture was placed once, in the added section, and not in the header's ordinary section
    // as well.
    EXPECT_TRUE(picturesIn(groupHeaderArea()->getSection(1)).empty());

    // Read back as kind 13 the page header's picture is the info's own.
    auto again = info(13);
    ASSERT_EQ(again->readFromReport(document), 1);
    // Unlike kind 12, this kind keeps the page header's picture apart from the area contents, so
    // it returns to the member it was built from.
    ASSERT_NE(again->pageHeaderPicture, nullptr);
    EXPECT_EQ(again->pageHeaderPicture->bytes, logo.bytes);
    ASSERT_EQ(build(*again), Status::Ok);
    const std::vector<RDOleObject*> page = picturesIn(pageHeader());
    ASSERT_EQ(page.size(), 1u) << "the earlier build's picture goes";
    // Since it came back as the page header's own picture, the rebuild puts it at the right edge
    // again, where kind 12 moves it to the left.
    expectPlaced(page[0], logo, pageHeader()->getWidth() - sizeOf(logo).cx);
}

} // namespace
