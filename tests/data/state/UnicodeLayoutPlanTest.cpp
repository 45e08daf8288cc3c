// The plan that moves the values of 8-bit saved records to their UTF-16
// places: each string moves what follows it by half its width (256 for a
// wide one), only the kept parts change, and a state not brought up to
// date makes no plan.
#include "data/changes/DSLayoutChangeSet.h"
#include "data/items/DSDataFieldOffsetItem.h"
#include "data/items/DSFormulaFieldOffsetItem.h"
#include "tests/data/state/ReportStateTestSupport.h"

using namespace statetest;

namespace {

// Builds a state's items by hand, so each test chooses the offsets and widths the plan has to
// move. Items take their field numbers from m_items, and plan() must come after the items and
// record lengths are set, since it changes both.
class UnicodeLayoutPlanTest : public ReportStateTest {
protected:
    // A database field of `type` and `width` at `offset` of the database
    // records.
    DSDataFieldOffsetItem* databaseItem(const CString& name, int32_t type, uint32_t width, uint32_t offset)
    {
        RDDatabaseFieldDefinition* field = m_report.addDatabaseField(u"Orders", name, type);
        field->setValueLength(width);
        // The number is taken and advanced here, so two items added in a row to a fresh fixture
        // get 0 and 1.
        auto* item = new DSDataFieldOffsetItem(field, offset, static_cast<uint16_t>(m_items++));
        EXPECT_TRUE(m_state->getDatabaseFields().add(item));
        return item;
    }

    DSFormulaFieldOffsetItem* formulaItem(DSFormulaFieldOffsets& list, int32_t time, int32_t type, uint32_t width,
        uint32_t offset, int32_t number = -1)
    {
        // A number of 0 or more restarts the counter there, and later items go on from it; the
        // default of -1 takes the next free number.
        if (number >= 0)
            m_items = number;
        // The name uses the counter before it advances, so the name and the item's number agree:
        // number 4 gives the field "f4".
        RDFormulaFieldDefinition* field = formula(CString(u"f") + CString::FromUtf8(std::to_string(m_items).c_str()),
            time, type, width);
        auto* item = new DSFormulaFieldOffsetItem(field, offset, static_cast<uint16_t>(m_items++), time);
        EXPECT_TRUE(list.add(item));
        return item;
    }

    DSLayoutChangeSet* plan(uint32_t keepMask)
    {
        // Without this mark the state answers Ok but hands back no plan.
        m_state->setUpToDate(true);
        DSLayoutChangeSet* made = nullptr;
        EXPECT_EQ(m_state->getConversionPlan(made, true, keepMask), Status::Ok);
        return made;
    }

    // Not reset when a test replaces m_state, so numbers keep rising across the cases of a loop.
    int32_t m_items = 0;
};

constexpr int32_t kPlanString = RDFieldDefinition::StringType;
constexpr int32_t kPlanNumber = RDFieldDefinition::NumberType;

TEST_F(UnicodeLayoutPlanTest, AStringMovesTheValuesAfterItByHalfItsWidth)
{
    struct Case {
        uint32_t stringWidth;
        uint32_t expectedMove;
    };
    // Half of 100 is 50 and half of 512 is 256, but 1024 also moves only 256, not 512: the number
    // after it goes from 1024 to 1280.
    for (const Case& c : {Case{100, 50}, Case{512, 256}, Case{1024, 256}, Case{2, 1}}) {
        SCOPED_TRACE(c.stringWidth);
        // Each case needs a fresh state, because a state that already has a plan hands back the
        // same one.
        m_state = std::make_unique<DSReportState>(m_report.definition);
        m_state->lengths().databaseRecord = c.stringWidth + 8 + 4;
        DSDataFieldOffsetItem* text = databaseItem(u"Name", kPlanString, c.stringWidth, 0);
        DSDataFieldOffsetItem* number = databaseItem(u"Total", kPlanNumber, 8, c.stringWidth);
        ASSERT_NE(plan(DSReportState::KeepDatabaseRecords), nullptr);
        EXPECT_EQ(text->getRecordOffset(), 0u);
        EXPECT_EQ(number->getRecordOffset(), c.stringWidth + c.expectedMove);
        // The record grows by the string's move and one more byte: for width 100, from 112 to 163.
        EXPECT_EQ(m_state->getLengths().databaseRecord, c.stringWidth + 8 + 4 + c.expectedMove + 1);
    }
}

TEST_F(UnicodeLayoutPlanTest, ValuesMoveInOffsetOrderWhateverTheirListOrder)
{
    m_state->lengths().databaseRecord = 64;
    // Added first although it lies last, so the list order differs from the offset order.
    DSDataFieldOffsetItem* late = databaseItem(u"Total", kPlanNumber, 8, 40);
    DSDataFieldOffsetItem* first = databaseItem(u"Name", kPlanString, 20, 0);
    DSDataFieldOffsetItem* middle = databaseItem(u"City", kPlanString, 20, 20);
    ASSERT_NE(plan(DSReportState::KeepDatabaseRecords), nullptr);
    EXPECT_EQ(first->getRecordOffset(), 0u);
    // City moves by the 10 that Name gains, from 20 to 30; Total moves by the gains of both
    // strings, from 40 to 60.
    EXPECT_EQ(middle->getRecordOffset(), 30u);
    EXPECT_EQ(late->getRecordOffset(), 60u);
}

TEST_F(UnicodeLayoutPlanTest, OnlyTheKeptPartsChange)
{
    // Every part gets a length, so a change to one that is not kept would show.
    m_state->lengths().databaseRecord = 40;
    m_state->lengths().constantDatabase = 30;
    m_state->setFormulaLengths(24, 16);
    DSDataFieldOffsetItem* row = databaseItem(u"Name", kPlanString, 20, 0);
    DSDataFieldOffsetItem* rowNumber = databaseItem(u"Total", kPlanNumber, 8, 20);
    DSFormulaFieldOffsetItem* constantText = formulaItem(m_state->getConstantFormulas(), 0, kPlanString, 16, 0);
    DSFormulaFieldOffsetItem* constantNumber = formulaItem(m_state->getConstantFormulas(), 0, kPlanNumber, 8, 16);

    ASSERT_NE(plan(DSReportState::KeepConstantFormulas), nullptr);
    // The text of width 16 adds 8, which also moves the number from 16 to 24. The constant
    // formulas do not get the extra byte that the database record gets.
    EXPECT_EQ(m_state->getConstantFormulaLength(), 24u + 8u);
    EXPECT_EQ(constantText->getRecordOffset(), 0u);
    EXPECT_EQ(constantNumber->getRecordOffset(), 24u);
    EXPECT_EQ(m_state->getLengths().databaseRecord, 40u);
    EXPECT_EQ(m_state->getLengths().constantDatabase, 30u);
    EXPECT_EQ(m_state->getRecurringFormulaLength(), 16u);
    EXPECT_EQ(rowNumber->getRecordOffset(), 20u);
    EXPECT_EQ(row->getRecordOffset(), 0u);
}

TEST_F(UnicodeLayoutPlanTest, ConstantDatabaseKeptWithoutTheRecordsListsNothing)
{
    m_state->lengths().constantDatabase = 30;
    databaseItem(u"Name", kPlanString, 20, 0);
    // A plan is still made, but with neither field list filled, and the constant part keeps its 30
    // bytes.
    DSLayoutChangeSet* made = plan(DSReportState::KeepConstantDatabase);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getConstantDatabaseFieldCount(), 0);
    EXPECT_EQ(made->getDatabaseFieldCount(), 0);
    EXPECT_EQ(m_state->getLengths().constantDatabase, 30u);
}

TEST_F(UnicodeLayoutPlanTest, RecurringFormulasCountTheirNullBitsAndGrowByOne)
{
    // The text takes bytes 0 to 9 and the number the 8 after it, which makes 18.
    m_state->setFormulaLengths(0, 10 + 8);
    DSFormulaFieldOffsetItem* text = formulaItem(m_state->getRecurringFormulas(), 1, kPlanString, 10, 0, 0);
    // Present bits 0 and 4.
    DSFormulaFieldOffsetItem* number = formulaItem(m_state->getRecurringFormulas(), 1, kPlanNumber, 8, 10, 4);
    DSLayoutChangeSet* made = plan(DSReportState::KeepRecurringFormulas);
    ASSERT_NE(made, nullptr);
    // The count is the highest item number plus one, not the number of items: two items numbered 0
    // and 4 need 5 bits.
    EXPECT_EQ(made->recurringFormulaNullBits, 5u);
    EXPECT_EQ(text->getRecordOffset(), 0u);
    EXPECT_EQ(number->getRecordOffset(), 15u);
    EXPECT_EQ(made->recurringFormulaLengths.oldLength, 18u);
    // The 5 here is half the text's width of 10, not the null bit count, which happens to be
    // equal; the total is 24.
    EXPECT_EQ(made->recurringFormulaLengths.newLength, 18u + 5u + 1u);
}

TEST_F(UnicodeLayoutPlanTest, AStateNotUpToDateMakesNoPlanAndAPlanIsMadeOnce)
{
    m_state->lengths().databaseRecord = 24;
    databaseItem(u"Name", kPlanString, 20, 0);
    DSLayoutChangeSet* none = nullptr;
    // The status is Ok even though no plan comes back, so a caller has to check the pointer as
    // well.
    EXPECT_EQ(m_state->getConversionPlan(none, true, DSReportState::KeepDatabaseRecords), Status::Ok);
    EXPECT_EQ(none, nullptr);
    DSLayoutChangeSet* made = plan(DSReportState::KeepDatabaseRecords);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(m_state->getLengths().databaseRecord, 24u + 10u + 1u);
    // Converting after the plan exists must not widen the record a second time: it stays at 35.
    EXPECT_EQ(m_state->convertToUnicodeLayout(DSReportState::KeepDatabaseRecords), Status::Ok);
    DSLayoutChangeSet* again = nullptr;
    // Once made, the plan comes back whatever the other two arguments are, here false and an empty
    // mask.
    EXPECT_EQ(m_state->getConversionPlan(again, false, 0), Status::Ok);
    EXPECT_EQ(again, made);
    EXPECT_EQ(m_state->getLengths().databaseRecord, 24u + 10u + 1u);
}

TEST_F(UnicodeLayoutPlanTest, TheConvertedBufferHoldsEachValueAtItsNewOffset)
{
    // The name's 8-bit slot is 5 bytes, half its UTF-16 width.
    m_state->lengths().databaseRecord = 4 + 5 + 8;
    // Name keeps offset 4 and grows from 5 to 10 bytes, so Total moves from 9 to 14.
    databaseItem(u"Name", kPlanString, 10, 4);
    databaseItem(u"Total", kPlanNumber, 8, 9);
    ASSERT_NE(plan(DSReportState::KeepDatabaseRecords), nullptr);
    DSSavedBufferLayout layout;
    ASSERT_EQ(m_state->getSavedBufferLayout(DSReportState::DatabaseRowBuffer, layout), Status::Ok);
    ASSERT_EQ(layout.fields.size(), 2u);

    // Both values present; "Caf\xe9" then 2.5.
    Bytes old(4 + 5 + 8 + 4, 0);
    // Bits 0 and 1 belong to the items numbered 0 and 1, the first two this fixture made.
    old[0] = 0x03;
    std::memcpy(old.data() + 4, "Caf\xe9", 4);
    const double value = 2.5;
    std::memcpy(old.data() + 9, &value, 8);
    Bytes converted(m_state->getLengths().databaseRecord + 4, 0);
    ASSERT_EQ(m_state->convertSavedBuffer(DSReportState::DatabaseRowBuffer, layout, old.data(),
                  static_cast<uint32_t>(old.size()), converted.data(), static_cast<uint32_t>(converted.size())),
        Status::Ok);
    const char16_t expected[] = u"Caf\u00e9";
    // Eight bytes are the four UTF-16 units of the name without its terminator; the single byte e9
    // has become the unit 00E9.
    EXPECT_EQ(std::memcmp(converted.data() + 4, expected, 8), 0);
    double moved = 0;
    // Copied rather than read through a pointer, because offset 14 is not aligned for a double.
    std::memcpy(&moved, converted.data() + 14, 8);
    EXPECT_EQ(moved, 2.5);
    // A buffer number the state does not know is refused with a status.
    EXPECT_EQ(m_state->getSavedBufferLayout(99, layout), Status::NotSupported);
}

} // namespace
