// A recurring record's print-time values: summaries filled through the data
// source, group names made from the record, print-time formulas, long
// texts outside the print-time buffer, the resets by group level, the move
// to the next record and the snapshot.
#include "data/records/DSPrintValueSnapshot.h"
#include "data/records/RecordStatus.h"
#include "data/values/DSValueTextServices.h"
#include "tests/data/records/RecordTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using recordtest::Bytes;
using recordtest::bytesOf;
using recordtest::numberOf;
using recordtest::pointerOf;
using recordtest::textOf;

// Formats a group value as "n=" and its number, or fails with `failure`.
class GroupTextServices : public recordtest::GroupTextOnlyServices {
public:
    // The number is cut to an integer and put behind "n=" and the padding: 1200 without padding
    // gives "n=1200". The padding lets a test make a name too long for its slot.
    uint32_t formatGroupValueText(DSDataValue& value, int32_t, const RDFieldFormat*, CString& text) override
    {
        if (failure)
            return ReportError(failure);
        const std::string digits = std::to_string(static_cast<int32_t>(numberOf(&value)));
        text = CString(u"n=" + std::u16string(padding, u'x') + std::u16string(digits.begin(), digits.end()));
        return Status::Ok;
    }
    uint32_t failure = 0;
    size_t padding = 0;
};

// Seven print values by index: 0 Banner, 1 Share, 2 the report total, 3 the group total, 4 and 5
// the outer and inner group names, 6 Title. The tests name states by these numbers, so a change of
// order in SetUp changes what they check.
class PrintTimeValuesTest : public recordtest::RecordTest {
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        m_previousServices = SetDSValueTextServices(&m_services);
        m_region = databaseField(u"Region", DSValueType::String, 100);
        m_amount = databaseField(u"Amount", DSValueType::Number);
        m_source->addItem(m_row, m_region, 0);
        m_source->addItem(m_row, m_amount, 1);
        // The outer group is on a string and the inner one on a number, so the two group names
        // take different ways: one is the value itself, the other goes through the formatter.
        group(0).setConditionField(m_region);
        group(1).setConditionField(m_amount);

        m_early = formula(u"Banner", DSValueType::String, 2000);
        m_late = formula(u"Share", DSValueType::Number);
        m_reportTotal = summary(m_amount, -1);
        m_groupTotal = summary(m_amount, 0);
        m_outerName = groupName(0);
        m_innerName = groupName(1);
        m_title = formula(u"Title", DSValueType::String, 2000);
        m_source->addItem(m_print, m_early, 0, 2);
        m_source->addItem(m_print, m_late, 1, 2);
        m_source->addItem(m_print, m_reportTotal, 2);
        m_source->addItem(m_print, m_groupTotal, 3);
        m_source->addItem(m_print, m_outerName, 4);
        m_source->addItem(m_print, m_innerName, 5);
        m_source->addItem(m_print, m_title, 6, 2);
        layOut(3);
        DSRecordLayout& layout = m_source->layout;
        // The first two indexes are the print-time formulas, and the first of those is the early
        // one, which is computed anew for each record.
        layout.printCount = 7;
        layout.printFormulaCount = 2;
        layout.earlyPrintCount = 1;
        layout.printByteSize = m_print.place();
        // Each level gives its first index and its count: the report has index 2, the outer group
        // 3 and 4, the inner group 5. Title at 6 lies in no level, so resets by level leave it
        // alone.
        layout.setLevel(0, 2, 1);
        layout.setLevel(1, 3, 2);
        layout.setLevel(2, 5, 1);
        m_source->row = recordtest::FakeRecordDataSource::buffer(m_row, m_rowSize,
            {{0, recordtest::textBytes(u"North")}, {1, bytesOf(1200.0)}});
    }
    void TearDown() override
    {
        SetDSValueTextServices(m_previousServices);
        RecordTest::TearDown();
    }

    RDGroupOptions& group(int32_t index) { return m_report.definition->getGroupAreaPair(index)->getGroupOptions(); }

    // A null result can also come with Ok, when the value is null or not made yet. The check here
    // does not stop the test, so callers look at the pointer where null is possible.
    DSFieldDataValue* valueOf(DSRecurringRecord& record, RDFieldDefinition* field)
    {
        DSFieldDataValue* value = nullptr;
        EXPECT_EQ(record.getFieldValue(field, value), Status::Ok);
        return value;
    }
    uint16_t indexOf(RDFieldDefinition* field) const { return m_source->items.at(field)->getValueIndex(); }
    // A summary has two places, one in the row and one in the print buffer, so its print offset
    // must be taken; for the other print values the record offset already is the place in the
    // print buffer.
    const uint8_t* slotOf(DSRecurringRecord& record, RDFieldDefinition* field) const
    {
        const DSFieldOffsetItem* item = m_source->items.at(field).get();
        const auto* summaryItem = dynamic_cast<const DSSummaryFieldOffsetItem*>(item);
        return record.getPrintBuffer() + (summaryItem ? summaryItem->getPrintOffset() : item->getRecordOffset());
    }
    // The assertion leaves only this helper when it fails; the test that called it goes on.
    void setText(DSRecurringRecord& record, RDFieldDefinition* field, const std::u16string& text)
    {
        const Bytes bytes = recordtest::textBytes(text);
        ASSERT_EQ(record.setPrintValue(field, bytes.data(), nullptr), Status::Ok);
    }
    void setNumber(DSRecurringRecord& record, RDFieldDefinition* field, double number)
    {
        ASSERT_EQ(record.setPrintValue(field, &number, nullptr), Status::Ok);
    }

    GroupTextServices m_services;
    DSValueTextServices* m_previousServices = nullptr;
    RDDatabaseFieldDefinition* m_region = nullptr;
    RDDatabaseFieldDefinition* m_amount = nullptr;
    RDFormulaFieldDefinition* m_early = nullptr;
    RDFormulaFieldDefinition* m_late = nullptr;
    RDSummaryFieldDefinition* m_reportTotal = nullptr;
    RDSummaryFieldDefinition* m_groupTotal = nullptr;
    RDGroupNameFieldDefinition* m_outerName = nullptr;
    RDGroupNameFieldDefinition* m_innerName = nullptr;
    RDFormulaFieldDefinition* m_title = nullptr;
};

struct LongTextCase {
    size_t characters;
    bool outOfLine;
};

// The limit counts bytes with the terminator: 256 characters take (256 + 1) * 2 = 514 and move
// out, while an empty text takes 2 and stays.
TEST_F(PrintTimeValuesTest, TextsOfMoreThan512BytesLiveOutsideTheBuffer)
{
    // 255 characters and the terminator fill 512 bytes: they stay.
    const LongTextCase cases[] = {{255, false}, {256, true}, {1000, true}, {0, false}};
    for (const LongTextCase& c : cases) {
        SCOPED_TRACE(c.characters);
        DSRecurringRecord record(m_source.get());
        const std::u16string text(c.characters, u'w');
        setText(record, m_title, text);
        EXPECT_EQ(record.getPrintState(indexOf(m_title)), DSRecord::AskedPresent);
        // A text moved out leaves a marker in its slot, which tells a reader to look in the list
        // of long values; slot and list must therefore change together.
        EXPECT_EQ(SlotHoldsMarker(slotOf(record, m_title), 512), c.outOfLine);
        EXPECT_EQ(record.getLongPrintValues().getSize(), c.outOfLine ? 1 : 0);
        DSFieldDataValue* value = valueOf(record, m_title);
        ASSERT_NE(value, nullptr);
        // Reading gives the same text wherever it is kept, so callers need not know about the
        // limit.
        EXPECT_EQ(textOf(pointerOf(value)), text);
        // A short text replaces the long one, and the long value goes.
        setText(record, m_title, u"short");
        // A long value left behind here would be an entry that no slot refers to any more.
        EXPECT_EQ(record.getLongPrintValues().getSize(), 0);
        EXPECT_EQ(textOf(pointerOf(valueOf(record, m_title))), u"short");
    }
}

// A summary asked for the first time makes the source fill its whole level, 0 for the report and 1
// for the outer group. The second request for the group total is answered from the buffer, so the
// levels filled are 1 and 0, and not 1, 0 and 1.
TEST_F(PrintTimeValuesTest, SummariesAreFilledThroughTheDataSourceByGroupLevel)
{
    // The source gives no value back but writes it into the record that asked, through the same
    // call the tests use. The temporary bytes live until the end of the full expression, so the
    // pointer is good throughout the call.
    m_source->fillPrint = [&](DSRecurringRecord& record, uint16_t level) {
        return record.setPrintValue(level == 0 ? m_reportTotal : m_groupTotal, bytesOf(level == 0 ? 90.0 : 40.0).data(),
            nullptr);
    };
    DSRecurringRecord record(m_source.get());
    ASSERT_EQ(m_groupTotal->getValueType(), DSValueType::Number);
    EXPECT_EQ(numberOf(valueOf(record, m_groupTotal)), 40.0);
    EXPECT_EQ(numberOf(valueOf(record, m_reportTotal)), 90.0);
    EXPECT_EQ(numberOf(valueOf(record, m_groupTotal)), 40.0);
    EXPECT_EQ(m_source->printFillLevels, (std::vector<uint16_t>{1, 0}));
    // Suppressed values hide summaries too.
    record.setValuesSuppressed(1);
    // The group total is already filled with 40, so null shows that suppressing hides stored
    // values as well.
    EXPECT_EQ(valueOf(record, m_groupTotal), nullptr);
}

// The record reports its own code and keeps the source's as the root cause, as group names do, and
// hands out no value.
TEST_F(PrintTimeValuesTest, AFailingSummaryFillIsReportedUnderItsCode)
{
    m_source->fillPrint = [](DSRecurringRecord&, uint16_t) { return ReportError(Status::DiskFull); };
    DSRecurringRecord record(m_source.get());
    DSFieldDataValue* value = nullptr;
    EXPECT_EQ(record.getFieldValue(m_groupTotal, value), DSRecordStatus::PrintTimeValuesFailed);
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), Status::DiskFull);
    EXPECT_EQ(value, nullptr);
}

// One summary can have two sources: the total that came with the row, or the one filled at print
// time. The last argument of getFieldValue asks for the first.
TEST_F(PrintTimeValuesTest, ASummaryWithTheSecondaryFlagIsReadFromTheRowWhenAsked)
{
    auto* item = dynamic_cast<DSSummaryFieldOffsetItem*>(m_source->items.at(m_groupTotal).get());
    ASSERT_NE(item, nullptr);
    item->setSecondaryFlag(1);
    item->setSecondaryIndex(2);
    // The server's total in the amount's slot and bit.
    item->setRecordOffset(m_source->items.at(m_amount)->getRecordOffset());
    item->setFieldNumber(1);
    m_source->fillPrint = [&](DSRecurringRecord& record, uint16_t) {
        return record.setPrintValue(m_groupTotal, bytesOf(7.0).data(), nullptr);
    };
    DSRecurringRecord record(m_source.get());
    DSFieldDataValue* value = nullptr;
    ASSERT_EQ(record.getFieldValue(m_groupTotal, value, false, true), Status::Ok);
    EXPECT_EQ(numberOf(value), 1200.0);
    // Asked without the last argument, the same field goes to the print buffer; the earlier read
    // from the row must not have marked it as filled.
    EXPECT_EQ(numberOf(valueOf(record, m_groupTotal)), 7.0);
}

TEST_F(PrintTimeValuesTest, GroupNamesAreMadeFromTheRecord)
{
    DSRecurringRecord record(m_source.get());
    // A group on a string takes its value as the name.
    DSFieldDataValue* outer = valueOf(record, m_outerName);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(textOf(pointerOf(outer)), u"North");
    // Any other is formatted; the group name compares as a text although
    // its field takes the number type of the field grouped on.
    DSFieldDataValue* inner = valueOf(record, m_innerName);
    ASSERT_NE(inner, nullptr);
    // The amount 1200 comes out as a text, so the bytes behind the value are characters and not a
    // double, whatever the field's type says.
    EXPECT_EQ(textOf(pointerOf(inner)), u"n=1200");
    EXPECT_EQ(inner->getComparedType(), DSValueType::String);
    DSFieldDataValue* copy = nullptr;
    // Asking for a copy takes another path than the value the record keeps, and it must give the
    // same text. The test then takes a use and drops it to let the copy go.
    ASSERT_EQ(record.getFieldValue(m_innerName, copy, true), Status::Ok);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(textOf(pointerOf(copy)), u"n=1200");
    copy->addRef();
    copy->release();
}

TEST_F(PrintTimeValuesTest, ALongGroupNameIsKeptAsALongPrintValue)
{
    m_services.padding = 300;
    DSRecurringRecord record(m_source.get());
    DSFieldDataValue* inner = valueOf(record, m_innerName);
    ASSERT_NE(inner, nullptr);
    // Two characters for "n=", 300 of padding and four digits make 306, or 614 bytes with the
    // terminator, which is over the limit of 512.
    EXPECT_EQ(textOf(pointerOf(inner)).size(), 306u);
    EXPECT_EQ(record.getLongPrintValues().getSize(), 1);
    EXPECT_TRUE(SlotHoldsMarker(slotOf(record, m_innerName), 512));
}

// A failed name must not be kept: the second request tries again, as its different root cause
// shows.
TEST_F(PrintTimeValuesTest, AGroupNameThatCannotBeFormattedFails)
{
    m_services.failure = Status::NotSupported;
    DSRecurringRecord record(m_source.get());
    DSFieldDataValue* value = nullptr;
    EXPECT_EQ(record.getFieldValue(m_innerName, value), DSRecordStatus::GroupNameTextFailed);
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), Status::NotSupported);
    // Without any services the formatter cannot be asked at all. TearDown puts the earlier ones
    // back, so the null setting ends with this test.
    SetDSValueTextServices(nullptr);
    EXPECT_EQ(record.getFieldValue(m_innerName, value), DSRecordStatus::GroupNameTextFailed);
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), Status::NotImplemented);
}

// The source can compute Banner without the print state, so reading it evaluates it. Share is not
// among those formulas and stays null until its value is set from outside.
TEST_F(PrintTimeValuesTest, OnlyFormulasIndependentOfThePrintStateAreEvaluatedHere)
{
    m_source->independent[m_early] = recordtest::textBytes(std::u16string(600, u'b'));
    DSRecurringRecord record(m_source.get());
    DSFieldDataValue* early = valueOf(record, m_early);
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(textOf(pointerOf(early)), std::u16string(600, u'b'));
    // 600 characters take 1202 bytes, too many for the slot. Long texts of print-time formulas
    // have a list of their own, apart from those of the other print values, so that they can be
    // dropped separately.
    EXPECT_EQ(record.getLongFormulaPrintValues().getSize(), 1);
    EXPECT_EQ(record.getLongPrintValues().getSize(), 0);
    EXPECT_EQ(valueOf(record, m_late), nullptr);
    setNumber(record, m_late, 3.5);
    EXPECT_EQ(numberOf(valueOf(record, m_late)), 3.5);
    // The same object comes back and the count of evaluations stays at 1, so the second read is
    // answered from what the record kept.
    EXPECT_EQ(valueOf(record, m_early), early);
    EXPECT_EQ(m_source->evaluations, 1);
    // The early states are computed again.
    record.resetEarlyPrintStates();
    EXPECT_EQ(record.getPrintState(0), DSRecord::NotAsked);
    EXPECT_EQ(record.getPrintState(1), DSRecord::AskedPresent);
}

// Nothing has been set, yet with this setting the reads give 0 and an empty text instead of null,
// and the state becomes present, as for a real value.
TEST_F(PrintTimeValuesTest, NullPrintValuesReadTheDefaultUnderTheOtherSetting)
{
    m_source->convertOtherNulls = true;
    DSRecurringRecord record(m_source.get());
    EXPECT_EQ(numberOf(valueOf(record, m_late)), 0.0);
    EXPECT_EQ(textOf(pointerOf(valueOf(record, m_title))), u"");
    EXPECT_EQ(record.getPrintState(indexOf(m_late)), DSRecord::AskedPresent);
}

TEST_F(PrintTimeValuesTest, ValuesOfFieldsNotInUseAreNotStored)
{
    // Made on the report directly, not through the fixture's helper, and given index 1, which
    // belongs to Share. Storing it would mark Share's state as present; the call reports Ok and
    // stores nothing.
    RDFormulaFieldDefinition* unused = m_report.addFormula(u"Unused");
    m_source->addItem(m_print, unused, 1, 2);
    DSRecurringRecord record(m_source.get());
    setNumber(record, unused, 5.0);
    EXPECT_EQ(record.getPrintState(1), DSRecord::NotAsked);
}

// The reset list holds the value indexes that must read as not asked; the two flags say whether
// the long texts of the group names survive.
struct ResetCase {
    uint16_t level;
    std::vector<uint16_t> reset;
    bool outerNameKept;
    bool innerNameKept;
};

// Resetting a level also resets the deeper ones: level 1 starts at index 3 and clears 3, 4 and 5,
// but leaves the report total at 2. Level 3 lies past the last one and clears nothing. The
// formulas at 0 and 1 and Title at 6 stay in every case.
TEST_F(PrintTimeValuesTest, ResetsFromALevelReachTheLevelsInsideIt)
{
    const ResetCase cases[] = {
        {0, {2, 3, 4, 5}, false, false}, {1, {3, 4, 5}, false, false}, {2, {5}, true, false}, {3, {}, true, true}};
    for (const ResetCase& c : cases) {
        SCOPED_TRACE(c.level);
        DSRecurringRecord record(m_source.get());
        setText(record, m_early, u"e");
        setNumber(record, m_late, 1);
        setNumber(record, m_reportTotal, 1);
        setNumber(record, m_groupTotal, 1);
        // 400 characters take 802 bytes, so both names go to the long list, where a reset has to
        // remove them along with their states.
        setText(record, m_outerName, std::u16string(400, u'o'));
        setText(record, m_innerName, std::u16string(400, u'i'));
        setText(record, m_title, u"t");
        record.resetPrintValuesFromLevel(c.level);
        for (uint16_t index = 0; index < 7; ++index) {
            const bool reset = std::find(c.reset.begin(), c.reset.end(), index) != c.reset.end();
            EXPECT_EQ(record.getPrintState(index), reset ? DSRecord::NotAsked : DSRecord::AskedPresent) << index;
        }
        DSFieldDataValueList& longs = record.getLongPrintValues();
        bool outer = false;
        bool inner = false;
        // The list is searched by field, since removing one entry can move the others.
        for (int32_t index = 0; index < longs.getSize(); ++index) {
            outer = outer || longs.getAt(index)->getFieldDefinition() == m_outerName;
            inner = inner || longs.getAt(index)->getFieldDefinition() == m_innerName;
        }
        EXPECT_EQ(outer, c.outerNameKept);
        EXPECT_EQ(inner, c.innerNameKept);
    }
}

// The first reset needs its switch on, the second needs its switch on and must be armed too;
// setting a level without these clears nothing.
TEST_F(PrintTimeValuesTest, TheResetLevelsApplyWhenTheirResetIsOn)
{
    DSRecurringRecord record(m_source.get());
    setNumber(record, m_groupTotal, 1);
    record.setFirstResetLevel(1);
    EXPECT_EQ(record.getPrintState(3), DSRecord::AskedPresent);
    record.setResetOnFirstLevel(1);
    // The level is the same as before, yet it must act now: skipping an unchanged level would lose
    // the reset.
    record.setFirstResetLevel(1);
    EXPECT_EQ(record.getPrintState(3), DSRecord::NotAsked);
    setNumber(record, m_groupTotal, 1);
    record.setResetOnSecondLevel(1);
    record.setSecondResetLevel(1);
    EXPECT_EQ(record.getPrintState(3), DSRecord::AskedPresent);
    // Arming alone is not enough for the check below; the level is set again after it, and that
    // call does the reset.
    record.setSecondResetArmed(1);
    record.setSecondResetLevel(1);
    EXPECT_EQ(record.getPrintState(3), DSRecord::NotAsked);
    EXPECT_EQ(record.getSecondResetLevel(), 1);
}

// One record is filled and its print values are moved into three others: with the long values,
// without them, and with a reset waiting.
TEST_F(PrintTimeValuesTest, MovingOnKeepsTheLongValuesWhenAsked)
{
    DSRecurringRecord from(m_source.get());
    setText(from, m_early, u"e");
    setNumber(from, m_late, 2.0);
    setNumber(from, m_groupTotal, 8.0);
    setText(from, m_title, std::u16string(300, u't'));
    DSFieldDataValue* fromTitle = valueOf(from, m_title);
    ASSERT_NE(fromTitle, nullptr);

    DSRecurringRecord kept(m_source.get());
    ASSERT_EQ(kept.copyPrintValues(from, true), Status::Ok);
    // The early formula depends on the record, so its value is not carried over even when the
    // others are.
    EXPECT_EQ(kept.getPrintState(0), DSRecord::NotAsked);
    EXPECT_EQ(kept.getPrintState(1), DSRecord::AskedPresent);
    EXPECT_EQ(numberOf(valueOf(kept, m_groupTotal)), 8.0);
    EXPECT_EQ(valueOf(kept, m_title), fromTitle);
    // Long values are shared, not copied: both records hold the same object, so it has two uses.
    EXPECT_EQ(fromTitle->getUseCount(), 2);

    // Without them, the print-time formulas are computed again and a long
    // text whose value was dropped as well.
    DSRecurringRecord dropped(m_source.get());
    ASSERT_EQ(dropped.copyPrintValues(from, false), Status::Ok);
    EXPECT_EQ(dropped.getPrintState(1), DSRecord::NotAsked);
    EXPECT_EQ(numberOf(valueOf(dropped, m_groupTotal)), 8.0);
    EXPECT_EQ(dropped.getLongPrintValues().getSize(), 0);
    // With its long value dropped, Title must read as null; a state still marked present would
    // point the reader to a text that is gone.
    EXPECT_EQ(valueOf(dropped, m_title), nullptr);

    // A pending reset applies after the move.
    DSRecurringRecord reset(m_source.get());
    // The level is set while the record has no values yet. The group total of 8 then arrives with
    // the move and must be cleared after it, or the new group would start with the old one's
    // total.
    reset.setResetOnFirstLevel(1);
    reset.setFirstResetLevel(1);
    ASSERT_EQ(reset.copyPrintValues(from, true), Status::Ok);
    EXPECT_EQ(reset.getPrintState(3), DSRecord::NotAsked);
}

// A snapshot keeps the bytes, the states and a use of each long value, so values overwritten or
// reset in the meantime come back as they were.
TEST_F(PrintTimeValuesTest, ASnapshotPutsThePrintValuesBack)
{
    DSRecurringRecord record(m_source.get());
    std::unique_ptr<DSPrintValueSnapshot> snapshot;
    ASSERT_EQ(record.makePrintSnapshot(snapshot), Status::Ok);
    // A record without print values gives Ok and no snapshot, so callers must check the pointer
    // before they restore from it.
    EXPECT_EQ(snapshot, nullptr);
    setNumber(record, m_groupTotal, 8.0);
    setText(record, m_title, std::u16string(300, u't'));
    DSFieldDataValue* title = valueOf(record, m_title);
    ASSERT_EQ(record.makePrintSnapshot(snapshot), Status::Ok);
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(title->getUseCount(), 2);

    setNumber(record, m_groupTotal, 1.0);
    setText(record, m_title, u"other");
    // The level reset clears the summaries and group names, while Title was overwritten just
    // above, so the restore has to undo both kinds of change.
    record.resetPrintValuesFromLevel(0);
    ASSERT_EQ(record.restorePrintSnapshot(*snapshot), Status::Ok);
    EXPECT_EQ(numberOf(valueOf(record, m_groupTotal)), 8.0);
    // The same object returns, not a new one with equal text, and the short text that took its
    // place is gone.
    EXPECT_EQ(valueOf(record, m_title), title);
    EXPECT_EQ(record.getLongPrintValues().getSize(), 1);
    // With the snapshot gone, the record's use is the only one left.
    snapshot.reset();
    EXPECT_EQ(title->getUseCount(), 1);
}

// A record reset and filled again, as one read record after record is,
// must hold a print buffer of the layout's size with nothing of its last
// record in it, also when the layout's size changed in between.
TEST_F(PrintTimeValuesTest, ARecordResetAndFilledAgainHoldsOnlyItsNewPrintValues)
{
    DSRecurringRecord record(m_source.get());
    const uint32_t sizes[] = {m_source->layout.printByteSize, m_source->layout.printByteSize,
        m_source->layout.printByteSize + 24, m_source->layout.printByteSize};
    for (const uint32_t size : sizes) {
        SCOPED_TRACE(size);
        // The size changes while the record may still hold the buffer of the round before. A reset
        // that cleared by the layout's new size would run 24 bytes past a buffer of the old size,
        // and on the way back it would leave the last 24 uncleared.
        m_source->layout.printByteSize = size;
        setNumber(record, m_groupTotal, 8.0);
        setText(record, m_early, u"early");
        record.reset();
        EXPECT_EQ(record.getPrintBuffer(), nullptr);
        EXPECT_EQ(record.getPrintState(indexOf(m_groupTotal)), DSRecord::NotAsked);

        ASSERT_EQ(record.allocatePrintValues(), Status::Ok);
        ASSERT_NE(record.getPrintBuffer(), nullptr);
        // The size must be the layout's present one, also when a larger buffer was in use a round
        // earlier.
        ASSERT_EQ(record.getPrintBufferSize(), size);
        EXPECT_TRUE(std::all_of(record.getPrintBuffer(), record.getPrintBuffer() + size,
            [](uint8_t byte) { return byte == 0; }));
        EXPECT_EQ(record.getPrintState(indexOf(m_groupTotal)), DSRecord::NotAsked);

        setNumber(record, m_late, 3.0);
        // A record that never held anything else is the measure: the 8 or the text of the round
        // before would show up as a byte that differs.
        DSRecurringRecord fresh(m_source.get());
        setNumber(fresh, m_late, 3.0);
        ASSERT_EQ(fresh.getPrintBufferSize(), size);
        EXPECT_TRUE(std::equal(record.getPrintBuffer(), record.getPrintBuffer() + size, fresh.getPrintBuffer()));
        EXPECT_EQ(numberOf(valueOf(record, m_late)), 3.0);
    }
}

// Each way a record's print values get written (stored, made from the
// record, moved from another record, put back from a snapshot) leaves
// nothing behind once the record is reset, with or without its buffers
// kept: the record taken up again reads as a fresh one, bytes and states.
TEST_F(PrintTimeValuesTest, EveryWayOfWritingPrintValuesIsGoneAfterTheNextReset)
{
    DSRecurringRecord other(m_source.get());
    setNumber(other, m_groupTotal, 8.0);
    setNumber(other, m_reportTotal, 40.0);
    setText(other, m_title, u"moved");
    // 300 characters take 602 bytes, so the moving and restoring writers carry a long formula text
    // as well as short values.
    setText(other, m_early, std::u16string(300, u'e'));
    std::unique_ptr<DSPrintValueSnapshot> snapshot;
    // Taken once and restored in many rounds, so restoring must not use the snapshot up.
    ASSERT_EQ(other.makePrintSnapshot(snapshot), Status::Ok);
    ASSERT_NE(snapshot, nullptr);

    struct Writer {
        const char* name;
        // A failed assertion inside a writer leaves only the writer; the checks on the buffer that
        // follow it still run.
        std::function<void(DSRecurringRecord&)> write;
    };
    const Writer writers[] = {
        {"stored", [&](DSRecurringRecord& record) {
             setNumber(record, m_late, 3.0);
             setText(record, m_title, u"stored");
             setText(record, m_early, std::u16string(300, u's'));
         }},
        {"made from the record", [&](DSRecurringRecord& record) {
             // Reading is a way of writing too: asking for a group name makes it and stores it in
             // the print buffer.
             ASSERT_NE(valueOf(record, m_outerName), nullptr);
             ASSERT_NE(valueOf(record, m_innerName), nullptr);
         }},
        {"moved", [&](DSRecurringRecord& record) { ASSERT_EQ(record.copyPrintValues(other, true), Status::Ok); }},
        {"put back", [&](DSRecurringRecord& record) {
             ASSERT_EQ(record.restorePrintSnapshot(*snapshot), Status::Ok);
         }},
    };
    for (const bool keepingBuffers : {false, true}) {
        for (const Writer& writer : writers) {
            SCOPED_TRACE(std::string(writer.name) + (keepingBuffers ? ", buffers kept" : ""));
            DSRecurringRecord record(m_source.get());
            // Twice: the second round writes into the buffer and arrays the
            // first one kept.
            for (int32_t round = 0; round < 2; ++round) {
                writer.write(record);
                ASSERT_NE(record.getPrintBuffer(), nullptr);
                // Without this check a writer that wrote nothing would let the tests for zero
                // bytes below pass for no reason.
                ASSERT_FALSE(std::all_of(record.getPrintBuffer(),
                    record.getPrintBuffer() + record.getPrintBufferSize(), [](uint8_t byte) { return byte == 0; }));
                if (keepingBuffers)
                    record.resetKeepingBuffers();
                else
                    record.reset();
                // Until the next value, the record has none made.
                EXPECT_EQ(record.getPrintBuffer(), nullptr);
                EXPECT_EQ(record.getPrintCount(), 0);
                std::unique_ptr<DSPrintValueSnapshot> none;
                ASSERT_EQ(record.makePrintSnapshot(none), Status::Ok);
                EXPECT_EQ(none, nullptr);
                ASSERT_EQ(record.allocatePrintValues(), Status::Ok);
                ASSERT_EQ(record.getPrintBufferSize(), m_source->layout.printByteSize);
                EXPECT_TRUE(std::all_of(record.getPrintBuffer(),
                    record.getPrintBuffer() + record.getPrintBufferSize(), [](uint8_t byte) { return byte == 0; }));
                // A state left as present over zeroed bytes would make an old value read as 0 or
                // as an empty text instead of being asked for again.
                for (uint16_t index = 0; index < m_source->layout.printCount; ++index)
                    EXPECT_EQ(record.getPrintState(index), DSRecord::NotAsked) << index;
                EXPECT_EQ(record.getLongPrintValues().getSize(), 0);
                EXPECT_EQ(valueOf(record, m_title), nullptr);
                // The reset drops only what was made, not the way to make it: the name is built
                // anew from the row.
                EXPECT_EQ(textOf(pointerOf(valueOf(record, m_outerName))), u"North");
                // The name just read has written to the buffer, so it is cleared before the next
                // round begins.
                record.reset();
            }
        }
    }
}

// A print value read from a record is the record's until its next reset,
// which lets go of it: a holder keeps it alone, and the record makes
// another for its next record, also after records that only set theirs.
TEST_F(PrintTimeValuesTest, APrintValueReadIsLetGoOfByTheNextReset)
{
    for (const bool keepingBuffers : {false, true}) {
        SCOPED_TRACE(keepingBuffers ? "buffers kept" : "buffers given back");
        DSRecurringRecord record(m_source.get());
        for (int32_t round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            // Only set: no value object is made.
            setNumber(record, m_late, 3.0);
            if (keepingBuffers)
                record.resetKeepingBuffers();
            else
                record.reset();
            DSFieldDataValue* held = valueOf(record, m_outerName);
            ASSERT_NE(held, nullptr);
            held->addRef();
            // One use is the record's and one the test's.
            ASSERT_EQ(held->getUseCount(), 2);
            if (keepingBuffers)
                record.resetKeepingBuffers();
            else
                record.reset();
            // The record has given up its use, and the test's keeps the object alive.
            EXPECT_EQ(held->getUseCount(), 1);
            DSFieldDataValue* next = valueOf(record, m_outerName);
            // The old value is still held, so its memory cannot have been given to the new one,
            // and different pointers really mean different objects.
            EXPECT_NE(next, held);
            EXPECT_EQ(textOf(pointerOf(next)), u"North");
            // Gives up the last use, and only after the comparison above, which relies on the old
            // value being alive.
            held->release();
        }
    }
}

} // namespace
