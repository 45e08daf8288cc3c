/*
 * Builds the heading record of a cross-tab grouping with CreateGridHeadingRecord and reads its
 * fields back at their offsets and widths. One table of cases drives a real grouping with options
 * set on it, and a null grouping that stands for the grand total. The nested field definition
 * record is then checked for its kind, for the field it points to and for its number of holders.
 */
#include "analysis/crosstab/RDCrossTabGroupCondition.h"
#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "export/records/ExportFieldRecords.h"
#include "export/records/ExportGridHeadingRecord.h"
#include "export/records/ExportRecordContext.h"

#include "tests/fields/objects/FieldObjectTestSupport.h"

#include <gtest/gtest.h>

namespace {

class GridHeadingTest : public fieldobjecttest::FieldObjectTest {};

} // namespace

TEST_F(GridHeadingTest, AGroupingsHeadingCarriesItsFieldAndOptions)
{
    RDFieldDefinition* region = m_report.addDatabaseField(u"customers", u"region", 11);
    // The values up to suppressLabel are put into the grouping; descending and kind are what the
    // finished record must show. A sort direction of 1 has to come out as descending 1, and a
    // direction of 0 as descending 0.
    struct Case {
        const char* what;
        bool grouping;
        int32_t sortDirection;
        int32_t condition;
        bool suppressSubtotal, suppressLabel;
        uint32_t descending, kind;
    };
    const Case cases[] = {
        {"ascending", true, 0, 0, false, true, 0, 0},
        {"descending, no subtotal", true, 1, 3, true, false, 1, 0},
        {"the grand total", false, 0, 0, false, false, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExportRecordContext context;
        RDCrossTabGroupCondition grouping;
        grouping.getOptions().setConditionField(region);
        grouping.getOptions().setSortDirection(c.sortDirection);
        grouping.getOptions().setCondition(c.condition);
        grouping.setSubtotalSuppressed(c.suppressSubtotal);
        grouping.setLabelSuppressed(c.suppressLabel);
        std::unique_ptr<ExportRecord> record;
        // The grand total passes null although the grouping still has its condition field set, so
        // the null definition expected further down shows that the field comes from the argument
        // alone.
        ASSERT_EQ(CreateGridHeadingRecord(record, c.grouping ? &grouping : nullptr, context), Status::Ok);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->size(), static_cast<uint32_t>(XR_GRID_HEADING_SIZE));
        EXPECT_EQ(record->get(XR_GridHeading_condition, 2), static_cast<uint32_t>(c.condition));
        EXPECT_EQ(record->get(XR_GridHeading_descending, 2), c.descending);
        EXPECT_EQ(record->get(XR_GridHeading_gridValue, 4), 0xFFFFFFFFu) << "-1 until the grid builder sets it";
        EXPECT_EQ(record->get(XR_GridHeading_suppressSubtotal, 4), c.suppressSubtotal ? 1u : 0u);
        EXPECT_EQ(record->get(XR_GridHeading_suppressLabel, 4), c.suppressLabel ? 1u : 0u);
        // The cast is unchecked. It is needed to reach the definition pointer and the use count,
        // which are not among the record's published bytes.
        const auto* definition = static_cast<const ExportFieldDefinitionRecord*>(
            record->getRecord(XR_GridHeading_definition));
        ASSERT_NE(definition, nullptr);
        EXPECT_EQ(definition->get(XR_FieldDefinition_kind, 2), c.kind);
        EXPECT_EQ(definition->definition, c.grouping ? region : nullptr);
        // The record and the list hold it.
        EXPECT_EQ(definition->useCount(), 2u);
    }
}
