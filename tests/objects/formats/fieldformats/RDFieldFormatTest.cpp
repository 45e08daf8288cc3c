/*
 * Tests a field format holder with eight sub-formats in slots: how it is stored and read, copied,
 * merged and restored, and which format is in effect once condition formulas are evaluated. The
 * usual path is to attach a formula made by conditionFormula to a sub-format, tell m_services what
 * its text yields, and call computeEffectiveFormat. That gives back either the design holder
 * itself or a new use-counted holder, which shares the sub-formats without formulas and has new
 * ones for the rest. A new holder starts without uses, so a test either takes a use and releases
 * it or passes it to DropUnusedFormat. The record tests compare top-level tags or whole byte
 * sequences.
 */
#include "objects/formats/fieldformats/RDFieldFormat.h"

#include "fields/formulas/ConditionFormulaChanges.h"
#include "foundation/errors/ErrorReporting.h"
#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "tests/objects/formats/FormatTestSupport.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace objectstest;

namespace {

using Slot = RDFieldFormatInstance::Slot;

// Adds two helpers to the format fixture. One lists the tags a store function writes at the top
// level; the other writes date records by hand, so that a test can give a date sub-format chosen
// options and a formula by reading them.
class FieldFormatTest : public FormatTest {
protected:
    // The tags of the records at the top level, in order, up to the
    // sentinel.
    std::vector<uint16_t> topLevelTags(ArchiveKind kind, const std::function<uint32_t(CSRecordArchive&)>& store)
    {
        reporttest::Bytes bytes = reporttest::writeRecords(kind, &m_report, [&](CSRecordArchive& archive) {
            // The sentinel is written only after a store that succeeded; a failure is passed on as
            // the status instead.
            uint32_t status = store(archive);
            return status ? status : reporttest::writeSentinel(archive);
        });
        auto reader = reporttest::readerOf(kind, &m_report, bytes);
        std::vector<uint16_t> tags;
        for (;;) {
            uint16_t tag = 0;
            uint16_t version = 0;
            uint32_t length = 0;
            EXPECT_EQ(reader->readRecordHeader(tag, version, length), Status::Ok);
            // The limit ends the loop when no sentinel turns up, since a failed header read is
            // reported but does not stop it. The list then has at most 21 tags, which matches no
            // expected list.
            if (tag == reporttest::kSentinelTag || tags.size() > 20)
                break;
            tags.push_back(tag);
            // Passes over the contents together with any records nested inside, so an instance
            // record within a sub-format's record does not show up as a tag of its own.
            EXPECT_EQ(reader->skipRestOfRecord(), Status::Ok);
        }
        return tags;
    }

    // Date records with month-day-year order, a long month, "/" between
    // the elements, the locale's short date, and the order formula.
    uint32_t writeDateRecords(CSRecordArchive& archive, RDFormulaFieldDefinition* formula)
    {
        // The first failure sticks: once status is not zero, the remaining writes are skipped and
        // that status is returned.
        uint32_t status = archive.beginRecord(RDDateFieldFormat::RecordTag, 0x700, 4);
        // Nested in the record above. The options go into this inner record, while the formula
        // references follow after its end, still inside the outer one.
        status = status ? status : archive.beginRecord(RDDateFieldFormat::InstanceRecordTag, 0x700, 2);
        for (uint16_t word : {2, 1, 3, 1, 2, 1, 2, 1})
            status = status ? status : archive.writePackedWord(word);
        for (const char16_t* text : {u"", u"/", u"/", u"", u""})
            status = status ? status : archive.writeString(text);
        status = status ? status : archive.writePackedWord(0);
        status = status ? status : archive.writePackedWord(0);
        status = status ? status : archive.endRecord();
        // The first of fifteen references. Its place in the list makes it the formula with id 17,
        // which the tests look up after reading; the fourteen after it are null.
        status = status ? status : RDFieldManagerInterface::storeReference(formula, archive);
        for (int32_t i = 1; i < 15; ++i)
            status = status ? status : RDFieldManagerInterface::storeReference(nullptr, archive);
        return status ? status : archive.endRecord();
    }
};

TEST_F(FieldFormatTest, NewHoldersCarryEverySubFormat)
{
    RDFieldFormatInstance instance;
    // The mask says which sub-formats count, not which exist: a new instance has all eight bits
    // set while its slots are still null.
    EXPECT_EQ(instance.getSetMask(), 0xFFu);
    for (int32_t slot = 0; slot < RDFieldFormatInstance::SlotCount; ++slot)
        EXPECT_EQ(instance.getSubFormat(slot), nullptr) << slot;
    RDFieldFormat holder;
    EXPECT_EQ(holder.getSetMask(), 0xFFu);
    EXPECT_FALSE(holder.deletesWhenUnused());
    for (int32_t slot = 0; slot < RDFieldFormatInstance::SlotCount; ++slot) {
        ASSERT_NE(holder.getSubFormat(slot), nullptr) << slot;
        // Neither a design holder nor its sub-formats delete themselves when their last use goes.
        // Copies and effective holders do, as later tests check.
        EXPECT_FALSE(holder.getSubFormat(slot)->deletesWhenUnused()) << slot;
    }
    EXPECT_NE(&holder.getNumericFormat(), &holder.getCurrencyFormat());
    // Indexed by slot, and not in rising order: slot 1 has bit 0x4 and slot 3 has bit 0x2. Code
    // that shifts 1 by the slot number would pick the wrong sub-format. Together the eight bits
    // make the full mask 0xFF.
    const uint32_t bits[] = {0x1, 0x4, 0x8, 0x2, 0x40, 0x20, 0x80, 0x10};
    for (int32_t slot = 0; slot < RDFieldFormatInstance::SlotCount; ++slot)
        EXPECT_EQ(RDFieldFormatInstance::bitOfSlot(slot), bits[slot]) << slot;
}

TEST_F(FieldFormatTest, RecordsGoCurrencyBeforeNumeric)
{
    RDFieldFormat holder;
    // The two records with tag 249 are the currency and then the numeric sub-format. They share a
    // class and a tag, so nothing but their order tells a reader which is which.
    EXPECT_EQ(topLevelTags(ArchiveKind::reportFile, [&](CSRecordArchive& archive) { return holder.store(archive); }),
        (std::vector<uint16_t>{234, 241, 249, 249, 239, 243, 247, 245, 251, 235}));
    // The euro sign goes to the currency sub-format alone and the zero decimals to the numeric one
    // alone. If the two were swapped in storing or reading, the checks below would find the euro
    // among the numbers and 2 decimals where 0 was set.
    holder.getCurrencyFormat().setCurrencySymbol(CString(u"\u20ac"));
    holder.getCurrencyFormat().setCurrencySymbolType(1);
    holder.getNumericFormat().setDecimalPlaces(0);
    holder.getBooleanFormat().setOutputType(2);
    holder.getCommonFormat().setUseSystemDefaults(0);
    for (ArchiveKind kind : {ArchiveKind::plain, ArchiveKind::reportFile}) {
        SCOPED_TRACE(reporttest::kindName(kind));
        RDFieldFormat read;
        roundTrip(kind, [&](CSRecordArchive& archive) { return holder.store(archive); },
            [&](CSRecordArchive& archive) { return read.readFieldFormat(archive); });
        EXPECT_EQ(read.getCurrencyFormat().getCurrencySymbol(), CString(u"\u20ac"));
        EXPECT_EQ(read.getCurrencyFormat().getCurrencySymbolType(), 1);
        EXPECT_EQ(read.getCurrencyFormat().getDecimalPlaces(), 2);
        EXPECT_EQ(read.getNumericFormat().getCurrencySymbol(), CString(u"$"));
        EXPECT_EQ(read.getNumericFormat().getDecimalPlaces(), 0);
        EXPECT_EQ(read.getBooleanFormat().getOutputType(), 2);
        EXPECT_EQ(read.getCommonFormat().getUseSystemDefaults(), 0);
    }
}

TEST_F(FieldFormatTest, TheDateSubFormatReadsItsRecordsAndStoresThemAsTheyWere)
{
    RDFormulaFieldDefinition* formula = conditionFormula(u"{@Order Date} > 1", 17, 6);
    // Writes the sub-formats one by one in the order the holder's own store uses, between a start
    // and an end record. Seven come from a new holder; the date records are written by hand to
    // bring in the formula and options that are not defaults.
    reporttest::Bytes original = reporttest::writeRecords(ArchiveKind::reportFile, &m_report, [&](CSRecordArchive& archive) {
        RDFieldFormat holder;
        uint32_t status = archive.beginRecord(RDFieldFormatInstance::StartRecordTag, 0x700, 0);
        status = status ? status : archive.endRecord();
        status = status ? status : holder.getCommonFormat().store(archive);
        status = status ? status : holder.getCurrencyFormat().store(archive);
        status = status ? status : holder.getNumericFormat().store(archive);
        status = status ? status : holder.getBooleanFormat().store(archive);
        status = status ? status : writeDateRecords(archive, formula);
        status = status ? status : holder.getTimeFormat().store(archive);
        status = status ? status : holder.getDateTimeFormat().store(archive);
        status = status ? status : holder.getStringFormat().store(archive);
        status = status ? status : archive.beginRecord(RDFieldFormatInstance::EndRecordTag, 0x700, 0);
        return status ? status : archive.endRecord();
    });
    auto reader = reporttest::readerOf(ArchiveKind::reportFile, &m_report, original);
    RDFieldFormat* read = nullptr;
    // On success the caller owns the new holder, which is why the test deletes it further down.
    ASSERT_EQ(RDFieldFormat::loadFieldFormat(*reader, read), Status::Ok);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getDateFormat().getConditionFormula(17), formula);
    EXPECT_EQ(read->getDateFormat().getDateOrder(), RDDateFieldFormat::MonthDayYear);
    EXPECT_EQ(read->getDateFormat().getMonthType(), RDDateFieldFormat::LongMonth);
    EXPECT_EQ(read->getDateFormat().getSecondSeparator(), CString(u"/"));
    EXPECT_EQ(formula->getUseCount(), 2) << "held by the date sub-format";
    reporttest::Bytes again = reporttest::writeRecords(
        ArchiveKind::reportFile, &m_report, [&](CSRecordArchive& archive) { return read->store(archive); });
    // Compares whole byte sequences, so it also covers fields of the date records that have no
    // check of their own here.
    EXPECT_EQ(again, original);
    EXPECT_EQ(read->getDateFormat().getWindowsDefaultType(), RDDateFieldFormat::UseWindowsShortDate);
    // For a date value, clearing the system defaults touches two sub-formats: the flag in the
    // common one and the Windows default type in the date one.
    EXPECT_EQ(ClearUseSystemDefaults(*read, RDFieldDefinitionInterface::DateType, true), Status::Ok);
    EXPECT_EQ(read->getCommonFormat().getUseSystemDefaults(), 0);
    EXPECT_EQ(read->getDateFormat().getWindowsDefaultType(), RDDateFieldFormat::NotUsingWindowsDefaults);
    // The holder has to give back its use of the formula, bringing the count from 2 to the one use
    // left from the formula's creation.
    delete read;
    EXPECT_EQ(formula->getUseCount(), 1);
}

TEST_F(FieldFormatTest, AReadThatFailsGivesNoHolder)
{
    // Starts from an address that is not null, so the null found afterwards can only come from the
    // load itself. The pointer is never followed.
    RDFieldFormat* read = reinterpret_cast<RDFieldFormat*>(this);
    auto reader = reporttest::readerOf(ArchiveKind::plain, &m_report,
        reporttest::writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
            // The data breaks off after the common sub-format, so the load fails with a holder
            // half read.
            uint32_t status = archive.beginRecord(RDFieldFormatInstance::StartRecordTag, 0x700, 0);
            status = status ? status : archive.endRecord();
            return status ? status : RDCommonFieldFormat().store(archive);
        }));
    EXPECT_NE(RDFieldFormat::loadFieldFormat(*reader, read), Status::Ok);
    EXPECT_EQ(read, nullptr);
}

TEST_F(FieldFormatTest, PageRecordsWrapThePresentSubFormats)
{
    RDFieldFormat holder;
    const auto pageTags = [&](const RDFieldFormatInstance& format, bool withValueFormats) {
        return topLevelTags(ArchiveKind::plain,
            [&](CSRecordArchive& archive) { return format.writePageRecord(archive, withValueFormats); });
    };
    // Again the common record comes first and the two records with an equal tag, 19, follow it,
    // between the page's start tag 16 and end tag 17.
    EXPECT_EQ(pageTags(holder, true), (std::vector<uint16_t>{16, 18, 19, 19, 25, 22, 23, 24, 21, 17}));
    // Without the value formats a single sub-format record remains, tag 21.
    EXPECT_EQ(pageTags(holder, false), (std::vector<uint16_t>{16, 21, 17}));
    // An instance starts with null slots, unlike a design holder, so it can stand for a holder
    // with a single sub-format. Empty slots write nothing, and the Boolean record goes away with
    // the value formats.
    RDFieldFormatInstance partial;
    partial.setSubFormat(Slot::BooleanSlot, new RDBooleanFieldFormatInstance);
    EXPECT_EQ(pageTags(partial, true), (std::vector<uint16_t>{16, 25, 17}));
    EXPECT_EQ(pageTags(partial, false), (std::vector<uint16_t>{16, 17}));
}

TEST_F(FieldFormatTest, AHolderWithoutFormulasIsItsOwnEffectiveFormat)
{
    RDFieldFormat holder;
    for (int32_t type : {0, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15}) {
        SCOPED_TRACE(type);
        // With no formula attached, having a context to evaluate in must make no difference.
        for (FormulaDataSource* context : {static_cast<FormulaDataSource*>(nullptr),
                 static_cast<FormulaDataSource*>(&m_context)}) {
            RDFieldFormatInstance* out = nullptr;
            EXPECT_EQ(holder.computeEffectiveFormat(context, type, out, 0, 0), Status::Ok);
            EXPECT_EQ(out, &holder);
        }
    }
    // Numbers that are no value type with a sub-format, 14 among them although its neighbours 13
    // and 15 are. They fail even without a formula.
    for (int32_t type : {-1, 14, 16, 20}) {
        SCOPED_TRACE(type);
        // Set to the holder first, so the null checked below shows that a failing call resets its
        // result.
        RDFieldFormatInstance* out = &holder;
        EXPECT_EQ(holder.computeEffectiveFormat(&m_context, type, out, 0, 0), Status::NotSupported);
        EXPECT_EQ(out, nullptr);
    }
}

// A formula in one sub-format is evaluated for exactly the value types
// that sub-format serves (the common one for all of them); for every other
// type, and for a formula without a text, the holder is taken as it is.
TEST_F(FieldFormatTest, AFormulaIsEvaluatedOnlyForTheValueTypesOfItsSubFormat)
{
    struct Case {
        const char* name;
        Slot slot;
        int32_t id;
        const char16_t* formulaText;
        // Value types for which the holder must not be taken as it is. Left empty for a formula
        // without a text, which is evaluated for no type.
        std::vector<int32_t> typesEvaluated;
    };
    // Leaves out 14, which is refused whether there is a formula or not.
    const std::vector<int32_t> everyType = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15};
    // A value type can draw on several sub-formats. Type 15 appears in the rows for date, time and
    // date-time as well as in the common one, while 9 takes in the date formula but not the time
    // formula.
    const Case cases[] = {
        {"common", Slot::CommonSlot, 1, u"a", everyType},
        {"numeric", Slot::NumericSlot, 2, u"a", {0, 1, 2, 3, 4, 5, 6}},
        {"currency", Slot::CurrencySlot, 2, u"a", {7}},
        {"boolean", Slot::BooleanSlot, 15, u"a", {8}},
        {"date", Slot::DateSlot, 16, u"a", {9, 15}},
        {"time", Slot::TimeSlot, 25, u"a", {10, 15}},
        {"date-time", Slot::DateTimeSlot, 34, u"a", {15}},
        {"string", Slot::StringSlot, 77, u"a", {11, 12, 13}},
        {"a numeric formula without a text", Slot::NumericSlot, 2, u"", {}},
        {"a common formula without a text", Slot::CommonSlot, 1, u"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RDFieldFormat holder;
        holder.getSubFormat(c.slot)->setConditionFormula(conditionFormula(c.formulaText, c.id), c.id);
        // Makes sure that the formula really is attached. Otherwise the rows that expect no
        // evaluation would pass without having tested anything.
        ASSERT_NE(holder.getSubFormat(c.slot)->getConditionFormula(c.id), nullptr);
        for (int32_t type : everyType) {
            SCOPED_TRACE(type);
            RDFieldFormatInstance* out = nullptr;
            const uint32_t status = holder.computeEffectiveFormat(&m_context, type, out, 0, 0);
            // No value was set for the text "a", so evaluating may fail or may give a new holder.
            // Either counts as evaluated; only success with the holder itself counts as taken as
            // it is.
            const bool takenAsItIs = status == Status::Ok && out == &holder;
            const bool evaluated = std::find(c.typesEvaluated.begin(), c.typesEvaluated.end(), type)
                != c.typesEvaluated.end();
            EXPECT_EQ(takenAsItIs, !evaluated);
            // A new holder that nobody uses yet has to be disposed of here. The design holder must
            // not be, as it belongs to the test.
            if (status == Status::Ok && out != &holder)
                DropUnusedFormat(out);
            // An evaluation that failed may leave its error behind, which must not carry over into
            // the next type.
            ClearCurrentError();
            RDFieldFormatInstance* withoutContext = nullptr;
            // Without a context there is nothing to evaluate a formula against, so even a type
            // that would evaluate gets the design holder, with success.
            EXPECT_EQ(holder.computeEffectiveFormat(nullptr, type, withoutContext, 0, 0), Status::Ok);
            EXPECT_EQ(withoutContext, &holder);
        }
    }
}

// Whichever slot of a sub-format's list holds the formula, the value types
// of that sub-format evaluate it; without a text, or with the formula gone
// again, the holder is taken as it is.
TEST_F(FieldFormatTest, AFormulaInAnySlotOfASubFormatsListIsSeen)
{
    struct List {
        const char* name;
        Slot slot;
        std::vector<RDConditionFormulaRow> rows;
        int32_t valueType;
    };
    // The lists have rows in static arrays of their own; copying them into vectors lets one loop
    // run over them all.
    const auto rowsOf = [](const auto& rows) { return std::vector<RDConditionFormulaRow>(std::begin(rows), std::end(rows)); };
    const List lists[] = {
        {"numeric", Slot::NumericSlot, rowsOf(RDNumericFormulaList::Rows), RDFieldDefinitionInterface::NumberType},
        {"currency", Slot::CurrencySlot, rowsOf(RDNumericFormulaList::Rows), RDFieldDefinitionInterface::CurrencyType},
        {"date", Slot::DateSlot, rowsOf(RDDateFormulaList::Rows), RDFieldDefinitionInterface::DateType},
        {"time", Slot::TimeSlot, rowsOf(RDTimeFormulaList::Rows), RDFieldDefinitionInterface::TimeType},
        {"date-time", Slot::DateTimeSlot, rowsOf(RDDateTimeFormulaList::Rows),
            RDFieldDefinitionInterface::DateTimeType},
        {"string", Slot::StringSlot, rowsOf(RDStringFormulaList::Rows), RDFieldDefinitionInterface::StringType},
    };
    // The field object's question answers as the holder's own.
    const auto takenAsItIs = [&](RDFieldFormat& holder, int32_t type) {
        RDFieldFormatInstance* out = nullptr;
        const uint32_t status = holder.computeEffectiveFormat(&m_context, type, out, 0, 0);
        if (status == Status::Ok && out && out != &holder)
            DropUnusedFormat(out);
        RDUseCountedFormat* effective = nullptr;
        const uint32_t asked = holder.computeEffectiveFieldFormat(&m_context, type, effective);
        EXPECT_EQ(asked, status);
        EXPECT_EQ(effective == &holder, out == &holder);
        if (asked == Status::Ok && effective && effective != &holder) {
            // A new effective holder deletes itself when its last use goes. Taking one use and
            // releasing it is therefore enough to dispose of it.
            effective->addUse();
            effective->releaseUse();
        }
        ClearCurrentError();
        return status == Status::Ok && out == &holder;
    };
    for (const List& list : lists) {
        // Counts the slots really tested, since the loop skips ids that do not attach and could
        // otherwise pass without checking a thing.
        size_t attached = 0;
        for (size_t index = 0; index < list.rows.size(); ++index) {
            const int32_t id = list.rows[index].internalId;
            SCOPED_TRACE(std::string(list.name) + " slot " + std::to_string(index));
            // A new holder for each slot, so the formula under test is the only one attached.
            RDFieldFormat holder;
            RDFormatOptionsBase* sub = holder.getSubFormat(list.slot);
            sub->setConditionFormula(conditionFormula(u"a", id), id);
            // An id of another category (the string list's first five) is
            // not attached by its id.
            if (!sub->getConditionFormula(id))
                continue;
            ++attached;
            EXPECT_FALSE(takenAsItIs(holder, list.valueType));
            // Setting a formula under the same id replaces the one before. The slot is now filled
            // but its formula has no text, and that must count like an empty slot.
            sub->setConditionFormula(conditionFormula(u"", id), id);
            EXPECT_TRUE(takenAsItIs(holder, list.valueType));
            sub->setConditionFormula(nullptr, id);
            EXPECT_TRUE(takenAsItIs(holder, list.valueType));
        }
        // In every list but the string one each row has to attach. The string list gives up its
        // first five ids, so two attached formulas are enough there.
        EXPECT_GE(attached, list.slot == Slot::StringSlot ? 2u : list.rows.size()) << list.name;
    }
}

// Whoever keeps that a holder is taken as it is asks again once the
// formula change count moved: it moves with each change that can make the
// holder evaluate, a formula held by any of its sub-formats or a held
// formula's text written, whether the holder then evaluates or not.
TEST_F(FieldFormatTest, WhatCanMakeAHolderEvaluateMovesTheFormulaChangeCount)
{
    RDFieldFormat holder;
    RDFormatOptionsBase* numbers = holder.getSubFormat(Slot::NumericSlot);
    RDFormatOptionsBase* common = holder.getSubFormat(Slot::CommonSlot);
    const int32_t numberId = RDNumericFormulaList::Rows[0].internalId;
    const int32_t commonId = RDCommonFieldFormat::FormulaId;
    // One formula starts without a text and the other with one, so the steps can tell attaching a
    // formula apart from giving it something to evaluate.
    RDFormulaFieldDefinition* decimals = conditionFormula(u"", numberId);
    RDFormulaFieldDefinition* suppress = conditionFormula(u"a", commonId);
    const auto write = [](RDFormulaFieldDefinition* formula, const char16_t* text) {
        // Changes the text and passes the formula's present syntax back, so the text is the only
        // thing that differs.
        formula->setFormulaText(CString(text), formula->getSyntax());
    };
    struct Step {
        const char* name;
        std::function<void()> change;
        bool evaluates;
    };
    // The steps build on one another and have to run in this order. After the fifth, both formulas
    // are attached with empty texts, so the holder is its own effective format again. The sixth
    // attaches a formula that is attached already: the answer stays the same, yet the count must
    // still move. The seventh makes the holder evaluate through the numeric formula alone.
    const Step steps[] = {
        {"a formula without a text held", [&] { numbers->setConditionFormula(decimals, numberId); }, false},
        {"its text written", [&] { write(decimals, u"a"); }, true},
        {"its text emptied", [&] { write(decimals, u""); }, false},
        {"a formula of a text held by the common sub-format",
            [&] { common->setConditionFormula(suppress, commonId); }, true},
        {"that formula's text emptied", [&] { write(suppress, u""); }, false},
        {"the first formula held again", [&] { numbers->setConditionFormula(decimals, numberId); }, false},
        {"its text written again", [&] { write(decimals, u"b"); }, true},
    };
    for (const Step& step : steps) {
        const uint64_t before = ConditionFormulaChangeCount();
        step.change();
        // Only growth is required, not a step of exactly one, because one change may be counted
        // more than once.
        EXPECT_GT(ConditionFormulaChangeCount(), before) << step.name;
        // A number value looks at both the numeric and the common sub-format, so a text in either
        // formula is enough to make the holder evaluate.
        EXPECT_EQ(holder.isOwnEffectiveFormat(&m_context, RDFieldDefinitionInterface::NumberType), !step.evaluates)
            << step.name;
    }
    // Both sub-formats let go of their formulas first, so the creation uses released last are the
    // ones that remain.
    numbers->setConditionFormula(nullptr, numberId);
    common->setConditionFormula(nullptr, commonId);
    releaseCreationUses();
}

// What a field object asks of the format in effect: read from the design
// holder itself when no formula changes it, from the slots of an effective
// holder otherwise (a sub-format the value type has no slot for tells
// nothing).
TEST_F(FieldFormatTest, TheDescriptionOfAnEffectiveFormatReadsItsSubFormats)
{
    struct Case {
        const char* name;
        // Changes the options of a new holder before it is described.
        std::function<void(RDFieldFormat&)> design;
        // The description of a Boolean value's effective holder, made by a
        // suppress-if-duplicated formula of this text ("duplicate" yields
        // 1, "unique" 0); none: of the design holder itself.
        const char16_t* formula;
        RDEffectiveFieldOptions expected;
    };
    // The arguments follow the order of the four fields: duplicates, numbers at zero, currency at
    // zero, plain string.
    const auto options = [](bool duplicated, bool numericZero, bool currencyZero, bool plain) {
        RDEffectiveFieldOptions made;
        made.suppressIfDuplicated = duplicated;
        made.numericSuppressIfZero = numericZero;
        made.currencySuppressIfZero = currencyZero;
        made.plainSingleLineString = plain;
        return made;
    };
    const Case cases[] = {
        {"the defaults", [](RDFieldFormat&) {}, nullptr, options(false, false, false, true)},
        {"suppressed when duplicated", [](RDFieldFormat& f) { f.getCommonFormat().setSuppressIfDuplicated(1); },
            nullptr, options(true, false, false, true)},
        {"numbers suppressed at zero", [](RDFieldFormat& f) { f.getNumericFormat().setSuppressIfZero(1); }, nullptr,
            options(false, true, false, true)},
        {"currency suppressed at zero", [](RDFieldFormat& f) { f.getCurrencyFormat().setSuppressIfZero(1); },
            nullptr, options(false, false, true, true)},
        {"double line spacing", [](RDFieldFormat& f) { f.getStringFormat().setLineSpacing(0x20000, 0); }, nullptr,
            options(false, false, false, false)},
        {"a reading order of its own", [](RDFieldFormat& f) { f.getStringFormat().setReadingOrder(1); }, nullptr,
            options(false, false, false, false)},
        {"a formula's holder has only the Boolean slots",
            [](RDFieldFormat& f) {
                // Neither setting shows in the expected description. The effective holder of a
                // Boolean value has no numeric and no string slot, so zero suppression reads as
                // off and the string reads as a plain single line, whatever the design says.
                f.getNumericFormat().setSuppressIfZero(1);
                f.getStringFormat().setLineSpacing(0x20000, 0);
            },
            u"duplicate", options(true, false, false, true)},
        {"a formula's holder shows duplicates the design suppresses",
            [](RDFieldFormat& f) { f.getCommonFormat().setSuppressIfDuplicated(1); }, u"unique",
            options(false, false, false, true)},
    };
    m_services.yieldsFlag(u"duplicate", 1);
    m_services.yieldsFlag(u"unique", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RDFieldFormat holder;
        c.design(holder);
        // Without a formula the design holder is described against itself.
        RDUseCountedFormat* effective = &holder;
        if (c.formula) {
            holder.getCommonFormat().setSuppressIfDuplicatedFormula(conditionFormula(c.formula, 1));
            RDFieldFormatInstance* out = nullptr;
            ASSERT_EQ(holder.computeEffectiveFormat(&m_context, RDFieldDefinitionInterface::BooleanType, out, 0, 0),
                Status::Ok);
            ASSERT_NE(out, &holder);
            // Keeps the new holder alive while it is described; the release at the end of the loop
            // is its counterpart and must not be made for the design holder.
            out->addUse();
            effective = out;
        }
        const RDEffectiveFieldOptions got = holder.describeEffective(*effective);
        EXPECT_EQ(got.suppressIfDuplicated, c.expected.suppressIfDuplicated);
        EXPECT_EQ(got.numericSuppressIfZero, c.expected.numericSuppressIfZero);
        EXPECT_EQ(got.currencySuppressIfZero, c.expected.currencySuppressIfZero);
        EXPECT_EQ(got.plainSingleLineString, c.expected.plainSingleLineString);
        // The shorter question about duplicates must agree with the full description.
        EXPECT_EQ(holder.suppressesDuplicates(*effective), c.expected.suppressIfDuplicated);
        if (effective != &holder)
            effective->releaseUse();
    }
}

TEST_F(FieldFormatTest, AFormulaGivesANewHolderWithExactlyTheSlotsOfTheValueType)
{
    RDFieldFormat holder;
    // Attached to the currency sub-format alone. Numeric has the same class and the same formula
    // ids, so a number value shows whether the two are kept apart.
    holder.getCurrencyFormat().setConditionFormula(conditionFormula(u"decimals", 6, 24), 6);
    m_services.yieldsNumber(u"decimals", 0);
    RDFieldFormatInstance* out = nullptr;
    ASSERT_EQ(holder.computeEffectiveFormat(&m_context, RDFieldDefinitionInterface::NumberType, out, 0, 0), Status::Ok);
    EXPECT_EQ(out, &holder) << "the formula is in the currency sub-format";

    ASSERT_EQ(holder.computeEffectiveFormat(&m_context, RDFieldDefinitionInterface::CurrencyType, out, 0, 0),
        Status::Ok);
    ASSERT_NE(out, &holder);
    out->addUse();
    // All bits are set although just two slots are filled, so code that reads an effective holder
    // has to test the slot for null and cannot go by the mask.
    EXPECT_EQ(out->getSetMask(), 0xFFu);
    EXPECT_TRUE(out->deletesWhenUnused());
    // A sub-format without a formula to evaluate is shared and not copied: the slot points into
    // the design holder.
    EXPECT_EQ(out->getSubFormat(Slot::CommonSlot), &holder.getCommonFormat());
    auto* currency = dynamic_cast<RDNumericFieldFormatInstance*>(out->getSubFormat(Slot::CurrencySlot));
    ASSERT_NE(currency, nullptr);
    EXPECT_NE(currency, &holder.getCurrencyFormat());
    // The formula's 0 lands in the new object; the design's own currency sub-format is a different
    // one.
    EXPECT_EQ(currency->getDecimalPlaces(), 0);
    for (Slot slot : {Slot::NumericSlot, Slot::BooleanSlot, Slot::DateSlot, Slot::TimeSlot, Slot::DateTimeSlot,
             Slot::StringSlot})
        EXPECT_EQ(out->getSubFormat(slot), nullptr) << slot;
    // The design holder does not count as a user of its own sub-formats, so this 1 is the
    // effective holder's and falls to 0 when that holder goes.
    EXPECT_EQ(holder.getCommonFormat().getUseCount(), 1) << "the effective holder uses the design sub-format";
    out->releaseUse();
    EXPECT_EQ(holder.getCommonFormat().getUseCount(), 0);
}

// What the value paths ask instead of a cast: a whole field format, a copy
// of one, an instance holder and the sub-formats each answer what the cast
// finds.
TEST_F(FieldFormatTest, AFormatIsAWholeFieldFormatExactlyWhenACastFindsOne)
{
    RDFieldFormat holder;
    RDFieldFormat copy(holder, false);
    RDFieldFormatInstance instance(holder);
    // Mixes the two classes of holder with design sub-formats and one sub-format taken from an
    // instance, so both answers, a holder and null, occur.
    const std::vector<RDUseCountedFormat*> formats = {&holder, &copy, &instance, &holder.getCommonFormat(),
        &holder.getCurrencyFormat(), &holder.getStringFormat(), instance.getSubFormat(Slot::DateSlot)};
    for (size_t i = 0; i < formats.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(formats[i], nullptr);
        EXPECT_EQ(formats[i]->asFieldFormat(), dynamic_cast<RDFieldFormat*>(formats[i]));
    }
    EXPECT_EQ(holder.asFieldFormat(), &holder);
    // Asked through the other base as well, where the pointer may need adjusting to reach the same
    // object.
    EXPECT_EQ(static_cast<RDFieldFormatInterface&>(copy).asFieldFormat(), &copy);
    EXPECT_EQ(instance.asFieldFormat(), nullptr);
}

TEST_F(FieldFormatTest, ACommonFormulaAppliesToEveryValueType)
{
    RDFieldFormat holder;
    holder.getCommonFormat().setSuppressIfDuplicatedFormula(conditionFormula(u"duplicate", 1));
    m_services.yieldsFlag(u"duplicate", 1);
    RDFieldFormatInstance* out = nullptr;
    ASSERT_EQ(holder.computeEffectiveFormat(&m_context, RDFieldDefinitionInterface::BooleanType, out, 0, 0),
        Status::Ok);
    ASSERT_NE(out, &holder);
    out->addUse();
    auto* common = dynamic_cast<RDCommonFieldFormatInstance*>(out->getSubFormat(Slot::CommonSlot));
    ASSERT_NE(common, nullptr);
    // The reverse of the currency case: here the common sub-format is evaluated into a new object,
    // while the Boolean one has no formula and is shared.
    EXPECT_NE(common, &holder.getCommonFormat());
    EXPECT_EQ(common->getSuppressIfDuplicated(), 1);
    EXPECT_EQ(out->getSubFormat(Slot::BooleanSlot), &holder.getBooleanFormat());
    out->releaseUse();
    // A value type without a sub-format fails even then, and drops what
    // was made.
    EXPECT_EQ(holder.computeEffectiveFormat(&m_context, 14, out, 0, 0), Status::NotSupported);
    EXPECT_EQ(out, nullptr);
}

TEST_F(FieldFormatTest, AFailingEvaluationLeavesNothingBehind)
{
    RDFieldFormat holder;
    holder.getCommonFormat().setSuppressIfDuplicatedFormula(conditionFormula(u"duplicate", 1));
    // One formula succeeds and the other fails: the flag yields 1, which the common sub-format
    // takes, but 900 is refused as an output type. The call as a whole must then fail.
    holder.getBooleanFormat().setOutputTypeFormula(conditionFormula(u"type", 15, 21));
    m_services.yieldsFlag(u"duplicate", 1);
    m_services.yieldsNumber(u"type", 900);
    RDFieldFormatInstance* out = &holder;
    EXPECT_EQ(holder.computeEffectiveFormat(&m_context, RDFieldDefinitionInterface::BooleanType, out, 0, 0), 28931u);
    EXPECT_EQ(out, nullptr);
    // Shows that no use of the design sub-format is left over from the holder that was given up.
    EXPECT_EQ(holder.getCommonFormat().getUseCount(), 0);
}

TEST_F(FieldFormatTest, AFormulaOnlyInTheDateSubFormatGivesADateTimeValueANewDateInstance)
{
    RDFormulaFieldDefinition* formula = conditionFormula(u"{@Order Date} > 1", 17, 6);
    auto reader = reporttest::readerOf(ArchiveKind::plain, &m_report,
        reporttest::writeRecords(
            ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) { return writeDateRecords(archive, formula); }));
    RDFieldFormat holder;
    ASSERT_EQ(holder.getDateFormat().readRecord(*reader), Status::Ok);
    // The 100 is evaluated into day-month-year, while the design's records say month-day-year, so
    // the new order can only come from the formula.
    m_services.yieldsNumber(u"{@Order Date} > 1", 100);
    RDFieldFormatInstance* out = &holder;
    ASSERT_EQ(holder.computeEffectiveFormat(&m_context, RDFieldDefinitionInterface::DateTimeType, out, 0, 0),
        Status::Ok);
    ASSERT_NE(out, &holder);
    out->addUse();
    auto* date = dynamic_cast<RDDateFieldFormatInstance*>(out->getSubFormat(Slot::DateSlot));
    ASSERT_NE(date, nullptr);
    EXPECT_NE(date, &holder.getDateFormat());
    EXPECT_EQ(date->getDateOrder(), RDDateFieldFormat::DayMonthYear);
    // An option without a formula is carried over from the design into the new date sub-format.
    EXPECT_EQ(date->getMonthType(), RDDateFieldFormat::LongMonth);
    EXPECT_EQ(out->getSubFormat(Slot::TimeSlot), &holder.getTimeFormat());
    EXPECT_EQ(out->getSubFormat(Slot::DateTimeSlot), &holder.getDateTimeFormat());
    out->releaseUse();
    // A missing context gives back the design holder even with the formula attached.
    EXPECT_EQ(holder.computeEffectiveFormat(nullptr, RDFieldDefinitionInterface::DateTimeType, out, 0, 0), Status::Ok);
    EXPECT_EQ(out, &holder);
    // A time value has no use for the date sub-format, so its formula is not evaluated.
    EXPECT_EQ(holder.computeEffectiveFormat(&m_context, RDFieldDefinitionInterface::TimeType, out, 0, 0), Status::Ok);
    EXPECT_EQ(out, &holder);
}

TEST_F(FieldFormatTest, AnEffectiveHolderOutlivesTheDesignHolderItUses)
{
    // Made with new so that it can be deleted before the effective holder that shares its common
    // sub-format.
    auto* holder = new RDFieldFormat;
    holder->getNumericFormat().setConditionFormula(conditionFormula(u"decimals", 6, 24), 6);
    m_services.yieldsNumber(u"decimals", 100);
    RDFieldFormatInstance* out = nullptr;
    ASSERT_EQ(holder->computeEffectiveFormat(&m_context, RDFieldDefinitionInterface::NumberType, out, 0, 0),
        Status::Ok);
    out->addUse();
    // The design holder goes while its common sub-format still has a user. That is reported as an
    // error, but the sub-format has to stay readable until the effective holder lets go of it.
    delete holder;
    EXPECT_EQ(reporttest::currentErrorCode(), Status::NotSupported) << "the common sub-format was still used";
    auto* common = dynamic_cast<RDCommonFieldFormatInstance*>(out->getSubFormat(Slot::CommonSlot));
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->getUseSystemDefaults(), 1);
    out->releaseUse();
}

TEST_F(FieldFormatTest, IntersectionWithAPartialHolderKeepsEverySlot)
{
    RDFieldFormat holder;
    RDFieldFormat partial;
    // All sub-formats count except the currency one, 0xFF without that one bit. The object itself
    // is still in its slot.
    partial.setSetMask(0xFF & ~RDFieldFormatInstance::CurrencyBit);
    partial.getNumericFormat().setDecimalPlaces(4);
    // Intersecting narrows the mask and, in sub-formats both sides count, drops the options that
    // differ: 2 decimals against 4 leaves the numeric one without its decimal places bit. The
    // currency sub-format is not compared, so its options stay as they were.
    holder.intersectWith(partial);
    EXPECT_EQ(holder.getSetMask(), 0xFFu & ~RDFieldFormatInstance::CurrencyBit);
    EXPECT_NE(holder.getSubFormat(Slot::CurrencySlot), nullptr);
    EXPECT_FALSE(holder.getNumericFormat().carries(RDNumericFieldFormatInstance::DecimalPlacesBit));
    EXPECT_TRUE(holder.getCurrencyFormat().carries(RDNumericFieldFormatInstance::DecimalPlacesBit));
    // Storing still finds all eight.
    EXPECT_EQ(topLevelTags(ArchiveKind::plain, [&](CSRecordArchive& archive) { return holder.store(archive); }).size(),
        10u);
}

TEST_F(FieldFormatTest, TheStringSubFormatCountsOnlyWhenAsked)
{
    RDFieldFormat edited;
    RDFieldFormat holder;
    auto reader = reporttest::readerOf(ArchiveKind::plain, &m_report,
        reporttest::writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
            // Builds a string sub-format by hand whose indents differ from the defaults, so the
            // two holders differ in the string sub-format and nowhere else.
            uint32_t status = archive.beginRecord(RDStringFieldFormat::RecordTag, 0x700, 2);
            status = status ? status : archive.beginRecord(RDStringFieldFormat::InstanceRecordTag, 0x700, 1);
            status = status ? status : archive.writePackedWord(0);
            for (int32_t indent : {720, 360, 180})
                status = status ? status : archive.writeLong(indent);
            status = status ? status : archive.writeWord(3);
            status = status ? status : archive.endRecord();
            // Five null references follow the inner record, one for each formula place this record
            // has.
            for (int32_t formula = 0; formula < 5; ++formula)
                status = status ? status : RDFieldManagerInterface::storeReference(nullptr, archive);
            return status ? status : archive.endRecord();
        }));
    ASSERT_EQ(edited.getStringFormat().readRecord(*reader), Status::Ok);
    EXPECT_EQ(edited.getStringFormat().getFirstLineIndent(), 720);
    EXPECT_EQ(edited.getStringFormat().getLeftIndent(), 360);
    EXPECT_EQ(edited.getStringFormat().getRightIndent(), 180);
    // The second argument decides whether the string sub-format is compared. It holds the only
    // difference, so the answer turns from no to yes.
    EXPECT_FALSE(holder.wouldChange(edited, false));
    EXPECT_TRUE(holder.wouldChange(edited, true));
    holder.mergeFrom(edited);
    EXPECT_EQ(holder.getStringFormat().getLeftIndent(), 360);
    // The merge took over the string options without being asked to, so even the full comparison
    // finds nothing left to change.
    EXPECT_FALSE(holder.wouldChange(edited, true));
}

TEST_F(FieldFormatTest, CopiesDuplicateFormulasAndAssignmentKeepsEverySlot)
{
    RDFieldFormat holder;
    holder.getBooleanFormat().setOutputTypeFormula(conditionFormula(u"1", 15, 21));
    holder.getNumericFormat().setDecimalPlaces(5);
    RDFieldFormat copy(holder, true);
    EXPECT_TRUE(copy.deletesWhenUnused());
    ASSERT_NE(copy.getBooleanFormat().getOutputTypeFormula(), nullptr);
    // The copy has a formula of its own, so changing one holder's formula leaves the other's
    // alone.
    EXPECT_NE(copy.getBooleanFormat().getOutputTypeFormula(), holder.getBooleanFormat().getOutputTypeFormula());
    EXPECT_EQ(copy.getNumericFormat().getDecimalPlaces(), 5);
    RDFieldFormat partial;
    // Only the common sub-format counts, but the mask does not limit the assignment: it is copied
    // along, and all eight slots take over the source's content. The Boolean formula is therefore
    // gone, and the decimals go from 5 back to the default 2.
    partial.setSetMask(RDFieldFormatInstance::CommonBit);
    copy = partial;
    EXPECT_EQ(copy.getSetMask(), RDFieldFormatInstance::CommonBit);
    for (int32_t slot = 0; slot < RDFieldFormatInstance::SlotCount; ++slot)
        EXPECT_NE(copy.getSubFormat(slot), nullptr) << slot;
    EXPECT_EQ(copy.getBooleanFormat().getOutputTypeFormula(), nullptr);
    EXPECT_EQ(copy.getNumericFormat().getDecimalPlaces(), 2);
}

TEST_F(FieldFormatTest, AFlattenedHolderHasNoFormulas)
{
    RDFieldFormat holder;
    holder.getBooleanFormat().setOutputType(4);
    holder.getBooleanFormat().setOutputTypeFormula(conditionFormula(u"1", 15, 21));
    // Building an instance from a design holder turns the sub-formats into their classes without
    // formulas. The failed cast below shows that the result is not a design Boolean format, though
    // its output type came along.
    RDFieldFormatInstance flat(holder);
    auto* boolean = flat.getSubFormat(Slot::BooleanSlot);
    ASSERT_NE(boolean, nullptr);
    EXPECT_EQ(dynamic_cast<RDBooleanFieldFormat*>(boolean), nullptr);
    EXPECT_EQ(static_cast<RDBooleanFieldFormatInstance*>(boolean)->getOutputType(), 4);
    holder.getBooleanFormat().setOutputType(1);
    // Overwrites the sub-formats that are already there, so a pointer taken earlier stays valid
    // and sees the new value, 1 in place of 4.
    EXPECT_EQ(flat.assignInstance(holder), Status::Ok);
    EXPECT_EQ(flat.getSubFormat(Slot::BooleanSlot), boolean) << "overwritten in place";
    EXPECT_EQ(static_cast<RDBooleanFieldFormatInstance*>(boolean)->getOutputType(), 1);
}

TEST_F(FieldFormatTest, PercentFormatsShowATrailingFloatingSign)
{
    RDFieldFormat holder;
    // Switches both the numeric and the currency sub-format, whatever kind of value the field has.
    SetPercentFormat(holder, 1);
    for (RDNumericFieldFormat* numeric : {&holder.getNumericFormat(), &holder.getCurrencyFormat()}) {
        EXPECT_EQ(numeric->getCurrencySymbol(), CString(u"%"));
        EXPECT_EQ(numeric->getCurrencyPositionType(), 3);
        EXPECT_EQ(numeric->getCurrencySymbolType(), 2);
    }
    // Setting the percent format also ends the use of system defaults, which would otherwise
    // compete with the symbol just set.
    EXPECT_EQ(holder.getCommonFormat().getUseSystemDefaults(), 0);
    SetPercentFormat(holder, 0);
    // Off again: the symbols of the number and currency defaults (the
    // locale's currency for amounts, none for numbers).
    const VDefaultFieldFormatSettings* defaults = GetDefaultFieldFormatSettings();
    ASSERT_NE(defaults, nullptr);
    // Each sub-format is compared with the defaults of its own value type, 6 for numbers and 7 for
    // currency.
    const RDNumericFieldFormat& number = defaults->getSettingsForValueType(6)->getNumericFormat();
    const RDNumericFieldFormat& currency = defaults->getSettingsForValueType(7)->getCurrencyFormat();
    // The two defaults differ, 0 here and 2 for currency. With percent on both sub-formats had 2,
    // so the numeric one has to change back, and restoring one set of symbols to both would be
    // noticed.
    EXPECT_EQ(number.getCurrencySymbolType(), 0);
    EXPECT_EQ(currency.getCurrencySymbolType(), 2) << "a locale's amounts show their symbol";
    const std::pair<const RDNumericFieldFormat*, const RDNumericFieldFormat*> pairs[] = {
        {&holder.getNumericFormat(), &number}, {&holder.getCurrencyFormat(), &currency}};
    for (const auto& [numeric, expected] : pairs) {
        EXPECT_EQ(numeric->getCurrencySymbol(), expected->getCurrencySymbol());
        EXPECT_EQ(numeric->getCurrencyPositionType(), expected->getCurrencyPositionType());
        EXPECT_EQ(numeric->getCurrencySymbolType(), expected->getCurrencySymbolType());
    }
}

TEST_F(FieldFormatTest, ClearingSystemDefaultsNeedsAChange)
{
    RDFieldFormat holder;
    // With false as the last argument nothing was changed, so the flag must stay on.
    EXPECT_EQ(ClearUseSystemDefaults(holder, RDFieldDefinitionInterface::NumberType, false), Status::Ok);
    EXPECT_EQ(holder.getCommonFormat().getUseSystemDefaults(), 1);
    EXPECT_EQ(ClearUseSystemDefaults(holder, RDFieldDefinitionInterface::NumberType, true), Status::Ok);
    EXPECT_EQ(holder.getCommonFormat().getUseSystemDefaults(), 0);
    // A number value clears the common flag but leaves the date sub-format's Windows default
    // alone; a time value clears that too, even when the common flag is off already.
    EXPECT_EQ(holder.getDateFormat().getWindowsDefaultType(), RDDateFieldFormat::UseWindowsShortDate);
    EXPECT_EQ(ClearUseSystemDefaults(holder, RDFieldDefinitionInterface::TimeType, true), Status::Ok);
    EXPECT_EQ(holder.getDateFormat().getWindowsDefaultType(), RDDateFieldFormat::NotUsingWindowsDefaults);
}

TEST_F(FieldFormatTest, OptionCopiesRestoreEverySubFormat)
{
    RDFormulaFieldDefinition* formula = conditionFormula(u"{@Order Date} > 1", 17, 6);
    auto reader = reporttest::readerOf(ArchiveKind::plain, &m_report,
        reporttest::writeRecords(
            ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) { return writeDateRecords(archive, formula); }));
    RDFieldFormat holder;
    ASSERT_EQ(holder.getDateFormat().readRecord(*reader), Status::Ok);
    holder.getBooleanFormat().setOutputType(4);
    holder.getCurrencyFormat().setCurrencySymbol(CString(u"\u00a5"));
    // Options go through the plain archive here and not through records. Three sub-formats differ
    // from the defaults, so that a restored holder cannot pass by being new.
    reporttest::LegacyBytes bytes([&](CSArchive& archive) { return holder.writeOptionValues(archive); });
    RDFieldFormat restored;
    // The report's fields are passed along because a formula has to be found or made again for the
    // date sub-format.
    EXPECT_EQ(bytes.read([&](CSArchive& archive) { return restored.readOptionValues(archive, m_report.fields); }),
        Status::Ok);
    EXPECT_EQ(restored.getBooleanFormat().getOutputType(), 4);
    EXPECT_EQ(restored.getCurrencyFormat().getCurrencySymbol(), CString(u"\u00a5"));
    EXPECT_EQ(restored.getDateFormat().getDateOrder(), RDDateFieldFormat::MonthDayYear);
    EXPECT_EQ(restored.getDateFormat().getFirstSeparator(), CString(u"/"));
    ASSERT_NE(restored.getDateFormat().getConditionFormula(17), nullptr);
    // Compares the text and not the pointer, so the test does not settle whether the restored
    // holder has the same formula object.
    EXPECT_EQ(restored.getDateFormat().getConditionFormula(17)->getFormulaText(), CString(u"{@Order Date} > 1"));
}

TEST_F(FieldFormatTest, TheLegacyFormIsReadThroughEverySubFormat)
{
    // The holder's two version words, then the eight sub-formats in their
    // legacy forms.
    reporttest::LegacyBytes bytes([&](CSArchive& archive) {
        // Shared by all the helper functions below, so a failed write stops the later ones
        // wherever they are made.
        uint32_t status = 0;
        const auto words = [&](std::initializer_list<uint16_t> values) {
            for (uint16_t value : values)
                status = status ? status : archive.writeWordSafe(value);
        };
        words({0x500, 0x500});
        words({0x500, 0x500, 1, 1, 0x500});
        status = status ? status : archive.writeObjectSafe(nullptr);
        // Two passes with the same content, since the currency and the numeric sub-format share
        // one legacy form. Each ends with thirteen null formulas.
        for (int numeric = 0; numeric < 2; ++numeric) {
            words({0x500, 0x500, 0, 1, 1, 1, 2, 9, 0, 0, 0});
            for (const char16_t* text : {u",", u".", u"$"})
                status = status ? status : archive.writeStringSafe(CString(text));
            words({1, 0x500});
            for (int i = 0; i < 13; ++i)
                status = status ? status : archive.writeObjectSafe(nullptr);
        }
        words({0x500, 0x500, 3, 0x500});
        status = status ? status : archive.writeObjectSafe(nullptr);
        const auto texts = [&](std::initializer_list<const char16_t*> values) {
            for (const char16_t* value : values)
                status = status ? status : archive.writeStringSafe(CString(value));
        };
        // The number of formulas differs from one sub-format to the next: 1, 13, 13, 1, 9, 9, 2
        // and 5. The legacy form has no record lengths to resume from, so a wrong count would
        // shift everything that follows.
        const auto noFormulas = [&](int count) {
            for (int i = 0; i < count; ++i)
                status = status ? status : archive.writeObjectSafe(nullptr);
        };
        words({0x500, 0x500, 2, 1, 3, 0, 1, 2});
        texts({u" ", u", ", u" "});
        words({0x500});
        noFormulas(9);
        words({0x500, 0x500, 1, 0, 1, 0, 2});
        // In order: morning text, afternoon text, hour-minute separator and minute-second
        // separator.
        texts({u"am", u"pm", u".", u"'"});
        words({0x500});
        noFormulas(9);
        words({0x500, 0x500, 1});
        texts({u" T "});
        words({0x500});
        noFormulas(2);
        // The 0 after the two version words is the word wrap option, stored ahead of the three
        // indents; a new holder has 1 there.
        words({0x500, 0x500, 0});
        for (int32_t indent : {100, 200, 300})
            status = status ? status : archive.writeLongSafe(indent);
        words({4, 0x500});
        noFormulas(5);
        return status;
    });
    RDFieldFormat holder;
    // The archive is opened for loading here, so serialize reads.
    EXPECT_EQ(bytes.read([&](CSArchive& archive) { return holder.serialize(archive); }), Status::Ok);
    EXPECT_EQ(holder.getCommonFormat().getSuppressIfDuplicated(), 1);
    EXPECT_EQ(holder.getBooleanFormat().getOutputType(), 3);
    EXPECT_EQ(holder.getDateFormat().getDateOrder(), RDDateFieldFormat::MonthDayYear);
    EXPECT_EQ(holder.getDateFormat().getWindowsDefaultType(), RDDateFieldFormat::NotUsingWindowsDefaults);
    EXPECT_EQ(holder.getDateFormat().getSecondSeparator(), CString(u", "));
    EXPECT_EQ(holder.getTimeFormat().getTimeBase(), 1);
    EXPECT_EQ(holder.getTimeFormat().getAmString(), CString(u"am"));
    EXPECT_EQ(holder.getTimeFormat().getMinuteSecondSeparator(), CString(u"'"));
    EXPECT_EQ(holder.getDateTimeFormat().getDateTimeOrder(), 1);
    EXPECT_EQ(holder.getDateTimeFormat().getDateTimeSeparator(), CString(u" T "));
    EXPECT_EQ(holder.getStringFormat().getWordWrap(), 0);
    EXPECT_EQ(holder.getStringFormat().getRightIndent(), 300);
    // One of the last values written. Finding it right shows that the reading stayed in step
    // through the sub-formats before it.
    EXPECT_EQ(holder.getStringFormat().getMaxNumberOfLines(), 4);
}

} // namespace
