/*
 * Tests the conversion of field formats to and from the records that export libraries read. In one
 * direction a record is built from a field's format and then read by offset or decoded to text by
 * FieldRecordDump. In the other a record is published into a table and applied, through its
 * handle, to a format instance. Format records hold typed sub-records with condition formulas
 * beside the values, while display records are a separate, simpler form. The numeric value type
 * chooses the sub-format and the kind of record, so several tests run over a table of types.
 */
#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "export/records/ExportFormatRecords.h"
#include "fields/formulas/ConditionFormulas.h"
#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/text/RDTextObject.h"
#include "platform/base/Utf.h"

#include "tests/export/records/FieldRecordDump.h"
#include "tests/fields/objects/FieldObjectTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using recordtest::FieldRecordDump;

namespace {

class FormatRecordsTest : public fieldobjecttest::FieldObjectTest {
protected:
    // Places a new database field of the given value type in the report. The serial is static, so
    // the letter runs on from test to test and wraps after z: the 27th call gets the first call's
    // name again. A test that needs distinct names must ask for at most 26 fields.
    RDFieldObject* fieldOf(int32_t valueType)
    {
        static int32_t serial = 0;
        const std::u16string column = u"column" + std::u16string(1, static_cast<char16_t>(u'a' + serial++ % 26));
        return place(m_report.addDatabaseField(u"orders", CString(column.c_str()), valueType));
    }
    // The id names the attribute the formula belongs to, and setConditionFormula is given the same
    // number: 6 for the decimal places, 13 for the currency symbol. The check is an EXPECT because
    // gtest's ASSERT macros need a function returning void, so after a failure the test goes on
    // with whatever the pointer holds.
    RDFormulaFieldDefinition* condition(const char16_t* text, int32_t id)
    {
        RDFormulaFieldDefinition* formula = nullptr;
        EXPECT_EQ(CreateConditionFormulaField(m_report.fields, CString(text), 22, id, nullptr, formula), Status::Ok);
        return formula;
    }
    // Needs an object whose design format is an RDReportObjectFormat; for another kind the cast
    // gives null and there is nothing to refer to.
    RDReportObjectFormat& objectFormatOf(RDReportObject& object)
    {
        return *dynamic_cast<RDReportObjectFormat*>(object.getDesignObjectFormat());
    }
    // A "-" marks a text that is null, so it can be told from one that is stored but empty.
    static std::u16string textAt(const ExportRecord& record, uint32_t offset)
    {
        const std::u16string* text = record.getText(offset);
        return text ? *text : u"-";
    }
};

} // namespace

TEST(ExportRoundingTest, TheRecordsCodeTheRoundingOtherwise)
{
    struct Case {
        int32_t rounding;
        uint16_t exported;
    };
    // The cases follow 18 minus the value for 1 to 5 and the value minus 5 for 6 to 17: 2 gives 16
    // and 9 gives 4. The values outside 1 to 17 are written as 0.
    const Case building[] = {{1, 17}, {2, 16}, {5, 13}, {6, 1}, {9, 4}, {17, 12}, {0, 0}, {18, 0}, {-1, 0}};
    for (const Case& c : building)
        EXPECT_EQ(ExportRoundingType(c.rounding), c.exported) << c.rounding;
    struct Back {
        uint32_t exported;
        bool applied;
        int32_t rounding;
    };
    // The way back undoes this: 13 gives 18 - 13 = 5 and 12 gives 12 + 5 = 17. A code of 0 is
    // accepted too and gives 1, so an out-of-range rounding does not come back as itself. Codes
    // above 17 are refused, and the result is then not compared.
    const Back applying[] = {{0, true, 1}, {1, true, 6}, {12, true, 17}, {13, true, 5}, {17, true, 1},
        {18, false, 0}, {40000, false, 0}};
    for (const Back& c : applying) {
        int32_t rounding = 0;
        EXPECT_EQ(RoundingTypeOfExport(c.exported, rounding), c.applied) << c.exported;
        if (c.applied) {
            EXPECT_EQ(rounding, c.rounding) << c.exported;
        }
    }
    // Every sub-format rounding comes back as itself.
    for (int32_t rounding = 1; rounding <= 17; ++rounding) {
        // Coming back unchanged for all 17 values also shows that no two of them share a code.
        int32_t back = 0;
        EXPECT_TRUE(RoundingTypeOfExport(ExportRoundingType(rounding), back));
        EXPECT_EQ(back, rounding);
    }
}

TEST_F(FormatRecordsTest, AFieldsRecordHoldsTheCommonAndOnlyItsTypedFormat)
{
    struct Case {
        int32_t valueType;
        uint32_t typedOffset; // 0: none
    };
    // Types 0, 6 and 7 share the number record, and 11 and 13 share the string record. Type 14 has
    // no typed record, so every lookup over the typed offsets must give null for it.
    const Case cases[] = {{0, XR_ExportFieldFormatRecord_number}, {6, XR_ExportFieldFormatRecord_number},
        {7, XR_ExportFieldFormatRecord_number}, {8, XR_ExportFieldFormatRecord_boolean},
        {9, XR_ExportFieldFormatRecord_date}, {10, XR_ExportFieldFormatRecord_time},
        {11, XR_ExportFieldFormatRecord_string}, {13, XR_ExportFieldFormatRecord_string},
        {15, XR_ExportFieldFormatRecord_dateTime}, {14, 0}};
    const uint32_t typed[]
        = {XR_ExportFieldFormatRecord_number, XR_ExportFieldFormatRecord_boolean, XR_ExportFieldFormatRecord_date,
            XR_ExportFieldFormatRecord_time, XR_ExportFieldFormatRecord_dateTime, XR_ExportFieldFormatRecord_string};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valueType);
        RDFieldObject* object = fieldOf(c.valueType);
        std::unique_ptr<ExportRecord> record;
        ASSERT_EQ(CreateFieldFormatRecord(record, &fieldFormatOf(*object), c.valueType), Status::Ok);
        ASSERT_NE(record, nullptr);
        // The size does not depend on the type: a format left out is a null sub-record inside a
        // record of full size.
        EXPECT_EQ(record->size(), XR_FIELD_FORMAT_SIZE);
        ASSERT_NE(record->getRecord(XR_ExportFieldFormatRecord_common), nullptr);
        for (uint32_t offset : typed)
            EXPECT_EQ(record->getRecord(offset) != nullptr, offset == c.typedOffset) << offset;
    }
}

TEST_F(FormatRecordsTest, ACurrencyFieldTakesTheCurrencySubFormat)
{
    for (int32_t valueType : {6, 7}) {
        SCOPED_TRACE(valueType);
        RDFieldObject* object = fieldOf(valueType);
        RDFieldFormat& format = fieldFormatOf(*object);
        // The two sub-formats get different values so that reading the wrong one shows: type 6
        // must export 1 decimal place and type 7 must export 4.
        format.getNumericFormat().setDecimalPlaces(1);
        format.getCurrencyFormat().setDecimalPlaces(4);
        format.getCurrencyFormat().setCurrencySymbol(CString(u"EUR"));
        std::unique_ptr<ExportRecord> record;
        ASSERT_EQ(CreateFieldFormatRecord(record, &format, valueType), Status::Ok);
        const ExportRecord* number = record->getRecord(XR_ExportFieldFormatRecord_number);
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->get(XR_NumberFormat_decimalPlaces, 2), valueType == 7 ? 4u : 1u);
        // Type 6 shows the numeric sub-format's own symbol, which the EUR set on the currency
        // sub-format must not reach.
        EXPECT_EQ(textAt(*number, XR_NumberFormat_currencySymbol), valueType == 7 ? u"EUR" : u"$");
        std::unique_ptr<ExportRecord> display;
        ASSERT_EQ(CreateDisplayRecord(display, object), Status::Ok);
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display->size(), XR_NUMBER_DISPLAY_SIZE);
        // The display record makes the same choice between the two sub-formats.
        EXPECT_EQ(display->get(XR_ExportNumberDisplayRecord_decimalPlaces, 2), valueType == 7 ? 4u : 1u);
    }
}

TEST_F(FormatRecordsTest, TheZeroValueTextReachesALibraryUnlessItIsTheDefaultMarker)
{
    struct Case {
        const char16_t* text;
        const char16_t* stored; // "-": none
    };
    // Just the exact marker text is dropped. A lone "<" is real text although the marker starts
    // with it, and an empty string is stored as empty, not as null.
    const Case cases[] = {{u"<Default Format>", u"-"}, {u"<", u"<"}, {u"n/a", u"n/a"}, {u"", u""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.text));
        RDFieldObject* object = fieldOf(6);
        fieldFormatOf(*object).getNumericFormat().setZeroValueString(CString(c.text));
        std::unique_ptr<ExportRecord> record;
        ASSERT_EQ(CreateFieldFormatRecord(record, &fieldFormatOf(*object), 6), Status::Ok);
        EXPECT_EQ(
            textAt(*record->getRecord(XR_ExportFieldFormatRecord_number), XR_NumberFormat_zeroValueString), c.stored);
    }
}

TEST_F(FormatRecordsTest, TheDefaultRecordHoldsAllSevenZeroButTheNegativeType)
{
    std::unique_ptr<ExportRecord> record;
    // With no format to read, type 6 does not narrow the record: the common record and all six
    // typed ones are made, unlike for a real field. The negative type of 1 is the one value that
    // is not zero, and the texts and formulas are null, which the dump writes as "-".
    ASSERT_EQ(CreateFieldFormatRecord(record, nullptr, 6), Status::Ok);
    FieldRecordDump dump;
    dump.add(FieldRecordDump::FieldFormat, *record);
    bool failed = false;
    const std::string decoded = dump.decode(failed);
    ASSERT_FALSE(failed) << decoded;
    EXPECT_EQ(decoded,
        "fieldformat zero=0\n"
        "  common zero=0 suppressIfDuplicated=0 suppressIfDuplicatedF=- useSystemDefaults=0\n"
        "  number zero=0 suppressIfZero=0 suppressIfZeroF=- negativeType=1 negativeTypeF=- thousands=0 thousandsF=- "
        "leadingZero=0 leadingZeroF=- decimals=0 decimalsF=- rounding=0 roundingF=- currencySymbolType=0 "
        "currencySymbolTypeF=- oneSymbol=0 oneSymbolF=- currencyPosition=0 currencyPositionF=- thousandSymbol=- "
        "thousandSymbolF=- decimalSymbol=- decimalSymbolF=- currencySymbol=- currencySymbolF=- clipping=0 "
        "clippingF=- reverseSign=0 reverseSignF=- zeroValueText=-\n"
        "  boolean zero=0 outputType=0 outputTypeF=-\n"
        "  date zero=0 windowsDefault=0 windowsDefaultF=- order=0 orderF=- year=0 yearF=- month=0 monthF=- day=0 "
        "dayF=- leadingDay=0 leadingDayF=- first=- firstF=- second=- secondF=- leadingDaySep=- leadingDaySepF=- "
        "prefix=- prefixF=- suffix=- suffixF=-\n"
        "  time zero=0 base=0 baseF=- amPm=0 amPmF=- hour=0 hourF=- minute=0 minuteF=- second=0 secondF=- am=- "
        "amF=- pm=- pmF=- hourMinute=- hourMinuteF=- minuteSecond=- minuteSecondF=-\n"
        "  datetime zero=0 order=0 orderF=- separator=- separatorF=-\n"
        "  string zero=0 wordWrap=0 wordWrapF=- firstLineIndent=0 firstLineIndentF=- leftIndent=0 leftIndentF=- "
        "rightIndent=0 rightIndentF=- maxLines=0 maxLinesF=- textFormat=0 textFormatF=-\n");
}

TEST_F(FormatRecordsTest, TheDecoderReadsEveryFormatRecordWithItsFormulas)
{
    struct Case {
        int32_t valueType;
        std::function<void(RDFieldFormat&)> set;
        const char* expected;
    };
    // Each set function changes the sub-format that its type exports, and the expected text shows
    // those changes among the values the field already had. In the dump a text that is present
    // stands in quotes and a null one is "-"; names ending in F hold the condition formulas.
    const Case cases[] = {
        {6,
            [&](RDFieldFormat& f) {
                RDNumericFieldFormat& n = f.getNumericFormat();
                n.setDecimalPlaces(10);
                // Exported as 17, since a rounding of 1 is recoded as 18 - 1.
                n.setRoundingType(1);
                n.setNegativeType(2);
                n.setUseThousandsSeparators(0);
                n.setCurrencyPositionType(3);
                n.setZeroValueString(CString(u"<"));
                // A formula's text goes out beside the stored value and is not evaluated: decimals
                // stays 10 with '2 + 1' next to it.
                n.setConditionFormula(condition(u"2 + 1", 6), 6);
                n.setConditionFormula(condition(u"\"EUR\"", 13), 13);
                f.getCommonFormat().setSuppressIfDuplicated(1);
                f.getCommonFormat().setSuppressIfDuplicatedFormula(condition(u"true", 1));
            },
            "fieldformat zero=0\n"
            "  common zero=0 suppressIfDuplicated=1 suppressIfDuplicatedF='true' useSystemDefaults=1\n"
            "  number zero=0 suppressIfZero=0 suppressIfZeroF=- negativeType=2 negativeTypeF=- thousands=0 "
            "thousandsF=- leadingZero=1 leadingZeroF=- decimals=10 decimalsF='2 + 1' rounding=17 roundingF=- "
            "currencySymbolType=0 currencySymbolTypeF=- oneSymbol=0 oneSymbolF=- currencyPosition=3 "
            "currencyPositionF=- thousandSymbol=',' thousandSymbolF=- decimalSymbol='.' decimalSymbolF=- "
            "currencySymbol='$' currencySymbolF='\"EUR\"' clipping=1 clippingF=- reverseSign=0 reverseSignF=- "
            "zeroValueText='<'\n"},
        {8, [&](RDFieldFormat& f) { f.getBooleanFormat().setOutputType(3); },
            "fieldformat zero=0\n"
            "  common zero=0 suppressIfDuplicated=0 suppressIfDuplicatedF=- useSystemDefaults=1\n"
            "  boolean zero=0 outputType=3 outputTypeF=-\n"},
        {10,
            [&](RDFieldFormat& f) {
                f.getTimeFormat().setAmString(CString(u"vorm."));
                f.getTimeFormat().setPmString(CString(u"nachm."));
                f.getTimeFormat().setHourMinuteSeparator(CString(u"h"));
                // Here 31 is the minute and second separator; its stored ":" is exported along
                // with the formula.
                f.getTimeFormat().setConditionFormula(condition(u"\":\"", 31), 31);
            },
            "fieldformat zero=0\n"
            "  common zero=0 suppressIfDuplicated=0 suppressIfDuplicatedF=- useSystemDefaults=1\n"
            "  time zero=0 base=0 baseF=- amPm=1 amPmF=- hour=0 hourF=- minute=0 minuteF=- second=0 secondF=- "
            "am='vorm.' amF=- pm='nachm.' pmF=- hourMinute='h' hourMinuteF=- minuteSecond=':' "
            "minuteSecondF='\":\"'\n"},
        {15,
            [&](RDFieldFormat& f) {
                f.getDateTimeFormat().setDateTimeOrder(2);
                f.getDateTimeFormat().setDateTimeSeparator(CString(u" at "));
            },
            "fieldformat zero=0\n"
            "  common zero=0 suppressIfDuplicated=0 suppressIfDuplicatedF=- useSystemDefaults=1\n"
            "  datetime zero=0 order=2 orderF=- separator=' at ' separatorF=-\n"},
        {11,
            [&](RDFieldFormat& f) {
                f.getStringFormat().setWordWrap(0);
                // Indents are written in two bytes, so -360 reads back unsigned as 65536 - 360 =
                // 65176.
                f.getStringFormat().setLeftIndent(-360);
                f.getStringFormat().setMaxNumberOfLines(3);
            },
            "fieldformat zero=0\n"
            "  common zero=0 suppressIfDuplicated=0 suppressIfDuplicatedF=- useSystemDefaults=1\n"
            "  string zero=0 wordWrap=0 wordWrapF=- firstLineIndent=0 firstLineIndentF=- leftIndent=65176 "
            "leftIndentF=- rightIndent=0 rightIndentF=- maxLines=3 maxLinesF=- textFormat=0 textFormatF=-\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valueType);
        RDFieldObject* object = fieldOf(c.valueType);
        // Creating the record reads the format, so the changes have to be made first.
        c.set(fieldFormatOf(*object));
        std::unique_ptr<ExportRecord> record;
        ASSERT_EQ(CreateFieldFormatRecord(record, &fieldFormatOf(*object), c.valueType), Status::Ok);
        FieldRecordDump dump;
        dump.add(FieldRecordDump::FieldFormat, *record);
        bool failed = false;
        EXPECT_EQ(dump.decode(failed), c.expected);
        EXPECT_FALSE(failed);
    }
}

TEST_F(FormatRecordsTest, AComputedFormatRefillsTheValuesAndKeepsTheFormulas)
{
    RDFieldObject* object = fieldOf(6);
    RDFieldFormat& format = fieldFormatOf(*object);
    format.getNumericFormat().setConditionFormula(condition(u"4", 6), 6);
    std::unique_ptr<ExportRecord> record;
    ASSERT_EQ(CreateFieldFormatRecord(record, &format, 6), Status::Ok);
    RDFieldFormatInstance computed(format);
    auto* number = dynamic_cast<RDNumericFieldFormatInstance*>(computed.getSubFormat(RDFieldFormatInstance::NumericSlot));
    ASSERT_NE(number, nullptr);
    number->setDecimalPlaces(4);
    number->setDecimalSymbol(CString(u","));
    // Filling works on a record that CreateFieldFormatRecord has already made. It overwrites
    // values such as the decimal places, now 4 from the instance, while the formula text written
    // at creation stays.
    ASSERT_EQ(FillFieldFormatRecord(*record, computed, 6), Status::Ok);
    const ExportRecord* filled = record->getRecord(XR_ExportFieldFormatRecord_number);
    EXPECT_EQ(filled->get(XR_NumberFormat_decimalPlaces, 2), 4u);
    EXPECT_EQ(textAt(*filled, XR_NumberFormat_decimalSymbol), u",");
    EXPECT_EQ(textAt(*filled, XR_NumberFormat_decimalPlacesFormula), u"4");
    // Only the typed records present are refilled.
    EXPECT_EQ(record->getRecord(XR_ExportFieldFormatRecord_string), nullptr);
}

TEST_F(FormatRecordsTest, ANumberRecordAppliesBackByItsTarget)
{
    struct Case {
        const char* what;
        uint32_t negativeType;
        NumberRecordTarget target;
        int32_t expectedNegative;
        const char16_t* expectedZeroText;
        uint16_t expectedReverse;
    };
    // The target decides which values are taken. A field object refuses a negative type of 0 and
    // takes 3; an element takes 0 and refuses 4, and a refused type leaves the instance at its
    // initial 1. The object also keeps its zero value marker and a reverse sign of 0, though the
    // record holds a null text and a reverse sign of 1; the element takes both.
    const Case cases[] = {
        {"object, negative 0 not applied", 0, NumberRecordTarget::FieldObject, 1, u"<Default Format>", 0},
        {"object, negative 3", 3, NumberRecordTarget::FieldObject, 3, u"<Default Format>", 0},
        {"element, negative 0 applied", 0, NumberRecordTarget::FieldElement, 0, u"", 1},
        {"element, negative 4 not applied", 4, NumberRecordTarget::FieldElement, 1, u"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Texts not set here stay null, among them the thousands symbol and the zero value text
        // checked below.
        ExportRecord record(XR_NUMBER_FORMAT_SIZE);
        record.set(XR_NumberFormat_negativeType, 2, c.negativeType);
        record.set(XR_NumberFormat_decimalPlaces, 2, 10);
        record.set(XR_NumberFormat_roundingType, 2, 17);
        record.set(XR_NumberFormat_currencyPositionType, 2, 2);
        record.set(XR_NumberFormat_displayReverseSign, 4, 1);
        ASSERT_EQ(record.setText(XR_NumberFormat_currencySymbol, u"kr"), Status::Ok);
        exportlibs::TableBuilder table;
        ExportPublishedHandles handles;
        // The apply functions take no ExportRecord: the record is first published into a table,
        // and they find it there through the handle that publish returns.
        const uint32_t handle = record.publish(table, handles);
        RDNumericFieldFormatInstance target;
        ASSERT_TRUE(ApplyNumberFormatRecord(table.table(), handle, target, c.target));
        EXPECT_EQ(target.getNegativeType(), c.expectedNegative);
        EXPECT_EQ(target.getDecimalPlaces(), 10);
        // The record holds the exported code, so 17 becomes 18 - 17 = 1.
        EXPECT_EQ(target.getRoundingType(), 1);
        EXPECT_EQ(target.getCurrencyPositionType(), 2);
        EXPECT_EQ(target.getCurrencySymbol(), CString(u"kr"));
        // Null texts apply as empty ones.
        EXPECT_EQ(target.getThousandSymbol(), CString(u""));
        EXPECT_EQ(target.getZeroValueString(), CString(c.expectedZeroText));
        EXPECT_EQ(target.getDisplayReverseSign(), c.expectedReverse);
    }
    // A rounding of 0 applies as 1; a short record applies nothing.
    ExportRecord zero(XR_NUMBER_FORMAT_SIZE);
    // The rounding is left unset, so the record carries 0 there.
    zero.set(XR_NumberFormat_decimalPlaces, 2, 10);
    exportlibs::TableBuilder table;
    ExportPublishedHandles handles;
    const uint32_t handle = zero.publish(table, handles);
    // Two bytes short of a full number record, which is enough for it to be refused as a whole.
    const uint32_t shortRecord = table.addRecord(XR_NUMBER_FORMAT_SIZE - 2);
    RDNumericFieldFormatInstance target;
    ASSERT_TRUE(ApplyNumberFormatRecord(table.table(), handle, target, NumberRecordTarget::FieldObject));
    EXPECT_EQ(target.getRoundingType(), 1);
    RDNumericFieldFormatInstance untouched;
    EXPECT_FALSE(ApplyNumberFormatRecord(table.table(), shortRecord, untouched, NumberRecordTarget::FieldElement));
    // 99 is not a handle taken from this table, so there is no record to apply.
    EXPECT_FALSE(ApplyNumberFormatRecord(table.table(), 99, untouched, NumberRecordTarget::FieldElement));
    // A fresh instance supplies the initial value, so a refused call that had still written the
    // decimal places would show here.
    EXPECT_EQ(untouched.getDecimalPlaces(), RDNumericFieldFormatInstance().getDecimalPlaces());
}

TEST_F(FormatRecordsTest, TheOtherFormatRecordsApplyBack)
{
    RDFieldObject* dateObject = fieldOf(9);
    RDDateFieldFormat& date = fieldFormatOf(*dateObject).getDateFormat();
    date.setDateOrder(2);
    date.setFirstSeparator(CString(u"."));
    date.setPrefixSeparator(CString(u"("));
    RDFieldObject* stringObject = fieldOf(11);
    fieldFormatOf(*stringObject).getStringFormat().setWordWrap(0);
    fieldFormatOf(*stringObject).getStringFormat().setRightIndent(720);
    std::unique_ptr<ExportRecord> dateRecord, stringRecord;
    ASSERT_EQ(CreateFieldFormatRecord(dateRecord, &fieldFormatOf(*dateObject), 9), Status::Ok);
    ASSERT_EQ(CreateFieldFormatRecord(stringRecord, &fieldFormatOf(*stringObject), 11), Status::Ok);
    exportlibs::TableBuilder table;
    ExportPublishedHandles handles;
    // The typed sub-record is published by itself, because the apply function expects the handle
    // of that record and not of the field format record around it.
    const uint32_t dateHandle = dateRecord->getRecord(XR_ExportFieldFormatRecord_date)->publish(table, handles);
    const uint32_t stringHandle = stringRecord->getRecord(XR_ExportFieldFormatRecord_string)->publish(table, handles);
    RDDateFieldFormatInstance dateTarget;
    ASSERT_TRUE(ApplyDateFormatRecord(table.table(), dateHandle, dateTarget));
    EXPECT_EQ(dateTarget.getDateOrder(), 2);
    EXPECT_EQ(dateTarget.getFirstSeparator(), CString(u"."));
    EXPECT_EQ(dateTarget.getPrefixSeparator(), CString(u"("));
    // The year type was not set here, so it is compared with the design format: values left alone
    // must travel too.
    EXPECT_EQ(dateTarget.getYearType(), date.getYearType());
    RDStringFieldFormatInstance stringTarget;
    ASSERT_TRUE(ApplyStringFormatRecord(table.table(), stringHandle, stringTarget));
    EXPECT_EQ(stringTarget.getWordWrap(), 0);
    EXPECT_EQ(stringTarget.getRightIndent(), 720);
    // A record of another kind is too short for the date record.
    RDDateFieldFormatInstance refused;
    EXPECT_FALSE(ApplyDateFormatRecord(table.table(), stringHandle, refused));
}

TEST_F(FormatRecordsTest, EachValueTypeGetsItsDisplayRecord)
{
    struct Case {
        int32_t valueType;
        uint32_t size; // 0: none
    };
    // Date, time and date-time share one display record, and 11 and 12 share another. For 14 the
    // call succeeds but yields no record, so a caller must check the pointer as well as the
    // status.
    const Case cases[] = {{0, XR_NUMBER_DISPLAY_SIZE}, {7, XR_NUMBER_DISPLAY_SIZE}, {8, XR_BOOLEAN_DISPLAY_SIZE},
        {9, XR_DATE_DISPLAY_SIZE}, {10, XR_DATE_DISPLAY_SIZE}, {15, XR_DATE_DISPLAY_SIZE},
        {11, XR_STRING_DISPLAY_SIZE}, {12, XR_STRING_DISPLAY_SIZE}, {14, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valueType);
        std::unique_ptr<ExportRecord> display;
        ASSERT_EQ(CreateDisplayRecord(display, fieldOf(c.valueType)), Status::Ok);
        EXPECT_EQ(display ? display->size() : 0u, c.size);
    }
    std::unique_ptr<ExportRecord> none;
    // A missing object is an error, unlike a type that merely has no display record.
    EXPECT_EQ(CreateDisplayRecord(none, nullptr), static_cast<uint32_t>(XR_BAD_ARGUMENT));
}

TEST_F(FormatRecordsTest, TheDecoderReadsTheDisplayRecords)
{
    FieldRecordDump dump;
    // Keeps the records alive after the lambda returns, until the dump has been decoded.
    std::vector<std::unique_ptr<ExportRecord>> kept;
    // A failed ASSERT in here leaves the lambda and not the test, so a record that could not be
    // made is also missing from the decoded text.
    const auto add = [&](FieldRecordDump::Kind kind, RDReportObject* object) {
        std::unique_ptr<ExportRecord> display;
        ASSERT_EQ(CreateDisplayRecord(display, object), Status::Ok);
        ASSERT_NE(display, nullptr);
        dump.add(kind, *display);
        kept.push_back(std::move(display));
    };
    RDFieldObject* number = fieldOf(6);
    RDNumericFieldFormat& numeric = fieldFormatOf(*number).getNumericFormat();
    // A negative type of 0 is written as 3 in the display record.
    numeric.setNegativeType(0);
    // Display records hold the separators as single character codes: the apostrophe is written as
    // 39 and the empty decimal symbol as 0.
    numeric.setThousandSymbol(CString(u"'"));
    numeric.setDecimalSymbol(CString(u""));
    // Leading, the symbol inside the sign ("-$5").
    numeric.setCurrencyPositionType(1);
    // An alignment of 2 is kept for this field, while the 5 on the boolean field and the 4 on the
    // string field below are written as 0.
    objectFormatOf(*number).setHorizontalAlignment(2);
    add(FieldRecordDump::NumberDisplay, number);
    RDFieldObject* boolean = fieldOf(8);
    fieldFormatOf(*boolean).getBooleanFormat().setOutputType(4);
    objectFormatOf(*boolean).setHorizontalAlignment(5);
    add(FieldRecordDump::BooleanDisplay, boolean);
    // A time field shows its date sub-format's order and separators.
    RDFieldObject* time = fieldOf(10);
    fieldFormatOf(*time).getDateFormat().setDateOrder(1);
    fieldFormatOf(*time).getDateFormat().setSecondSeparator(CString(u"-"));
    add(FieldRecordDump::DateDisplay, time);
    RDFieldObject* string = fieldOf(11);
    objectFormatOf(*string).setHorizontalAlignment(4);
    // The canGrow flag of the display record comes from the object format, not from the string
    // sub-format.
    objectFormatOf(*string).setCanGrow(true);
    add(FieldRecordDump::StringDisplay, string);
    // A text object keeps any alignment.
    auto* text = new RDTextObject(m_detail);
    m_detail->addObject(text);
    objectFormatOf(*text).setHorizontalAlignment(4);
    add(FieldRecordDump::StringDisplay, text);
    bool failed = false;
    // The day, month and year types and the first separator are not set by this test, so the
    // expected text takes them from the format instead of fixing their defaults.
    const RDDateFieldFormat& dateFormat = fieldFormatOf(*time).getDateFormat();
    EXPECT_EQ(dump.decode(failed),
        "numberdisplay zero=0 alignment=2 suppressIfZero=0 negativeType=3 thousands=1 leadingZero=1 decimals=2 "
        "rounding=4 currencySymbolType=0 oneSymbol=0 leading=1 insideNegative=1 thousandChar=39 decimalChar=0 "
        "currencySymbol='$'\n"
        "booleandisplay zero=0 alignment=0 outputType=4\n"
        "datedisplay zero=0 alignment=0 order=1 day="
            + std::to_string(dateFormat.getDayType()) + " month=" + std::to_string(dateFormat.getMonthType())
            + " year=" + std::to_string(dateFormat.getYearType()) + " first='"
            + ToUtf8(dateFormat.getFirstSeparator().str()) + "' second='-'\n"
        "stringdisplay zero=0 alignment=0 canGrow=1 zero16=0\n"
        "stringdisplay zero=0 alignment=4 canGrow=0 zero16=0\n");
    EXPECT_FALSE(failed);
}

TEST_F(FormatRecordsTest, DisplayRecordsApplyBack)
{
    RDFieldObject* number = fieldOf(7);
    RDNumericFieldFormat& currency = fieldFormatOf(*number).getCurrencyFormat();
    // The display record holds the position as two flags, leading and insideNegative, from which
    // applying must rebuild the 2.
    currency.setCurrencyPositionType(2);
    currency.setNegativeType(2);
    currency.setThousandSymbol(CString(u"."));
    currency.setDecimalSymbol(CString(u",x"));
    currency.setCurrencySymbol(CString(u"CHF"));
    std::unique_ptr<ExportRecord> display;
    ASSERT_EQ(CreateDisplayRecord(display, number), Status::Ok);
    RDFieldObject* string = fieldOf(11);
    objectFormatOf(*string).setCanGrow(true);
    std::unique_ptr<ExportRecord> stringDisplay;
    ASSERT_EQ(CreateDisplayRecord(stringDisplay, string), Status::Ok);
    exportlibs::TableBuilder table;
    ExportPublishedHandles handles;
    const uint32_t handle = display->publish(table, handles);
    const uint32_t stringHandle = stringDisplay->publish(table, handles);
    RDNumericFieldFormatInstance target;
    ASSERT_TRUE(ApplyNumberDisplayRecord(table.table(), handle, target));
    EXPECT_EQ(target.getCurrencyPositionType(), 2);
    EXPECT_EQ(target.getNegativeType(), 2);
    EXPECT_EQ(target.getThousandSymbol(), CString(u"."));
    EXPECT_EQ(target.getDecimalSymbol(), CString(u",")) << "one character is shown";
    EXPECT_EQ(target.getCurrencySymbol(), CString(u"CHF"));
    RDStringFieldFormatInstance wrapped;
    // Starts at 0 so that the 1 expected below can come only from applying the record, whose
    // canGrow flag is set.
    wrapped.setWordWrap(0);
    ASSERT_TRUE(ApplyStringDisplayRecord(table.table(), stringHandle, wrapped));
    EXPECT_EQ(wrapped.getWordWrap(), 1);
}
