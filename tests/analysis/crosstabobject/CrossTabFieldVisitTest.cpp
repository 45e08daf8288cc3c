// The fields a cross-tab refers to: its groupings' conditions and the
// other fields their options hold, and the summaries its cells show.
#include "report/fields/RDFieldReferenceVisitor.h"
#include "tests/analysis/crosstabobject/CrossTabTestSupport.h"

#include <algorithm>
#include <vector>

namespace {

using crosstabtest::CrossTabReport;

class RecordingFieldVisitor : public RDFieldReferenceVisitor {
public:
    void visitField(RDFieldDefinitionInterface* field) override { fields.push_back(field); }
    bool saw(const RDFieldDefinitionInterface* field) const
    {
        return std::find(fields.begin(), fields.end(), field) != fields.end();
    }
    std::vector<RDFieldDefinitionInterface*> fields;
};

class CrossTabFieldVisitTest : public CrossTabReport {};

struct VisitCase {
    const char* name;
    bool regionRow;          // a second row grouping on the region
    bool quantityColumn;     // a second column grouping on the quantity
    bool countQuantity;      // a second summary counting the quantity
    bool orderOnQuantity;    // the first row grouping ordered by the quantity
};

TEST_F(CrossTabFieldVisitTest, EveryGroupingsFieldsAndEverySummaryAreVisited)
{
    const VisitCase cases[] = {
        {"one row, one column, one summary", false, false, false, false},
        {"two rows", true, false, false, false},
        {"two columns and two summaries", false, true, true, false},
        {"an order formula on a grouping", true, false, false, true},
    };
    for (const VisitCase& c : cases) {
        SCOPED_TRACE(c.name);
        RDCrossTabObject* object = make();
        ASSERT_NE(object, nullptr);
        RDCrossTabDefinition& definition = *object->getCrossTabDefinition();
        ASSERT_EQ(definition.addRowGrouping(country), Status::Ok);
        if (c.regionRow) {
            ASSERT_EQ(definition.addRowGrouping(region), Status::Ok);
        }
        ASSERT_EQ(definition.addColumnGrouping(orderDate), Status::Ok);
        if (c.quantityColumn) {
            ASSERT_EQ(definition.addColumnGrouping(quantity), Status::Ok);
        }
        ASSERT_EQ(definition.addSummary(amount, 0, nullptr, 0, 0, 0), Status::Ok);
        if (c.countQuantity) {
            ASSERT_EQ(definition.addSummary(quantity, 6, nullptr, 0, 0, 0), Status::Ok);
        }
        if (c.orderOnQuantity)
            definition.getGroupingOptions(0)->setOrderFormulaField(quantity);

        RecordingFieldVisitor visitor;
        object->visitFieldReferences(visitor);

        EXPECT_TRUE(visitor.saw(country));
        EXPECT_TRUE(visitor.saw(orderDate));
        EXPECT_EQ(visitor.saw(region), c.regionRow);
        // The quantity is held by a column grouping, by an order formula or
        // not at all: the summary counting it refers to its summary field.
        EXPECT_EQ(visitor.saw(quantity), c.quantityColumn || c.orderOnQuantity);
        EXPECT_FALSE(visitor.saw(amount)) << "a summarized field is reached through its summary";
        for (int32_t s = 0; s < definition.getSummaryCount(); ++s)
            EXPECT_TRUE(visitor.saw(definition.getSummaryField(s))) << "summary " << s;
        EXPECT_EQ(definition.getSummaryCount(), c.countQuantity ? 2 : 1);
        for (const RDFieldDefinitionInterface* field : visitor.fields)
            EXPECT_NE(field, nullptr);
        made.clear();
    }
}

TEST_F(CrossTabFieldVisitTest, TheGrandTotalsAloneReferToNoFieldOfTheReport)
{
    RDCrossTabObject* object = make();
    ASSERT_NE(object, nullptr);
    RecordingFieldVisitor visitor;
    object->visitFieldReferences(visitor);
    for (const RDFieldDefinitionInterface* field : {country, region, orderDate, quantity, amount})
        EXPECT_FALSE(visitor.saw(field));
    // The grand totals' headings show the group-name fields of their own
    // options, and nothing else is visited.
    const RDCrossTabDefinition& definition = *object->getCrossTabDefinition();
    RDFieldDefinitionInterface* rowName = definition.row(0)->getCrossTabCondition()->getOptions().getGroupNameField();
    RDFieldDefinitionInterface* columnName =
        definition.column(0)->getCrossTabCondition()->getOptions().getGroupNameField();
    ASSERT_NE(rowName, nullptr);
    ASSERT_NE(columnName, nullptr);
    EXPECT_EQ(visitor.fields, (std::vector<RDFieldDefinitionInterface*>{rowName, columnName}));
}

} // namespace
