// How a field object shows itself: which formatted object page formatting
// gets and whether it is given the value, the size after a font change,
// the header-summary query and the definition-export record.
#include "fields/objects/RDFieldObjectInCrossTab.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/objects/PFFormattingInterfaces.h"
#include "tests/fields/objects/FieldObjectTestSupport.h"
#include "tests/report/FormattingContextDouble.h"

#include <cmath>
#include <limits>
#include <string>

using namespace fieldobjecttest;

namespace {

using Field = RDFieldDefinition;
using Kind = PFFormattedFieldObject::Kind;

// Stands in for the formatted object that page formatting gets. It holds a counted use of the
// effective format for as long as it lives and notes that a value arrived without keeping it, so a
// test can check the class asked for, the format and whether a value was given.
class FormattedDouble : public PFFormattedFieldObject {
public:
    ~FormattedDouble() override
    {
        // Stays null when no effective format was handed over, and then there is no use to give
        // back.
        if (effective)
            effective->releaseUse();
    }
    void setEffectiveFormat(RDUseCountedFormat* format) override
    {
        // The use added here is the one the destructor gives back, so a living formatted object
        // accounts for exactly one use. Expects one call, with a non-null format.
        effective = format;
        effective->addUse();
    }
    // The pointer is not looked at, so a call with null would also count as given. A test that
    // expects no value therefore shows that the call itself was left out.
    void setValue(int32_t, const void*) override { valueGiven = true; }

    Kind kind = Kind::OtherField;
    RDUseCountedFormat* effective = nullptr;
    bool valueGiven = false;
};

// A value source whose lock and read can each be told to fail. `locks` is the balance of granted
// locks and unlocks: 1 after a run means something stayed locked, -1 means an unlock without a
// lock.
class SourceDouble : public PFFieldValueSource {
public:
    uint32_t lock() override
    {
        // A refused lock is not counted, so the caller must not unlock after a refusal.
        if (lockStatus == 0)
            ++locks;
        return lockStatus;
    }
    uint32_t read(int32_t, const void*& out) override
    {
        // The pointer is handed out even when `readStatus` reports a failure, so the caller has to
        // go by the status and not by the pointer.
        out = value;
        return readStatus;
    }
    void unlock() override { --locks; }

    const void* value = nullptr;
    uint32_t lockStatus = 0;
    uint32_t readStatus = 0;
    int32_t locks = 0;
};

// A formatting context that answers from its fields. By default it has a working source with a
// null value and reports no duplicates; a test changes just the fields its case is about.
class ContextDouble : public formattingtest::FormattingContextDouble {
public:
    // getValueSource() expects this same number back, which shows that the setting asked of the
    // context is the one passed on to it.
    uint16_t getValueSourceSetting() const override { return 7; }
    uint32_t getValueSource(RDFieldDefinitionInterface*, uint16_t setting, const RDUseCountedFormat*,
        PFFieldValueSource*& out) override
    {
        EXPECT_EQ(setting, 7);
        // A null source with status 0 means that there is no value to fetch, which is not a
        // failure. With an error in `sourceStatus` the pointer is still set, so the status has to
        // be checked first.
        out = hasSource ? &source : nullptr;
        return sourceStatus;
    }
    bool isDuplicateTestDisabled() const override { return duplicateTestDisabled; }
    uint32_t isDuplicate(RDFieldDefinitionInterface*, bool& out) override
    {
        // Counting the calls tells "asked, and it was no duplicate" from "never asked"; in both
        // cases the value is handed over.
        ++duplicateTests;
        out = duplicate;
        return 0;
    }
    PFFormattedFieldObject* makeFormattedFieldObject(Kind kind, RDReportObject&) override
    {
        // Ownership passes to the caller: format() takes it through `out`. If formatting fails
        // after this call, the object under test has to delete it, because `out` must then be
        // null.
        auto* made = new FormattedDouble;
        made->kind = kind;
        return made;
    }

    SourceDouble source;
    bool hasSource = true;
    uint32_t sourceStatus = 0;
    bool duplicateTestDisabled = false;
    bool duplicate = false;
    int32_t duplicateTests = 0;
};

class FieldObjectDisplayTest : public FieldObjectTest {
protected:
    // The formatted object made for `object` in `context`; none when the
    // bridge failed (the status in `status`).
    std::unique_ptr<FormattedDouble> format(RDFieldObject& object, ContextDouble& context, uint32_t& status)
    {
        PFFormattedReportObject* out = nullptr;
        status = object.createFormattedObject(out, context);
        EXPECT_EQ(context.source.locks, 0) << "nothing is left locked";
        // An object comes back exactly when the status is 0. A field object in a grid differs, as
        // it answers Ok without an object, so its test calls createFormattedObject() directly
        // instead of using this helper.
        EXPECT_EQ(out == nullptr, status != 0);
        // Takes ownership of the result. The cast gives null for a null `out` and also for an
        // object of another class, so callers test the pointer before they use it.
        return std::unique_ptr<FormattedDouble>(dynamic_cast<FormattedDouble*>(out));
    }
    std::unique_ptr<FormattedDouble> format(RDFieldObject& object, ContextDouble& context)
    {
        // For cases that expect success. EXPECT does not stop the test, so after a failure the
        // caller still gets a null pointer.
        uint32_t status = 0;
        std::unique_ptr<FormattedDouble> made = format(object, context, status);
        EXPECT_EQ(status, Status::Ok);
        return made;
    }
    RDFieldObject* placeOfType(int32_t type)
    {
        // The running number keeps the field names in table T apart (F0, F1 and so on) when one
        // test places many fields in the same report.
        return place(m_report.addDatabaseField(u"T", CString::FromUtf8("F" + std::to_string(m_fields++)), type));
    }
    int32_t m_fields = 0;
};

TEST_F(FieldObjectDisplayTest, TheFormattedObjectClassFollowsTheValueTypeAndTheStringsLayout)
{
    struct Case {
        const char* what;
        int32_t type;
        // Runs after the height was set to one line, so it is the sole difference between the
        // case's object and a plain one of its type.
        std::function<void(RDFieldObject&)> change;
        Kind expected;
    };
    auto stringFormat = [this](RDFieldObject& object) -> RDStringFieldFormat& {
        return fieldFormatOf(object).getStringFormat();
    };
    auto objectFormat = [](RDFieldObject& object) -> RDReportObjectFormat& {
        return *dynamic_cast<RDReportObjectFormat*>(object.getDesignObjectFormat());
    };
    auto nothing = [](RDFieldObject&) {};
    // Strings get the string class only when their height, growth, rotation, interpretation or
    // spacing calls for it, while a persistent memo gets it even when plain. A transient memo
    // stays with the other types.
    const Case cases[] = {
        {"a short plain string", Field::StringType, nothing, Kind::OtherField},
        {"a string taller than one and a half lines", Field::StringType,
            [](RDFieldObject& object) { object.setHeight(object.getFieldFont()->getHeight() * 2); },
            Kind::StringField},
        {"a growing string", Field::StringType,
            [&](RDFieldObject& object) { objectFormat(object).setCanGrowFlag(1); }, Kind::StringField},
        {"a rotated string", Field::StringType, [&](RDFieldObject& object) { objectFormat(object).setRotation(90); },
            Kind::StringField},
        {"a string read as HTML", Field::StringType,
            [&](RDFieldObject& object) { stringFormat(object).setTextInterpretation(2); }, Kind::StringField},
        {"a string with character spacing", Field::StringType,
            [&](RDFieldObject& object) { stringFormat(object).setCharacterSpacing(20); }, Kind::StringField},
        {"a persistent memo", Field::PersistentMemoType, nothing, Kind::StringField},
        {"a transient memo", Field::TransientMemoType, nothing, Kind::OtherField},
        {"a number", Field::NumberType, nothing, Kind::OtherField},
        {"a date-time", Field::DateTimeType, nothing, Kind::OtherField},
        {"a blob", Field::BlobType, nothing, Kind::OtherField},
        {"a picture", 22, nothing, Kind::OtherField},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RDFieldObject* object = placeOfType(c.type);
        // One font height is below the limit of one and a half lines, so a string starts out as
        // OtherField. The case for a taller string then sets two heights, which is above it.
        object->setHeight(object->getFieldFont()->getHeight());
        c.change(*object);
        // The source holds no value here, so the class is shown to be chosen from the type and the
        // layout alone.
        ContextDouble context;
        std::unique_ptr<FormattedDouble> made = format(*object, context);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->kind, c.expected);
        ASSERT_NE(made->effective, nullptr);
        // Uses taken while the format is looked up have to be given back by now; the one left is
        // the one setEffectiveFormat() added.
        EXPECT_EQ(made->effective->getUseCount(), 1) << "only the formatted object keeps a use";
    }
}

TEST_F(FieldObjectDisplayTest, AValueTypeWithoutAFormattedClassIsNotSupported)
{
    for (int32_t type : {16, 19, 25, -2}) {
        RDFieldObject* object = placeOfType(type);
        ContextDouble context;
        uint32_t status = 0;
        // The overload with a status is needed here, as the other one expects Ok.
        EXPECT_EQ(format(*object, context, status), nullptr);
        EXPECT_EQ(status, Status::NotSupported) << type;
        // The failure has to be left as the current error as well as returned, so both are
        // checked.
        EXPECT_EQ(reporttest::currentErrorCode(), Status::NotSupported);
    }
}

TEST_F(FieldObjectDisplayTest, EmptyValuesAreNotHandedOver)
{
    const double zero = 0.0;
    // NaN compares unequal to 0, so suppress if zero does not hold it back and it is handed over.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double some = 12.5;
    const uint16_t zeroWord = 0;
    const char16_t emptyText[] = u"";
    const char16_t someText[] = u"x";
    // All bits set marks an absent date or time. A date-time has two such words and counts as
    // absent only when both are set, so {0xFFFFFFFF, 0} is still handed over.
    const uint32_t noDate = 0xFFFFFFFF;
    const uint32_t noDateTime[2] = {0xFFFFFFFF, 0xFFFFFFFF};
    const uint32_t halfDateTime[2] = {0xFFFFFFFF, 0};
    struct Case {
        const char* what;
        int32_t type;
        const void* value;
        bool suppressIfZero;
        bool given;
    };
    const Case cases[] = {
        {"a zero number with suppress if zero", Field::NumberType, &zero, true, false},
        {"a zero number without it", Field::NumberType, &zero, false, true},
        {"a NaN with suppress if zero", Field::NumberType, &nan, true, true},
        {"a number", Field::NumberType, &some, true, true},
        {"a zero 16-bit integer", 2, &zeroWord, true, false},
        {"a zero currency amount", Field::CurrencyType, &zero, true, false},
        {"an empty string", Field::StringType, emptyText, false, false},
        {"a string", Field::StringType, someText, false, true},
        {"an empty memo", Field::PersistentMemoType, emptyText, false, false},
        {"no date", Field::DateType, &noDate, false, false},
        {"no time", Field::TimeType, &noDate, false, false},
        {"no date-time", Field::DateTimeType, noDateTime, false, false},
        {"half a date-time", Field::DateTimeType, halfDateTime, false, true},
        {"no value at all", Field::NumberType, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RDFieldObject* object = placeOfType(c.type);
        // The flag goes into the sub-format that matches the type: currency for amounts, numeric
        // for the rest. The string, memo and date rows pass false, so their result rests on
        // emptiness alone.
        RDFieldFormat& holder = fieldFormatOf(*object);
        (c.type == Field::CurrencyType ? holder.getCurrencyFormat() : holder.getNumericFormat())
            .setSuppressIfZero(c.suppressIfZero ? 1 : 0);
        ContextDouble context;
        context.source.value = c.value;
        std::unique_ptr<FormattedDouble> made = format(*object, context);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->valueGiven, c.given);
    }
}

TEST_F(FieldObjectDisplayTest, ADuplicateIsSkippedOnlyWhenTheFormatAsksAndTheContextAllows)
{
    const double some = 3;
    struct Case {
        bool suppress;
        bool disabled;
        bool duplicate;
        int32_t tests;
        bool given;
    };
    // The third row has a duplicate and a format that asks for suppression, but the context has
    // the test disabled: isDuplicate() is not called and the value is given. In the fourth the
    // format does not ask, so the context is not asked either.
    const Case cases[] = {
        {true, false, true, 1, false},
        {true, false, false, 1, true},
        {true, true, true, 0, true},
        {false, false, true, 0, true},
    };
    for (const Case& c : cases) {
        RDFieldObject* object = placeOfType(Field::NumberType);
        fieldFormatOf(*object).getCommonFormat().setSuppressIfDuplicated(c.suppress ? 1 : 0);
        ContextDouble context;
        // Neither null nor zero, so the rules for empty values cannot be what holds it back.
        context.source.value = &some;
        context.duplicateTestDisabled = c.disabled;
        context.duplicate = c.duplicate;
        std::unique_ptr<FormattedDouble> made = format(*object, context);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(context.duplicateTests, c.tests);
        EXPECT_EQ(made->valueGiven, c.given);
    }
}

TEST_F(FieldObjectDisplayTest, FailuresOfTheContextAndTheSourceLeaveNothingBehind)
{
    // The same object goes through all the failures, so a format use left behind by one of them
    // still shows in the count checked afterwards.
    RDFieldObject* object = placeOfType(Field::NumberType);
    ContextDouble refusing;
    refusing.sourceStatus = 28931;
    uint32_t status = 0;
    EXPECT_EQ(format(*object, refusing, status), nullptr);
    EXPECT_EQ(status, 28931u);
    // After a refused lock nothing may be unlocked, or the balance drops to -1; after a failed
    // read the granted lock has to be released, or it stays at 1. format() expects 0 in both
    // rounds.
    for (bool failLock : {true, false}) {
        ContextDouble context;
        (failLock ? context.source.lockStatus : context.source.readStatus) = 28930;
        EXPECT_EQ(format(*object, context, status), nullptr);
        EXPECT_EQ(status, 28930u);
    }
    // Has to come before the successful call below, whose formatted object takes a use of its own.
    EXPECT_EQ(object->getFieldFormat()->getUseCount(), 0) << "no use of the format is left";
    ContextDouble withoutValue;
    // Having no source is not an error: the formatted object is still made, just without a value.
    withoutValue.hasSource = false;
    std::unique_ptr<FormattedDouble> made = format(*object, withoutValue);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->valueGiven);
}

// A field object of a grid cell is formatted only through the grid: its
// classes are the grid's, the value comes from the caller, and every date,
// time and date-time value is handed over.
TEST_F(FieldObjectDisplayTest, AFieldObjectInAGridIsFormattedThroughTheGridOnly)
{
    const double zero = 0.0;
    const char16_t emptyText[] = u"";
    const uint32_t noDate = 0xFFFFFFFF;
    const uint32_t noDateTime[2] = {0xFFFFFFFF, 0xFFFFFFFF};
    struct Case {
        const char* what;
        int32_t type;
        const void* value;
        Kind kind;
        bool given;
    };
    // Unlike outside a grid, dates and times marked as absent are handed over here. Suppressed
    // zeros, empty strings, empty persistent memos and null are still held back, but an empty
    // transient memo is given.
    const Case cases[] = {
        {"a suppressed zero", Field::NumberType, &zero, Kind::OtherFieldInGrid, false},
        {"a suppressed zero amount", Field::CurrencyType, &zero, Kind::OtherFieldInGrid, false},
        {"an empty string", Field::StringType, emptyText, Kind::StringFieldInGrid, false},
        {"an empty memo", Field::PersistentMemoType, emptyText, Kind::StringFieldInGrid, false},
        {"a transient memo", Field::TransientMemoType, emptyText, Kind::OtherFieldInGrid, true},
        {"no date", Field::DateType, &noDate, Kind::OtherFieldInGrid, true},
        {"no time", Field::TimeType, &noDate, Kind::OtherFieldInGrid, true},
        {"no date-time", Field::DateTimeType, noDateTime, Kind::OtherFieldInGrid, true},
        {"no value", Field::NumberType, nullptr, Kind::OtherFieldInGrid, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RDFieldDefinition* field =
            m_report.addDatabaseField(u"T", CString::FromUtf8("G" + std::to_string(m_fields++)), c.type);
        // Built without a grid object (the last argument), so formatting has to work from the
        // context and the source passed in.
        RDFieldObjectInCrossTab object(m_detail, field, font(), 0, nullptr);
        RDFieldFormat& holder = fieldFormatOf(object);
        holder.getNumericFormat().setSuppressIfZero(1);
        holder.getCurrencyFormat().setSuppressIfZero(1);
        ContextDouble context;
        PFFormattedReportObject* out = nullptr;
        // Not an error: the status is Ok and `out` stays null, so a caller has to check the
        // pointer as well as the status.
        EXPECT_EQ(object.createFormattedObject(out, context), Status::Ok);
        EXPECT_EQ(out, nullptr) << "never formatted on its own";
        // The caller's own source, separate from the one inside `context`, so the lock balance has
        // to be checked on this one.
        SourceDouble source;
        source.value = c.value;
        ASSERT_EQ(object.createFormattedObjectInGrid(out, context, &source), Status::Ok);
        // Declared after `object` and so destroyed before it: the formatted object gives back its
        // use while the field object still exists.
        std::unique_ptr<FormattedDouble> made(dynamic_cast<FormattedDouble*>(out));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(source.locks, 0);
        EXPECT_EQ(made->kind, c.kind);
        EXPECT_EQ(made->valueGiven, c.given);
        EXPECT_EQ(made->effective->getUseCount(), 1);
    }
    RDFieldObjectInCrossTab failing(m_detail, m_report.addDatabaseField(u"T", u"Failing", Field::NumberType), font(),
        0, nullptr);
    ContextDouble context;
    SourceDouble source;
    // The lock is granted and the read fails, so the source has to be unlocked although no object
    // comes back.
    source.readStatus = Status::NotSupported;
    PFFormattedReportObject* out = nullptr;
    EXPECT_EQ(failing.createFormattedObjectInGrid(out, context, &source), Status::NotSupported);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(source.locks, 0);
}

TEST_F(FieldObjectDisplayTest, ANewFontScalesTheWidthAndSetsTheLineHeight)
{
    LogicalFont* larger = font(400);
    ASSERT_GT(larger->getAverageCharWidth(), 0);
    const LogicalFont* old = font();
    const int32_t line = larger->getAscent() + larger->getDescent() + larger->getExternalLeading();
    const int32_t oldLine = old->getAscent() + old->getDescent() + old->getExternalLeading();

    RDFieldObject* number = placeOfType(Field::NumberType);
    int32_t height = 0;
    int32_t width = 0;
    number->getSizeForFont(height, width, *larger);
    // Multiplying before dividing keeps the integer rounding to one step: average widths of 100
    // and 200 would give 1440 * 200 / 100 = 2880. The height is not scaled but becomes one line of
    // the new font.
    EXPECT_EQ(width, 1440 * larger->getAverageCharWidth() / old->getAverageCharWidth());
    // With equal average widths the formula above would give 1440 again and show no scaling.
    EXPECT_GT(width, 1440);
    EXPECT_EQ(height, line);

    RDFieldObject* text = placeOfType(Field::StringType);
    text->getSizeForFont(height, width, *larger);
    EXPECT_EQ(width, 1440) << "a string that cannot grow keeps its size";
    EXPECT_EQ(height, 240);

    RDFieldObject* growing = placeOfType(Field::StringType);
    dynamic_cast<RDReportObjectFormat*>(growing->getDesignObjectFormat())->setCanGrowFlag(1);
    // The height is taken as a number of lines: 3 * oldLine is three lines in the old font, which
    // become 3 * line in the new one.
    growing->setHeight(oldLine * 3);
    growing->getSizeForFont(height, width, *larger);
    EXPECT_EQ(height, line * 3) << "as many lines as before";

    // An object whose font has no average character width (one never
    // measured) keeps its extent along the text.
    Printer noDevice;
    FontManager unmeasuredFonts(&noDevice);
    LogicalFont* unmeasured = unmeasuredFonts.getFont(CString(u"Liberation Sans"), 0x20, 2, 200, 0, 0, 0, 400);
    // The old average width is the divisor when the width is scaled, so 0 has to be caught before
    // the division. The height does not depend on it and still follows the new font.
    ASSERT_EQ(unmeasured->getAverageCharWidth(), 0);
    auto* unmeasuredObject = new RDFieldObject(m_detail, m_report.addDatabaseField(u"T", u"U", Field::NumberType),
        100, 200, nullptr, unmeasured, 0, true);
    unmeasuredObject->setSize(SIZE{1440, 240});
    m_detail->addObject(unmeasuredObject);
    unmeasuredObject->getSizeForFont(height, width, *larger);
    EXPECT_EQ(width, 1440);
    EXPECT_EQ(height, line);
    // The object uses a font of the local `unmeasuredFonts`, which is destroyed when this test
    // body ends, while the section belongs to the fixture and lives on. It therefore has to be
    // removed here.
    ASSERT_EQ(m_detail->deleteObject(unmeasuredObject), 0);
}

TEST_F(FieldObjectDisplayTest, OnlyNonStringSummariesInHeadersAskForTheirValueEarly)
{
    RDFieldDefinition* amount = m_report.addDatabaseField(u"Orders", u"Amount", Field::NumberType);
    RDFieldDefinition* name = m_report.addDatabaseField(u"Orders", u"Name", Field::StringType);
    RDSummaryFieldDefinition* sum = nullptr;
    ASSERT_EQ(m_report.fields->createSummaryField(m_report.definition->getAreaPair(0), amount, 0, nullptr, 0, sum, 0,
                  0, 0),
        Status::Ok);
    // A summary over a string field has a string value, which lets the test separate "is a
    // summary" from "is a summary that is not a string".
    RDSummaryFieldDefinition* maximum = nullptr;
    ASSERT_EQ(m_report.fields->createSummaryField(m_report.definition->getAreaPair(0), name, 4, nullptr, 0, maximum,
                  0, 0, 0),
        Status::Ok);
    // The last argument picks the header of the area pair when true and the footer when false.
    RDSection* header = m_report.definition->getSection(RDAreaPairCode::ReportKind, 0, 0, true);
    RDSection* footer = m_report.definition->getSection(RDAreaPairCode::ReportKind, 0, 0, false);
    ASSERT_NE(header, nullptr);
    ASSERT_NE(footer, nullptr);
    // The answer is true only for a non-string summary, in a header, with argument 0. The four
    // checks below change one of these conditions at a time.
    EXPECT_TRUE(place(sum, header)->isNonStringSummaryInHeader(0));
    EXPECT_FALSE(place(sum, header)->isNonStringSummaryInHeader(1));
    EXPECT_FALSE(place(sum, footer)->isNonStringSummaryInHeader(0));
    EXPECT_FALSE(place(maximum, header)->isNonStringSummaryInHeader(0)) << "a string summary";
    EXPECT_FALSE(place(amount, header)->isNonStringSummaryInHeader(0)) << "not a summary";
}

// The record is read back in the order writeLayout() wrote it. A reader that moves forward cannot
// recover from one wrong step, so the reads are asserted while the values are merely expected.
TEST_F(FieldObjectDisplayTest, TheDefinitionExportRecordNamesTheFieldAndItsSummary)
{
    RDFieldDefinition* amount = m_report.addDatabaseField(u"Orders", u"Amount", Field::NumberType);
    RDSummaryFieldDefinition* sum = nullptr;
    ASSERT_EQ(m_report.fields->createSummaryField(m_report.definition->getAreaPair(0), amount, 0, nullptr, 0, sum, 0,
                  0, 0),
        Status::Ok);
    RDFieldObject* object = place(sum);
    Bytes bytes = reporttest::writeRecords(ArchiveKind::plain, &m_report,
        [&](CSRecordArchive& archive) { return object->writeLayout(archive); });
    auto reader = reporttest::readerOf(ArchiveKind::plain, &m_report, bytes);
    uint16_t version = RDFieldObject::LayoutVersion;
    uint32_t length = 0;
    ASSERT_EQ(reader->findRecord(RDFieldObject::LayoutRecordTag, version, 101, length), Status::Ok);
    int32_t left = 0;
    int32_t top = 0;
    ASSERT_EQ(reader->readPackedLong(left), Status::Ok);
    ASSERT_EQ(reader->readPackedLong(top), Status::Ok);
    EXPECT_EQ(left, 100);
    EXPECT_EQ(top, 200);
    int32_t skip = 0;
    // Two numbers for the size and four for the rectangle. They are read to reach the name behind
    // them, and their values are not checked.
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(reader->readPackedLong(skip), Status::Ok) << "the size and the layout rectangle";
    CString formulaName;
    ASSERT_EQ(reader->readString(formulaName), Status::Ok);
    EXPECT_EQ(formulaName, sum->getFormulaName());
    uint16_t type = 0;
    ASSERT_EQ(reader->readPackedWord(type), Status::Ok);
    EXPECT_EQ(type, sum->getValueType());
    uint8_t kind = 0;
    ASSERT_EQ(reader->readByte(kind), Status::Ok);
    // The field kind is in the low four bits; the high bits are masked off and not checked.
    EXPECT_EQ(kind & 0x0F, 6) << "a summary";
    CString toolTip;
    CString name;
    ASSERT_EQ(reader->readString(toolTip), Status::Ok);
    ASSERT_EQ(reader->readString(name), Status::Ok);
    EXPECT_TRUE(toolTip.IsEmpty());
    EXPECT_EQ(name, object->getName());
    uint8_t location = 0;
    ASSERT_EQ(reader->readByte(location), Status::Ok);
    EXPECT_EQ(location, RDSummaryFieldDefinition::AreaPairLocation);
    // Starts at 1 because 0 is expected, so a read that left it alone would be noticed. The group
    // is read just to move past it.
    uint16_t operation = 1;
    uint16_t group = 0;
    ASSERT_EQ(reader->readPackedWord(operation), Status::Ok);
    ASSERT_EQ(reader->readPackedWord(group), Status::Ok);
    EXPECT_EQ(operation, 0);
    CString summarized;
    ASSERT_EQ(reader->readString(summarized), Status::Ok);
    EXPECT_EQ(summarized, amount->getFormulaName());
    ASSERT_EQ(reader->readByte(kind), Status::Ok);
    EXPECT_EQ(kind & 0x0F, 1) << "a database field";
    // Shows that the reads above account for the whole record, with nothing written after the
    // summarized field's kind.
    EXPECT_EQ(reader->bytesLeftInRecord(), 0u);
}

} // namespace

namespace {

TEST_F(FieldObjectDisplayTest, ThePreferredSizeMakesRoomForAtMostFortyCharacters)
{
    const int32_t width = font()->getAverageCharWidth();
    ASSERT_GT(width, 0);
    struct Case {
        const char* what;
        int32_t type;
        uint32_t bytes;
        int32_t characters;
    };
    // Lengths are in bytes, two to a character: 200 bytes are 100 characters, cut to 40, and 20
    // bytes are 10. A memo gets the full 40 whatever its length, here 10 bytes or 5 characters.
    const Case cases[] = {
        {"a string of 100 characters", Field::StringType, 200, 40},
        {"a string of 10 characters", Field::StringType, 20, 10},
        {"a memo of 5 characters", Field::PersistentMemoType, 10, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RDFieldObject* object = placeOfType(c.type);
        object->getField()->setValueLength(c.bytes);
        SIZE size{};
        ASSERT_TRUE(object->getNaturalSize(size));
        EXPECT_EQ(size.cx, c.characters * width);
        EXPECT_EQ(size.cy, font()->getHeight());
    }
    // An object made without a section or a font has nothing to measure with, so the call answers
    // false instead of giving a size.
    RDFieldObject unplaced;
    SIZE size{1, 1};
    EXPECT_FALSE(unplaced.getNaturalSize(size)) << "no design font";
}

} // namespace
