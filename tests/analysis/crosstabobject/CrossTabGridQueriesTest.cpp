// What a cross-tab answers as a grid object in its report: the group it
// lies in, the fields its groupings select by, the value types of its
// groups by alias, its specified-order groupings and its field formats.
#include "report/fields/RDFieldReferenceVisitor.h"
#include "report/sections/RDAreaPair.h"
#include "tests/analysis/crosstabobject/CrossTabTestSupport.h"

#include <vector>

namespace {

using crosstabtest::CrossTabReport;

// Keeps the fields in the order visited, repeats included, so comparing the whole list catches a
// visit too many, too few or out of place.
class OrderedFieldVisitor : public RDFieldReferenceVisitor {
public:
    void visitField(RDFieldDefinitionInterface* field) override { fields.push_back(field); }
    std::vector<const RDFieldDefinitionInterface*> fields;
};

class CrossTabGridQueriesTest : public CrossTabReport {};

TEST_F(CrossTabGridQueriesTest, AGridInAGroupsAreaAnswersTheGroupsNumberElseNone)
{
    // Pairs are inserted with numbers from 0, but the grid answers from 1: group 0 gives 1 and
    // group 1 gives 2, which leaves 0 free to mean no group.
    for (uint16_t group = 0; group < 2; ++group)
        ASSERT_TRUE(report.definition->insertGroupAreaPair(new RDGroupAreaPair(group, report.definition)));
    struct Case {
        const char* name;
        uint32_t kind;
        int32_t group;
        bool header;
        int32_t expected;
    };
    const Case cases[] = {
        {"the page header", RDAreaPairCode::PageKind, 0, true, 0},
        {"the report header", RDAreaPairCode::ReportKind, 0, true, 0},
        {"the details", RDAreaPairCode::DetailKind, 0, true, 0},
        {"the first group's header", RDAreaPairCode::GroupKind, 0, true, 1},
        {"the second group's footer", RDAreaPairCode::GroupKind, 1, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The group number matters to the group cases; the other kinds pass 0.
        RDSection* in = report.definition->getSection(c.kind, c.group, 0, c.header);
        ASSERT_NE(in, nullptr);
        RDCrossTabObject* object = make(in);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->getContainingGroupNumber(), c.expected);
    }
    EXPECT_EQ(RDCrossTabObject().getContainingGroupNumber(), 0) << "outside any section";
}

// Each flag decides whether that grouping gets sort options, and with that which of the two visits
// must hand on its order field.
struct SelectionCase {
    const char* name;
    bool rowSelects;
    bool columnSelects;
};

TEST_F(CrossTabGridQueriesTest, TheGroupingsHandOnTheirOrderFieldsRowsFirstForTheSelectionAsked)
{
    const SelectionCase cases[] = {
        {"neither selects", false, false},
        {"the row selects", true, false},
        {"the column selects", false, true},
        {"both select", true, true},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round works on a new object, as groupings and sort options set for one case must
        // not carry over into the next.
        RDCrossTabObject* object = make();
        RDCrossTabDefinition& definition = *object->getCrossTabDefinition();
        ASSERT_EQ(definition.addRowGrouping(country), Status::Ok);
        ASSERT_EQ(definition.addColumnGrouping(orderDate), Status::Ok);
        RDGroupOptions* row = definition.getRowGroupCondition(0);
        RDGroupOptions* column = definition.getColumnGroupCondition(0);
        // The row and the column get different fields, so a place in the visited list tells which
        // grouping handed it on.
        row->setOrderFormulaField(quantity);
        column->setOrderFormulaField(region);
        if (c.rowSelects)
            row->setGroupSortOptions(5, 0, 1);
        if (c.columnSelects)
            column->setGroupSortOptions(3, 0, 1);
        // The grand totals' options have order formulas of their own and
        // select nothing.
        const RDFieldDefinitionInterface* rowTotal =
            definition.row(0)->getCrossTabCondition()->getOptions().getOrderFormulaField();
        const RDFieldDefinitionInterface* columnTotal =
            definition.column(0)->getCrossTabCondition()->getOptions().getOrderFormulaField();
        ASSERT_NE(rowTotal, nullptr);
        ASSERT_NE(columnTotal, nullptr);
        // Each grouping's field belongs to exactly one of the two visits. When only the row
        // selects, visit 0 expects the row total's field, the column total's field and region, and
        // visit 1 expects quantity alone.
        for (int32_t selected : {0, 1}) {
            OrderedFieldVisitor visitor;
            object->visitGroupFields(visitor, selected);
            std::vector<const RDFieldDefinitionInterface*> expected;
            if (selected == 0)
                expected.push_back(rowTotal);
            // True when the grouping selects and selecting ones are asked for, or when it does not
            // and the others are asked for.
            if (c.rowSelects == (selected != 0))
                expected.push_back(quantity);
            if (selected == 0)
                expected.push_back(columnTotal);
            if (c.columnSelects == (selected != 0))
                expected.push_back(region);
            EXPECT_EQ(visitor.fields, expected) << "selected " << selected;
        }
        made.clear();
    }
}

TEST_F(CrossTabGridQueriesTest, AGroupsValueTypeIsFoundByItsAliasIgnoringCase)
{
    RDCrossTabObject* object = make();
    RDCrossTabDefinition& definition = *object->getCrossTabDefinition();
    ASSERT_EQ(definition.addRowGrouping(country), Status::Ok);
    ASSERT_EQ(definition.addColumnGrouping(orderDate), Status::Ok);
    definition.getRowGroupingAt(0)->setName(u"Land");
    definition.getColumnGroupingAt(0)->setName(u"Ordered");
    EXPECT_FALSE(object->hasSpecifiedOrderGrouping());
    struct Case {
        const char16_t* alias;
        bool found;
        int32_t valueType;
    };
    // The first two aliases are the names set above in another case. No grouping was named Region,
    // so that lookup must fail.
    const Case cases[] = {
        {u"land", true, RDFieldDefinition::StringType},
        {u"ORDERED", true, 9},
        {u"Region", false, -1},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that a failed lookup leaves the caller's value untouched.
        int32_t valueType = -1;
        EXPECT_EQ(object->getGroupValueTypeByAlias(c.alias, valueType), c.found) << CString(c.alias).ToUtf8();
        EXPECT_EQ(valueType, c.valueType) << CString(c.alias).ToUtf8();
    }
    // A grouping in specified order compares its groups' names.
    definition.getColumnGroupCondition(0)->setSortDirection(RDGroupOptions::SpecifiedOrder);
    EXPECT_TRUE(object->hasSpecifiedOrderGrouping());
    int32_t valueType = -1;
    EXPECT_TRUE(object->getGroupValueTypeByAlias(u"Ordered", valueType));
    // The same alias gave 9 above; only the sort direction has changed since.
    EXPECT_EQ(valueType, RDFieldDefinition::StringType);
}

TEST_F(CrossTabGridQueriesTest, FieldFormatsRefreshOnAWholeGridAndAGridWithoutDefinitionIsNotSupported)
{
    RDCrossTabObject* object = make();
    RDCrossTabDefinition& definition = *object->getCrossTabDefinition();
    ASSERT_EQ(definition.addRowGrouping(country), Status::Ok);
    ASSERT_EQ(definition.addSummary(amount, 0, nullptr, 0, 0, 0), Status::Ok);
    // The result is a plain number, 0 when all went well, which is why the status below is cast
    // before it is compared.
    EXPECT_EQ(object->refreshFieldFormat(), 0);
    EXPECT_EQ(object->resolveAfterLoad(), Status::Ok) << "nothing stops a report's load";
    // Built directly and not through make(), this object has no definition whose formats could be
    // refreshed.
    RDCrossTabObject empty;
    EXPECT_EQ(empty.refreshFieldFormat(), static_cast<int32_t>(Status::NotSupported));
}

TEST_F(CrossTabGridQueriesTest, AMovedCrossTabPlacesItsRowsAndColumnsAtItsNewPosition)
{
    RDCrossTabObject* object = make();
    RDCrossTabDefinition& definition = *object->getCrossTabDefinition();
    ASSERT_EQ(definition.addRowGrouping(country), Status::Ok);
    ASSERT_EQ(definition.addColumnGrouping(orderDate), Status::Ok);
    ASSERT_EQ(definition.addSummary(amount, 0, nullptr, 0, 0, 0), Status::Ok);
    object->layout();
    // The offsets below are read from placed groups, so layout and positioning both come first.
    object->positionGroups();
    const POINT from = object->getTopLeft();
    // Distances from the object's corner are measured before the first move and must hold after
    // each one. A row 60 twips right of the corner stands at 660 after the move to x 600, and at
    // 60 after the move to 0.
    const int32_t rowOffset = definition.row(0)->getX() - from.x;
    const int32_t columnOffset = definition.column(0)->getY() - from.y;
    struct Case {
        int32_t x;
        int32_t y;
    };
    // The moves go right, back to 0 and right again, so positions must follow in both directions,
    // and an error that added up from move to move would show.
    for (const Case& c : {Case{600, 900}, Case{0, 0}, Case{1440, 120}}) {
        // Neither layout() nor positionGroups() is called again after a move, so the checks see
        // the positions without the test's help.
        ASSERT_EQ(report.definition->moveReportObject(object, section, c.x, c.y, RDReportDefinition::AppendObjectIndex, 0),
            Status::Ok);
        EXPECT_EQ(object->getLayoutOrigin().x, c.x);
        EXPECT_EQ(object->getLayoutOrigin().y, c.y);
        EXPECT_EQ(definition.row(0)->getX(), c.x + rowOffset) << c.x;
        EXPECT_EQ(definition.column(0)->getY(), c.y + columnOffset) << c.y;
    }
}

} // namespace
