// The looks of a cross-tab's labels and cells through a description change:
// a label's border, font and text come back on the rebuilt objects on undo,
// and the looks the new grid had when it was left come back on redo; a
// grid whose columns are only the grand total writes its total label and no
// value field for it.
#include "analysis/crosstab/RDCrossTabColumn.h"
#include "analysis/crosstab/RDCrossTabRow.h"
#include "analysis/crosstab/VGridLabelLook.h"
#include "analysis/grid/RDGridCell.h"
#include "commands/analysis/CrossTabLooks.h"
#include "commands/analysis/RDChangeCrossTabMultipleCommand.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDSummaryFieldDefinitionBase.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/fonts/TypeFace.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/text/RDTextObject.h"
#include "tests/commands/objects/ObjectCommandsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace objectcommandstest;

namespace {

class CrossTabLooksTest : public ObjectCommandsTest {
protected:
    void SetUp() override
    {
        ObjectCommandsTest::SetUp();
        grid = crossTab(reportHeader(), RECT{0, 0, 4000, 1500});
    }
    RDTextObject* columnTotalLabel() const
    {
        return dynamic_cast<RDTextObject*>(grid->getCrossTabDefinition()->column(1)->getTotalLabel());
    }
    static const RDAdornmentType& borderOf(const RDReportObject& object)
    {
        return *dynamic_cast<const RDAdornmentType*>(object.getAdornmentType());
    }
    static void setLines(RDReportObject& object, int32_t left, int32_t top)
    {
        RDAdornmentType border(borderOf(object), false);
        border.setLeftLineStyle(left);
        border.setTopLineStyle(top);
        ASSERT_EQ(object.setAdornmentType(border), Status::Ok);
    }
    static CString textOf(const RDTextObject& object)
    {
        CString text;
        object.getText(text, true);
        return text;
    }
    // The same groupings with the first summary counting.
    uint32_t changeSummary()
    {
        CrossTabDescription description;
        EXPECT_EQ(grid->fillDescription(description), Status::Ok);
        description.summarizedFields[0].operation = RDSummaryFieldDefinitionBase::CountOperation;
        return document->executeCommand(new RDChangeCrossTabMultipleCommand(document, grid, description));
    }
    RDFieldManager* fields() { return dynamic_cast<RDFieldManager*>(report.definition().getFieldManager()); }

    RDCrossTabObject* grid = nullptr;
};

TEST_F(CrossTabLooksTest, UndoGivesTheRebuiltTotalLabelItsBorderFontAndTextAndRedoTheLookTheNewGridHad)
{
    RDTextObject* label = columnTotalLabel();
    ASSERT_NE(label, nullptr);
    setLines(*label, 2, 0);
    ASSERT_EQ(label->replaceText(u"Every region"), Status::Ok);
    LogicalFont* serif = report.definition().getFontManager()->getFont(u"Liberation Serif", 0x20, 2, 280, 0, 0, 0, 700);
    ASSERT_NE(serif, nullptr);
    ASSERT_TRUE(label->setFont(serif));

    ASSERT_EQ(changeSummary(), Status::Ok);
    // The new grid's label is given a look of its own before the change is
    // undone; redo finds it again.
    RDTextObject* changed = columnTotalLabel();
    ASSERT_NE(changed, nullptr);
    setLines(*changed, 0, 3);
    ASSERT_EQ(changed->replaceText(u"All regions"), Status::Ok);

    ASSERT_EQ(document->undoCommand(), Status::Ok);
    RDTextObject* restored = columnTotalLabel();
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(borderOf(*restored).getLeftLineStyle(), 2);
    EXPECT_EQ(borderOf(*restored).getTopLineStyle(), 0);
    EXPECT_EQ(textOf(*restored), CString(u"Every region"));
    ASSERT_NE(restored->getFont(), nullptr);
    EXPECT_EQ(restored->getFont()->getFace()->getName(), CString(u"Liberation Serif"));
    EXPECT_EQ(restored->getFont()->getWeight(), 700);

    ASSERT_EQ(document->redoCommand(), Status::Ok);
    RDTextObject* again = columnTotalLabel();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(borderOf(*again).getLeftLineStyle(), 0);
    EXPECT_EQ(borderOf(*again).getTopLineStyle(), 3);
    EXPECT_EQ(textOf(*again), CString(u"All regions"));
}

TEST_F(CrossTabLooksTest, AGrandTotalColumnWritesItsTotalLabelAndNoValueFieldThenTheRowsAndCells)
{
    RDCrossTabObject* totals = RDCrossTabObject::createCrossTab(reportFooter());
    ASSERT_NE(totals, nullptr);
    reportFooter()->addObject(totals);
    RDCrossTabDefinition& definition = *totals->getCrossTabDefinition();
    ASSERT_EQ(definition.addRowGrouping(report.report.addDatabaseField(u"customers", u"city",
                  RDFieldDefinition::StringType)),
        Status::Ok);
    ASSERT_EQ(definition.addSummary(report.report.addDatabaseField(u"order_lines", u"price",
                  RDFieldDefinition::NumberType), 0, nullptr, 0, 0, 0),
        Status::Ok);
    ASSERT_EQ(totals->getColumnCount(), 1);
    ASSERT_EQ(totals->getRowCount(), 2);
    auto* columnLabel = dynamic_cast<RDTextObject*>(definition.column(0)->getTotalLabel());
    ASSERT_NE(columnLabel, nullptr);
    ASSERT_EQ(columnLabel->replaceText(u"Sum"), Status::Ok);

    reporttest::LegacyBytes bytes([&](CSArchive& archive) { return CrossTabLooks::write(*totals, archive); });
    // The records in the stream's order, read one by one onto stand-ins of
    // their kinds: the first is the column's total label.
    RDTextObject* textStandIn = columnTotalLabel();
    RDGridCell* cell = grid->getCell(1, 1);
    auto* fieldStandIn = dynamic_cast<RDFieldObject*>(cell->getSummaryObject(0));
    ASSERT_NE(fieldStandIn, nullptr);
    int32_t textRecords = 0;
    int32_t fieldRecords = 0;
    EXPECT_EQ(bytes.read([&](CSArchive& archive) {
        if (uint32_t status = VGridLabelLook::readTextObjectLook(archive, fields(), *textStandIn))
            return status;
        EXPECT_EQ(textOf(*textStandIn), CString(u"Sum"));
        ++textRecords;
        // The rows: the grand total's label; the city's value field and label.
        for (bool text : {true, false, true}) {
            uint32_t status = text ? VGridLabelLook::readTextObjectLook(archive, fields(), *textStandIn)
                                   : VGridLabelLook::readFieldObjectLook(archive, fields(), *fieldStandIn);
            if (status)
                return status;
            ++(text ? textRecords : fieldRecords);
        }
        // One summary in each of the two cells.
        for (int32_t c = 0; c < 2; ++c) {
            if (uint32_t status = VGridLabelLook::readFieldObjectLook(archive, fields(), *fieldStandIn))
                return status;
            ++fieldRecords;
        }
        uint16_t beyond = 0;
        EXPECT_NE(archive.readWordSafe(beyond), Status::Ok);
        return Status::Ok;
    }), Status::Ok);
    EXPECT_EQ(textRecords, 3);
    EXPECT_EQ(fieldRecords, 3);

    // And the stream reads back onto the grid it was written from.
    ASSERT_EQ(columnLabel->replaceText(u"Changed"), Status::Ok);
    EXPECT_EQ(bytes.read([&](CSArchive& archive) { return CrossTabLooks::read(*totals, archive, fields()); }),
        Status::Ok);
    EXPECT_EQ(textOf(*dynamic_cast<RDTextObject*>(definition.column(0)->getTotalLabel())), CString(u"Sum"));
}

} // namespace
