#include "analysis/grid/RDGridGroup.h"
#include "report/fields/RDFieldReferenceVisitor.h"
#include "tests/analysis/grid/GridTestSupport.h"

using namespace gridtest;

namespace {

// One row with a field condition, its heading and total label as the grid
// made them, in a definition with one column (so one cell).
class GroupObjectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(grid.addColumn(new RDGridColumn), Status::Ok);
        row = new RDGridRow;
        row->setCondition(condition = new FieldCondition(&field));
        ASSERT_EQ(grid.addRow(row), Status::Ok);
        ASSERT_NE(row->getHeading(), nullptr);
        ASSERT_NE(row->getTotalLabel(), nullptr);
    }

    RDFieldDefinition field;
    StackedDefinition grid;
    RDGridRow* row = nullptr;
    FieldCondition* condition = nullptr;
};

struct RoleCase {
    const char* name;
    int32_t object; // 0 heading, 1 total label, 2 a stranger, 3 none
    bool owned;
    uint16_t roleWord;
};

class GroupRoleTest : public GroupObjectsTest, public ::testing::WithParamInterface<RoleCase> {};

TEST_P(GroupRoleTest, TheHeadingAndTheTotalLabelTellTheirRoleAndNothingElseDoes)
{
    const RoleCase& c = GetParam();
    SizedObject stranger(10, 10);
    const RDReportObject* objects[] = {row->getHeading(), row->getTotalLabel(), &stranger, nullptr};
    const RDReportObject* object = objects[c.object];
    RDGridObjectRole role;
    role.words[RDGridObjectRole::RowWord] = 4;
    EXPECT_EQ(row->ownsObject(object), c.owned);
    EXPECT_EQ(row->getObjectRole(object, role), c.owned);
    EXPECT_EQ(role.words[RDGridObjectRole::RoleWord], c.roleWord);
    EXPECT_EQ(role.words[RDGridObjectRole::RowWord], 4) << "only the role word is the group's";
    if (c.owned) {
        EXPECT_EQ(row->getObjectForRole(role), object) << "the role finds the object back";
    }
}

INSTANTIATE_TEST_SUITE_P(Objects, GroupRoleTest,
    ::testing::Values(RoleCase{"heading", 0, true, RDGridObjectRole::HeadingRole},
        RoleCase{"totalLabel", 1, true, RDGridObjectRole::TotalLabelRole},
        RoleCase{"stranger", 2, false, RDGridObjectRole::Unset}, RoleCase{"none", 3, false, RDGridObjectRole::Unset}),
    [](const auto& info) { return info.param.name; });

TEST_F(GroupObjectsTest, RolesBeyondTheHeadingAreNoneOfTheBaseGroups)
{
    for (uint16_t word : {uint16_t{2}, uint16_t{7}, RDGridObjectRole::Unset}) {
        RDGridObjectRole role;
        role.words[RDGridObjectRole::RoleWord] = word;
        EXPECT_EQ(row->getObjectForRole(role), nullptr) << word;
    }
    row->setTotalLabel(nullptr);
    RDGridObjectRole label;
    label.words[RDGridObjectRole::RoleWord] = RDGridObjectRole::TotalLabelRole;
    EXPECT_EQ(row->getObjectForRole(label), nullptr) << "a missing label is no object";
}

TEST_F(GroupObjectsTest, RenamingRenamesTheFormulaReferencesThenTellsTheGridObject)
{
    row->setAlias(u"Region");
    row->setName(u"Area");
    EXPECT_EQ(row->getAlias(), CString(u"Area"));
    ASSERT_EQ(grid.owner.renames.size(), 1u);
    EXPECT_EQ(grid.owner.renames[0].first, CString(u"Region"));
    EXPECT_EQ(grid.owner.renames[0].second, CString(u"Area"));
    ASSERT_EQ(grid.owner.aliasChanges.size(), 1u);
    EXPECT_EQ(grid.owner.aliasChanges[0].first, CString(u"Region"));
    EXPECT_EQ(grid.owner.aliasChanges[0].second, CString(u"Area"));

    grid.owner.withReport = false;
    row->setName(u"Ignored");
    EXPECT_EQ(row->getAlias(), CString(u"Area")) << "without a report nothing happens";
    EXPECT_EQ(grid.owner.renames.size(), 1u);
    EXPECT_EQ(grid.owner.aliasChanges.size(), 1u);

    RDGridRow orphan;
    orphan.setAlias(u"Kept");
    orphan.setName(u"Lost");
    EXPECT_EQ(orphan.getAlias(), CString(u"Kept")) << "nor without a grid";
}

TEST_F(GroupObjectsTest, FormatRefreshesAndTextLayoutGoToTheObjectsTheGroupHas)
{
    RDReportObject* heading = row->getHeading();
    RDReportObject* label = row->getTotalLabel();
    for (int32_t answer : {0, 1}) {
        grid.owner.fieldFormatAnswer = answer;
        EXPECT_EQ(row->refreshHeadingFormat(), answer);
    }
    EXPECT_EQ(grid.owner.formatRefreshes, (std::vector<RDReportObject*>{heading, heading}));
    row->refreshObjectFormats();
    EXPECT_EQ(grid.owner.defaultRefreshes, (std::vector<RDReportObject*>{heading, label}));
    row->updateTotalLabelText();
    EXPECT_EQ(grid.owner.relayouts, (std::vector<RDReportObject*>{label}));

    // Without the objects there is nothing to refresh.
    row->setHeading(nullptr);
    row->setTotalLabel(nullptr);
    grid.owner.fieldFormatAnswer = 1;
    EXPECT_EQ(row->refreshHeadingFormat(), 0);
    row->refreshObjectFormats();
    row->updateTotalLabelText();
    EXPECT_EQ(grid.owner.formatRefreshes.size(), 2u);
    EXPECT_EQ(grid.owner.defaultRefreshes.size(), 2u);
    EXPECT_EQ(grid.owner.relayouts.size(), 1u);
}

TEST_F(GroupObjectsTest, TheGroupsObjectsAndACellsSummariesMoveToASection)
{
    auto* section = reinterpret_cast<RDSection*>(&field);
    EXPECT_EQ(row->setSection(section), Status::Ok);
    EXPECT_EQ(static_cast<SizedObject*>(row->getHeading())->movedTo, section);
    EXPECT_EQ(static_cast<SizedObject*>(row->getTotalLabel())->movedTo, section);

    auto& cell = static_cast<StackedCell&>(*grid.getCell(0, 0));
    for (int32_t i = 0; i < 2; ++i)
        ASSERT_EQ(cell.addSummary(&field, nullptr), Status::Ok);
    // A null summary is skipped.
    cell.summaries.push_back(nullptr);
    cell.fields.push_back(&field);
    EXPECT_EQ(cell.setSummariesSection(section), Status::Ok);
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_EQ(static_cast<SizedObject*>(cell.summaries[static_cast<size_t>(i)])->movedTo, section) << i;
    cell.summaries.pop_back();
    cell.fields.pop_back();
}

class CountingVisitor : public RDFieldReferenceVisitor {
public:
    void visitField(RDFieldDefinitionInterface*) override {}
};

TEST_F(GroupObjectsTest, FieldVisitsAndCellValuesPassThroughTheCondition)
{
    CountingVisitor visitor;
    row->visitGroupFields(visitor, 3);
    ASSERT_EQ(condition->visitors.size(), 1u);
    EXPECT_EQ(condition->visitors[0].first, &visitor);
    EXPECT_EQ(condition->visitors[0].second, 3);
    RDGridRow bare;
    bare.visitGroupFields(visitor, 1);
    EXPECT_EQ(condition->visitors.size(), 1u) << "a group without condition visits nothing";

    auto* value = reinterpret_cast<DSDataValue*>(&visitor);
    EXPECT_EQ(row->mapCellValue(value, nullptr, nullptr, nullptr), value);
    EXPECT_EQ(row->mapCellValue(nullptr, value, value, value), nullptr);
}

TEST_F(GroupObjectsTest, ARowsLabelAreaIsTheRowHeadingWidthByTheRowsHeight)
{
    row->setHeight(777);
    row->setTotalLabelAreaWidth(2500);
    const SIZE area = row->getLabelArea();
    EXPECT_EQ(area.cx, grid.getRowHeadingWidth());
    EXPECT_EQ(area.cx, 2500) << "the one row's label area is the row heading";
    EXPECT_EQ(area.cy, 777);
    RDGridRow orphan;
    orphan.setHeight(50);
    EXPECT_EQ(orphan.getLabelArea().cx, 0);
    EXPECT_EQ(orphan.getLabelArea().cy, 50);
}

struct PreferredCase {
    const char* name;
    bool hasNatural;
    SIZE natural;
    SIZE expected;
};

class PreferredSizeTest : public GroupObjectsTest, public ::testing::WithParamInterface<PreferredCase> {};

TEST_P(PreferredSizeTest, TheHeadingTakesItsPreferredSizeAndTheLabelTheFontsHeight)
{
    const PreferredCase& c = GetParam();
    auto* heading = static_cast<SizedObject*>(row->getHeading());
    heading->hasNatural = c.hasNatural;
    heading->natural = c.natural;
    row->getTotalLabel()->setWidth(5);
    row->getTotalLabel()->setHeight(5);
    row->fitObjectsToPreferredSize();
    EXPECT_EQ(heading->getWidth(), c.expected.cx);
    EXPECT_EQ(heading->getHeight(), c.expected.cy);
    EXPECT_EQ(row->getTotalLabel()->getWidth(), 1440);
    EXPECT_EQ(row->getTotalLabel()->getHeight(), FixedMetricsOwner::fontHeight(3));
}

INSTANTIATE_TEST_SUITE_P(Headings, PreferredSizeTest,
    ::testing::Values(PreferredCase{"natural", true, SIZE{640, 300}, SIZE{640, 300}},
        PreferredCase{"noNaturalSizeKeepsItsOwn", false, SIZE{640, 300},
            SIZE{FixedMetricsOwner::HeadingWidth, FixedMetricsOwner::HeadingHeight}}),
    [](const auto& info) { return info.param.name; });

} // namespace
