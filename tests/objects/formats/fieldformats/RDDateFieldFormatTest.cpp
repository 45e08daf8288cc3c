/*
 * Tests the date format, which pairs fifteen option values with fifteen formulas, and beside it
 * the formula ids of the time, date-time and string formats and the default formats taken from the
 * locale. Formulas are addressed by internal ids, while records keep them in the order of
 * RecordIds, so a reference is recognised by position alone. The storage tests fill a format with
 * setEveryValue, pass it through an archive and check the copy with expectEveryValue. The
 * evaluation tests script results in m_services first, and hold a use on the computed instance
 * while they inspect it.
 */
#include "objects/formats/fieldformats/RDDateFieldFormat.h"

#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "objects/formats/shared/ConditionFormulaIdentities.h"
#include "objects/formats/shared/RDConditionFormula.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "tests/objects/formats/FormatTestSupport.h"

using namespace objectstest;
using reporttest::LegacyBytes;

namespace {

using Date = RDDateFieldFormatInstance;

// The fifteen ids in the order record 243 keeps them.
constexpr int32_t RecordIds[] = {17, 18, 19, 20, 23, 16, 71, 72, 73, 21, 22, 74, 24, 75, 78};

// Keeps the filling and the checking of the fifteen values side by side. A value changed in
// setEveryValue has to be changed in expectEveryValue too, or every storage test built on the pair
// fails.
class DateFieldFormatTest : public FormatTest {
protected:
    static void setEveryValue(Date& format)
    {
        // 2 is the choice that uses neither of the locale's dates, so the remaining values are the
        // ones that describe the format. The five separators all differ, which exposes a reader
        // that mixes up their order.
        format.setWindowsDefaultType(2);
        format.setDateOrder(1);
        format.setYearType(1);
        format.setMonthType(3);
        format.setDayType(0);
        format.setFirstSeparator(CString(u". "));
        format.setSecondSeparator(CString(u" / "));
        format.setDayOfWeekType(1);
        format.setDayOfWeekPosition(1);
        format.setDayOfWeekEnclosure(4);
        format.setDayOfWeekSeparator(CString(u" - "));
        format.setEraType(0);
        format.setCalendarType(3);
        format.setPrefixSeparator(CString(u"<"));
        format.setSuffixSeparator(CString(u">"));
    }

    static void expectEveryValue(const Date& format)
    {
        EXPECT_EQ(format.getWindowsDefaultType(), 2);
        EXPECT_EQ(format.getDateOrder(), 1);
        EXPECT_EQ(format.getYearType(), 1);
        EXPECT_EQ(format.getMonthType(), 3);
        EXPECT_EQ(format.getDayType(), 0);
        EXPECT_EQ(format.getFirstSeparator(), CString(u". "));
        EXPECT_EQ(format.getSecondSeparator(), CString(u" / "));
        EXPECT_EQ(format.getDayOfWeekType(), 1);
        EXPECT_EQ(format.getDayOfWeekPosition(), 1);
        EXPECT_EQ(format.getDayOfWeekEnclosure(), 4);
        EXPECT_EQ(format.getDayOfWeekSeparator(), CString(u" - "));
        EXPECT_EQ(format.getEraType(), 0);
        EXPECT_EQ(format.getCalendarType(), 3);
        EXPECT_EQ(format.getPrefixSeparator(), CString(u"<"));
        EXPECT_EQ(format.getSuffixSeparator(), CString(u">"));
    }

    // Record 242 as a writer from before the enclosure wrote it, and
    // record 243 around it with fourteen references.
    uint32_t writeOlderRecords(CSRecordArchive& archive, RDFormulaFieldDefinition* order)
    {
        // The instance record is nested in the format's record, so it must be ended before the
        // references are written. It holds eight numbers, five texts and one more number: fourteen
        // of the fifteen values, with the enclosure left out.
        uint32_t status = archive.beginRecord(RDDateFieldFormat::RecordTag, 0x700, 4);
        status = status ? status : archive.beginRecord(Date::RecordTag, 0x700, 2);
        for (uint16_t word : {2, 0, 2, 0, 0, 2, 2, 1})
            status = status ? status : archive.writePackedWord(word);
        for (const char16_t* text : {u"", u" ", u", ", u"", u", "})
            status = status ? status : archive.writeString(text);
        status = status ? status : archive.writePackedWord(1);
        status = status ? status : archive.endRecord();
        // The caller's formula goes first, where a reader expects id 17. Thirteen null references
        // follow and make fourteen, so there is none for the last id, 78.
        status = status ? status : RDFieldManagerInterface::storeReference(order, archive);
        for (int32_t i = 1; i < 14; ++i)
            status = status ? status : RDFieldManagerInterface::storeReference(nullptr, archive);
        return status ? status : archive.endRecord();
    }
};

TEST_F(DateFieldFormatTest, NewFormatsUseTheLocalesShortDateAndCarryEveryOptionAndFormula)
{
    Date instance;
    // Fifteen options fill the bits of 0x7FFF. The full format has the same fifteen bits again for
    // its formulas, moved up by 16 to 0x7FFF0000, and the two together are 0x7FFF7FFF.
    EXPECT_EQ(instance.getSetMask(), 0x7FFFu);
    EXPECT_EQ(instance.getWindowsDefaultType(), Date::UseWindowsShortDate);
    EXPECT_EQ(instance.getMonthType(), Date::LeadingZeroNumericMonth);
    EXPECT_EQ(instance.getFirstSeparator(), CString(u"-"));
    EXPECT_EQ(instance.getDayOfWeekType(), Date::NoDayOfWeek);
    EXPECT_EQ(instance.getEraType(), Date::NoEra);
    EXPECT_EQ(instance.getCalendarType(), 1);
    RDDateFieldFormat format;
    EXPECT_EQ(format.getSetMask(), 0x7FFF7FFFu);
    EXPECT_EQ(format.getDesignerPageValue(), 0);
    EXPECT_FALSE(format.deletesWhenUnused());
}

TEST_F(DateFieldFormatTest, EveryValueAndFormulaRoundTripsThroughTheRecordsInTheirOrder)
{
    for (ArchiveKind kind : {ArchiveKind::plain, ArchiveKind::reportFile}) {
        SCOPED_TRACE(reporttest::kindName(kind));
        RDDateFieldFormat format;
        setEveryValue(format);
        // Each formula gets the same text, so only its pointer and its name, taken from the id,
        // can show that it came back in the right place.
        for (int32_t id : RecordIds)
            format.setConditionFormula(conditionFormula(u"1", id), id);
        RDDateFieldFormat read;
        roundTrip(kind, [&](CSRecordArchive& archive) { return format.store(archive); },
            [&](CSRecordArchive& archive) { return read.readRecord(archive); });
        expectEveryValue(read);
        for (int32_t id : RecordIds) {
            SCOPED_TRACE(id);
            ASSERT_NE(read.getConditionFormula(id), nullptr);
            EXPECT_EQ(read.getConditionFormula(id), format.getConditionFormula(id));
            EXPECT_EQ(read.getConditionFormula(id)->getName(), CString(GetFormatFormulaName(id)));
        }
        // The references follow the instance record in the order of their ids above.
        std::vector<RDFormulaFieldDefinition*> stored;
        // Stored a second time and taken apart by hand. A reader and a writer that shared the same
        // wrong order would still agree in the first pass, but not with RecordIds here.
        roundTrip(kind, [&](CSRecordArchive& archive) { return format.store(archive); },
            [&](CSRecordArchive& archive) {
                uint16_t version = 0x700;
                uint32_t length = 0;
                uint32_t status = archive.findRecord(RDDateFieldFormat::RecordTag, version, 101, length);
                Date values;
                // The instance record has to be consumed before the references, which start
                // directly behind it.
                status = status ? status : values.readInstanceRecord(archive);
                // Stops at the first reference that fails, so the size check below reports a short
                // list before its entries are compared.
                for (size_t i = 0; i < std::size(RecordIds) && !status; ++i) {
                    RDFormulaFieldDefinition* formula = nullptr;
                    status = LoadFormulaReference(archive, formula);
                    stored.push_back(formula);
                }
                return status ? status : archive.endRecordRead();
            });
        ASSERT_EQ(stored.size(), std::size(RecordIds));
        for (size_t i = 0; i < stored.size(); ++i)
            EXPECT_EQ(stored[i], format.getConditionFormula(RecordIds[i])) << RecordIds[i];
        // Every pass makes fifteen new formulas, so their creation uses are released before the
        // next archive kind begins.
        releaseCreationUses();
    }
}

TEST_F(DateFieldFormatTest, AFileFromBeforeTheEnclosureReadsWithNoneAndNoEnclosureFormula)
{
    RDFormulaFieldDefinition* order = conditionFormula(u"2", 17);
    RDDateFieldFormat read;
    // Set before reading to show that the reader does not reset a value the record lacks. The
    // result therefore depends on the object that is read into.
    read.setDayOfWeekEnclosure(3);
    roundTrip(ArchiveKind::reportFile, [&](CSRecordArchive& archive) { return writeOlderRecords(archive, order); },
        [&](CSRecordArchive& archive) { return read.readRecord(archive); });
    EXPECT_EQ(read.getDateOrder(), Date::MonthDayYear);
    EXPECT_EQ(read.getMonthType(), Date::ShortMonth);
    EXPECT_EQ(read.getDayOfWeekPosition(), 1);
    EXPECT_EQ(read.getDayOfWeekEnclosure(), 3) << "a record without it keeps the value";
    EXPECT_EQ(read.getConditionFormula(17), order);
    // Id 78 belongs to the enclosure and comes last in the record order, so a list of fourteen
    // references leaves just this one out.
    EXPECT_EQ(read.getConditionFormula(78), nullptr);
    // The same records read into a new format end with 0, its initial enclosure.
    RDDateFieldFormat fresh;
    roundTrip(ArchiveKind::plain, [&](CSRecordArchive& archive) { return writeOlderRecords(archive, order); },
        [&](CSRecordArchive& archive) { return fresh.readRecord(archive); });
    EXPECT_EQ(fresh.getDayOfWeekEnclosure(), 0);
}

TEST_F(DateFieldFormatTest, AReferenceToAFormulaThatIsNoConditionFormulaIsDropped)
{
    auto* plain = new RDFormulaFieldDefinition(m_report.fields, CString(u"plain"),
        RDFieldDefinitionInterface::ReportFormula);
    ASSERT_TRUE(m_report.fields->addField(plain));
    // The test holds its own use of the formula until the checks are done, so the formula does not
    // depend on whether the reader keeps it.
    plain->addUse();
    RDDateFieldFormat read;
    roundTrip(ArchiveKind::plain, [&](CSRecordArchive& archive) { return writeOlderRecords(archive, plain); },
        [&](CSRecordArchive& archive) { return read.readRecord(archive); });
    // The read itself succeeds. The unsuitable formula is left out without an error, and its id
    // answers null.
    EXPECT_EQ(read.getConditionFormula(17), nullptr);
    plain->releaseUse();
}

TEST_F(DateFieldFormatTest, ThePageRecordHoldsTheContentOfTheInstanceRecord)
{
    Date format;
    setEveryValue(format);
    // Both records are written from the same instance, so any difference in their content comes
    // from the writers.
    const reporttest::Bytes page = reporttest::writeRecords(
        ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) { return format.writePageRecord(archive); });
    const reporttest::Bytes record = reporttest::writeRecords(
        ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) { return format.storeInstanceRecord(archive); });
    // Both headers hold a 2-byte length; the contents follow them.
    const size_t content = record.size() - 6;
    // Fifteen values, several of them texts of more than one character, need more than 15 bytes.
    // The check keeps the comparison below from passing on a nearly empty tail.
    ASSERT_GT(content, 15u);
    ASSERT_GE(page.size(), content + 6);
    // The tails are compared from the end, so the headers may differ while the content must match
    // byte for byte.
    EXPECT_EQ(reporttest::Bytes(page.end() - static_cast<std::ptrdiff_t>(content), page.end()),
        reporttest::Bytes(record.end() - static_cast<std::ptrdiff_t>(content), record.end()));
}

TEST_F(DateFieldFormatTest, OptionCopiesKeepEveryValueAndFormula)
{
    RDDateFieldFormat format;
    setEveryValue(format);
    // Only four of the fifteen formulas are set, in an order that is not the record order. Id 17
    // stays unset and must still be null after the read.
    const int32_t ids[] = {16, 75, 78, 73};
    for (int32_t id : ids)
        format.setConditionFormula(conditionFormula(u"1", id), id);
    LegacyBytes bytes([&](CSArchive& archive) { return format.writeOptionValues(archive); });
    RDDateFieldFormat restored;
    ASSERT_EQ(bytes.read([&](CSArchive& archive) { return restored.readOptionValues(archive, m_report.fields); }),
        Status::Ok);
    expectEveryValue(restored);
    for (int32_t id : ids) {
        ASSERT_NE(restored.getConditionFormula(id), nullptr) << id;
        EXPECT_EQ(restored.getConditionFormula(id)->getFormulaText(), CString(u"1"));
    }
    EXPECT_EQ(restored.getConditionFormula(17), nullptr);
}

TEST_F(DateFieldFormatTest, TheLegacyFormHoldsSixNumbersThreeSeparatorsAndNineFormulas)
{
    LegacyBytes bytes([&](CSArchive& archive) {
        // The two leading words are versions and the other six are the numbers. Three separators
        // follow, then a third version word and nine formula objects, all null here.
        uint32_t status = 0;
        for (uint16_t word : {0x500, 0x500, 2, 1, 2, 0, 0, 2})
            status = status ? status : archive.writeWordSafe(word);
        for (const char16_t* text : {u" ", u", ", u": "})
            status = status ? status : archive.writeStringSafe(CString(text));
        status = status ? status : archive.writeWordSafe(0x500);
        for (int i = 0; i < 9; ++i)
            status = status ? status : archive.writeObjectSafe(nullptr);
        return status;
    });
    RDDateFieldFormat format;
    // Set beforehand because the legacy form has no era: the value must outlive the read instead
    // of falling back to the initial one.
    format.setEraType(1);
    ASSERT_EQ(bytes.read([&](CSArchive& archive) { return format.serialize(archive); }), Status::Ok);
    EXPECT_EQ(format.getDateOrder(), Date::MonthDayYear);
    EXPECT_EQ(format.getYearType(), Date::LongYear);
    EXPECT_EQ(format.getMonthType(), Date::ShortMonth);
    EXPECT_EQ(format.getDayType(), Date::NumericDay);
    EXPECT_EQ(format.getDayOfWeekType(), Date::ShortDayOfWeek);
    EXPECT_EQ(format.getWindowsDefaultType(), Date::NotUsingWindowsDefaults);
    EXPECT_EQ(format.getSecondSeparator(), CString(u", "));
    EXPECT_EQ(format.getDayOfWeekSeparator(), CString(u": "));
    EXPECT_EQ(format.getEraType(), 1) << "not in the legacy form";
}

TEST_F(DateFieldFormatTest, TheWindowsDefaultFormulaChoosesTheDesignersDefaultDateAlone)
{
    const VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    ASSERT_NE(settings, nullptr);
    // Choice 0 is the long date and 1 the short one. The scripted result is in hundredths, so 0 or
    // 100 is what the formula yields.
    for (int32_t choice : {0, 1}) {
        SCOPED_TRACE(choice);
        RDDateFieldFormat format;
        // Gives the format values of its own, with 2 as its default type. Finding the designer's
        // values and a type of 0 or 1 in the result shows that the formula replaced all of them.
        setEveryValue(format);
        format.setConditionFormula(conditionFormula(u"windows", 16), 16);
        format.setConditionFormula(conditionFormula(u"order", 17), 17);
        m_services.yieldsNumber(u"windows", 100.0 * choice);
        m_services.yieldsNumber(u"order", 200);
        // The counter runs on through both passes, so each pass measures from its own starting
        // point.
        const int evaluations = m_services.evaluations;
        RDDateFieldFormatInstance* out = nullptr;
        ASSERT_EQ(format.computeEffective(&m_context, out, 0, 0), Status::Ok);
        ASSERT_NE(out, nullptr);
        ASSERT_NE(out, &format);
        // Holds the instance while it is inspected; the use is given back at the end of the pass.
        out->addUse();
        const RDDateFieldFormat& expected = (choice == 0 ? settings->getLongDateFormat()
                                                         : settings->getShortDateFormat()).getDateFormat();
        // Goes through every option by its bit, so a single value left over from the design format
        // is reported under its mask.
        for (uint32_t mask : Date::OptionMasks)
            EXPECT_FALSE(out->isOptionDifferent(mask, expected)) << std::hex << mask;
        EXPECT_EQ(out->getWindowsDefaultType(), choice);
        EXPECT_EQ(m_services.evaluations, evaluations + 1) << "the order formula is not evaluated";
        out->releaseUse();
        releaseCreationUses();
    }
}

TEST_F(DateFieldFormatTest, FormulasEvaluateIntoTheirOptionsAndOutOfRangeResultsFail)
{
    struct EvaluationCase {
        int32_t id;
        double hundredths;
        uint32_t status;
    };
    // Results are in hundredths and the limits depend on the id. Ids 78 and 19 accept 400 as 4 and
    // refuse 500, 75 stops at 1, and 16 stops at 2. Id 72 starts at 1, so 0 fails while 1200 gives
    // 12 and 1300 fails. For 71, 250 fails because it is no whole number.
    const EvaluationCase cases[] = {{78, 400, 0}, {78, 500, 28931}, {19, 400, 0}, {19, 500, 28931}, {75, 100, 0},
        {75, 200, 28931}, {72, 700, 0}, {72, 1200, 0}, {72, 0, 28931}, {72, 1300, 28931}, {16, 200, 0},
        {16, 300, 28931}, {71, 250, 28931}};
    for (const EvaluationCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.hundredths);
        RDDateFieldFormat format;
        format.setConditionFormula(conditionFormula(u"value", c.id), c.id);
        m_services.yieldsNumber(u"value", c.hundredths);
        // Begins at the format so that a failure must actively set it to null; an untouched
        // pointer would be caught.
        RDDateFieldFormatInstance* out = &format;
        ASSERT_EQ(format.computeEffective(&m_context, out, 0, 0), c.status);
        if (c.status) {
            EXPECT_EQ(out, nullptr);
            // The failing path leaves the pass early and so has to release the creation uses
            // itself.
            releaseCreationUses();
            continue;
        }
        ASSERT_NE(out, &format);
        out->addUse();
        // Turns the scripted result back into the option value, for example 700 into 7.
        const int32_t value = static_cast<int32_t>(c.hundredths / 100);
        switch (c.id) {
        case 78:
            EXPECT_EQ(out->getDayOfWeekEnclosure(), value);
            break;
        case 19:
            EXPECT_EQ(out->getMonthType(), value);
            break;
        case 75:
            EXPECT_EQ(out->getDayOfWeekPosition(), value);
            break;
        case 72:
            EXPECT_EQ(out->getCalendarType(), value);
            break;
        // Only id 16 arrives here, since the one case for id 71 expects a failure and has already
        // left the pass.
        default:
            EXPECT_EQ(out->getWindowsDefaultType(), value);
            break;
        }
        EXPECT_EQ(out->getFirstSeparator(), CString(u"-")) << "the design values stay";
        out->releaseUse();
        releaseCreationUses();
    }
}

TEST_F(DateFieldFormatTest, SeparatorFormulasSeeTheDesignTextAsTheirDefault)
{
    RDDateFieldFormat format;
    format.setConditionFormula(conditionFormula(u"DefaultAttribute", 73, 23), 73);
    // Set after the formula was attached, so the text found in the result must have been read
    // during evaluation.
    format.setPrefixSeparator(CString(u"on "));
    RDDateFieldFormatInstance* out = nullptr;
    ASSERT_EQ(format.computeEffective(&m_context, out, 0, 0), Status::Ok);
    ASSERT_NE(out, &format);
    out->addUse();
    EXPECT_EQ(out->getPrefixSeparator(), CString(u"on "));
    out->releaseUse();
    RDDateFieldFormatInstance* design = nullptr;
    // Without a context nothing is evaluated and the format itself is returned, although it has a
    // formula.
    ASSERT_EQ(format.computeEffective(nullptr, design, 0, 0), Status::Ok);
    EXPECT_EQ(design, &format);
}

TEST_F(DateFieldFormatTest, MergingAndIntersectingReachFormulasByTheirBits)
{
    RDDateFieldFormat edited;
    // 0x40000000 is the bit of formula 71. Formula bits do not follow the numbers of the ids, so a
    // mask has to be built from the bits themselves.
    edited.setSetMask(Date::EraTypeBit | 0x40000000);
    edited.setEraType(1);
    edited.setConditionFormula(conditionFormula(u"1", 71), 71);
    RDDateFieldFormat format;
    // An empty mask makes the final one show exactly what the merge brought in.
    format.setSetMask(0);
    format.mergeFrom(edited);
    EXPECT_EQ(format.getSetMask(), Date::EraTypeBit | 0x40000000u);
    EXPECT_EQ(format.getEraType(), 1);
    ASSERT_NE(format.getConditionFormula(71), nullptr);
    EXPECT_NE(format.getConditionFormula(71), edited.getConditionFormula(71)) << "a duplicate";
    EXPECT_FALSE(format.wouldChange(edited));

    RDDateFieldFormat other;
    RDDateFieldFormat full;
    // The other format has no formula 24 and another suffix, so both bits must go, and the formula
    // is detached together with its bit 0x8000000. The prefix is equal in both and stays carried.
    full.setConditionFormula(conditionFormula(u"1", 24), 24);
    full.setSuffixSeparator(CString(u"!"));
    full.intersectWith(other);
    EXPECT_FALSE(full.carries(Date::SuffixSeparatorBit));
    EXPECT_FALSE(full.carries(0x8000000));
    EXPECT_EQ(full.getConditionFormula(24), nullptr);
    EXPECT_TRUE(full.carries(Date::PrefixSeparatorBit));
}

TEST_F(DateFieldFormatTest, OnlyDateIdsReachTheFormulas)
{
    RDDateFieldFormat format;
    // Neither 25 nor 3 is a date id. Setting them is ignored without an error, and asking for them
    // gives null.
    format.setConditionFormula(conditionFormula(u"1", 25), 25);
    format.setConditionFormula(conditionFormula(u"1", 3), 3);
    EXPECT_EQ(format.getConditionFormula(25), nullptr);
    EXPECT_EQ(format.getConditionFormula(3), nullptr);
    RDFormulaFieldDefinition* era = conditionFormula(u"1", 71);
    format.setConditionFormula(era, 71);
    EXPECT_EQ(format.getConditionFormula(71), era);
    // A copied format gets formula objects of its own, so the two formats do not share one.
    RDDateFieldFormat copy(format);
    ASSERT_NE(copy.getConditionFormula(71), nullptr);
    EXPECT_NE(copy.getConditionFormula(71), era);
    // The page value is not among the things assignment takes over, so the 7 must survive it.
    copy.setDesignerPageValue(7);
    copy = format;
    EXPECT_EQ(copy.getDesignerPageValue(), 7) << "assignment leaves it alone";
}

} // namespace

namespace {

// Covers four format classes in one table, because they share one scheme: a number from the
// automation range leads to an internal id and a formula name.
class DateAndTimeAutomationIdsTest : public FormatTest {};

TEST_F(DateAndTimeAutomationIdsTest, EachFormatAnswersItsAutomationIdsAndNoOthers)
{
    RDDateFieldFormat date;
    RDTimeFieldFormat time;
    RDDateTimeFieldFormat dateTime;
    RDStringFieldFormat text;
    using Lookup = RDFormulaFieldDefinition* (*)(const RDFormatOptionsBase&, int32_t);
    // Binds a format to its lookup function and its first and last number. The lookups have the
    // same signature, so one loop can serve them all.
    struct Family {
        RDFormatOptionsBase& format;
        Lookup lookup;
        int32_t first;
        int32_t last;
    };
    // Both ends are included: 120 to 134 makes fifteen numbers for the date, as many as it has
    // formulas. The time has nine, the date-time two and the string one.
    const Family families[] = {{date, LookupDateConditionFormula, 120, 134},
        {time, LookupTimeConditionFormula, 160, 168}, {dateTime, LookupDateTimeConditionFormula, 140, 141},
        {text, LookupStringConditionFormula, 200, 200}};
    for (const Family& family : families) {
        for (int32_t id = family.first; id <= family.last; ++id) {
            SCOPED_TRACE(id);
            // The text is set through the general function and read back through the family's own
            // lookup, so the two must agree on which formula a number means.
            ASSERT_EQ(SetConditionFormulaText(family.format, id, CString(u"1"), m_report.fields), Status::Ok);
            RDFormulaFieldDefinition* formula = family.lookup(family.format, id);
            ASSERT_NE(formula, nullptr);
            EXPECT_EQ(formula->getName(), CString(FindConditionFormulaIdentity(id)->formulaName));
            // Finds the same formula by its internal id, which ties the two numberings together.
            EXPECT_EQ(formula, family.format.getConditionFormula(FindConditionFormulaIdentity(id)->internalId));
        }
        // The number just past each range must give nothing: 135 for the date, 169 for the time,
        // 142 for the date-time and 201 for the string.
        EXPECT_EQ(family.lookup(family.format, family.last + 1), nullptr);
        EXPECT_EQ(family.lookup(family.format, 100), nullptr);
    }
    // A number of another family is accepted with Ok but changes nothing, so the status does not
    // tell a caller whether a formula was set.
    EXPECT_EQ(SetConditionFormulaText(date, 160, CString(u"1"), m_report.fields), Status::Ok);
    EXPECT_EQ(date.getConditionFormula(25), nullptr) << "a time id is not the date format's";
}

TEST(DefaultDateFormatsTest, TheDesignersDefaultDatesComeFromTheLocalesPictures)
{
    // Must stand before load, which takes its date pictures from the locale in force at that
    // moment. The settings object is local, so the shared defaults are not touched.
    ScopedEnvironment locale("LC_ALL", "en_US.UTF-8");
    VDefaultFieldFormatSettings settings;
    settings.load();
    const RDDateFieldFormat& shortDate = settings.getShortDateFormat().getDateFormat();
    const RDDateFieldFormat& longDate = settings.getLongDateFormat().getDateFormat();
    EXPECT_EQ(shortDate.getWindowsDefaultType(), RDDateFieldFormat::UseWindowsShortDate);
    EXPECT_EQ(longDate.getWindowsDefaultType(), RDDateFieldFormat::UseWindowsLongDate);
    // "M/d/yyyy" and "dddd, MMMM d, yyyy".
    EXPECT_EQ(shortDate.getDateOrder(), RDDateFieldFormat::MonthDayYear);
    // A single M is a month without a leading zero, and yyyy is the long year. MMMM and dddd in
    // the long picture are the full names.
    EXPECT_EQ(shortDate.getMonthType(), RDDateFieldFormat::NumericMonth);
    EXPECT_EQ(shortDate.getFirstSeparator(), CString(u"/"));
    EXPECT_EQ(shortDate.getYearType(), RDDateFieldFormat::LongYear);
    EXPECT_EQ(longDate.getDayOfWeekType(), RDDateFieldFormat::LongDayOfWeek);
    EXPECT_EQ(longDate.getMonthType(), RDDateFieldFormat::LongMonth);
    EXPECT_EQ(longDate.getSecondSeparator(), CString(u", "));
}

TEST(DefaultDateFormatsTest, TheDesignersDefaultTimeFollowsTheLocalesTimePicture)
{
    struct LocaleCase {
        const char* locale;
        int32_t timeBase;
        int32_t hourType;
    };
    // "h:mm:ss tt" and "HH:mm:ss".
    for (const LocaleCase& c : {LocaleCase{"en_US.UTF-8", 0, 1}, LocaleCase{"de_DE.UTF-8", 1, 0}}) {
        SCOPED_TRACE(c.locale);
        // Replaced in each pass, and a new settings object is loaded under it, so no value from
        // the first locale can reach the second.
        ScopedEnvironment locale("LC_ALL", c.locale);
        VDefaultFieldFormatSettings settings;
        settings.load();
        const RDTimeFieldFormat& time = settings.getSettingsForValueType(10)->getTimeFormat();
        // With h and tt the picture gives base 0 and hour type 1; with HH it gives base 1 and hour
        // type 0.
        EXPECT_EQ(time.getTimeBase(), c.timeBase);
        EXPECT_EQ(time.getHourType(), c.hourType);
        // Both pictures end their clock part in ss and separate with a colon, so these two results
        // are the same for either locale.
        EXPECT_EQ(time.getSecondType(), RDTimeFieldFormat::Numeric);
        EXPECT_EQ(time.getHourMinuteSeparator(), CString(u":"));
    }
}

} // namespace
