// Highlighting constants as they are stored, compared and converted, and
// the chart's colour conditions that compare a riser's value with them.
#include "fields/objects/ChartHighlightingItem.h"
#include "fields/objects/HighlightingItemList.h"
#include "tests/fields/objects/HighlightingTestSupport.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "tests/fields/objects/FieldObjectTestSupport.h"

#include <memory>

using namespace fieldobjecttest;

namespace {

using HighlightingValuesField = RDFieldDefinitionInterface;

// The base fixture supplies the report and the place() helper that the tests with real fields use;
// the tests of bare values and items need neither.
class HighlightingValuesTest : public FieldObjectTest {};

// A new value of class `kind` with a payload that is not its default.
HighlightingValue* highlightingValuesOf(uint16_t kind)
{
    // The caller owns the new value. BooleanTag has no case of its own: it lands in the default,
    // as would a tag this switch does not list, so a new kind needs a case here or it is tested as
    // a boolean.
    switch (kind) {
    case HighlightingValue::StringTag:
        return new HighlightingStringValue(u"Nord \"Ost\"", 0);
    case HighlightingValue::CurrencyTag:
        // Amounts are held multiplied by 100, so this is -12.50, and the number below is 150 with
        // its integer flag set.
        return new HighlightingCurrencyValue(-1250);
    case HighlightingValue::NumberTag:
        return new HighlightingNumberValue(15000, 1);
    case HighlightingValue::DateTag:
        return new HighlightingDateValue(730120);
    case HighlightingValue::DateTimeTag:
        return new HighlightingDateTimeValue(730121, 45296);
    case HighlightingValue::TimeTag:
        return new HighlightingTimeValue(3600);
    default:
        return new HighlightingBooleanValue(1);
    }
}

// The item stored and read back by the records, then the legacy form.
std::unique_ptr<HighlightingItem> highlightingValuesRoundTrip(HighlightingItem& item, bool legacy)
{
    // The flag picks one of the two forms for a call. Failures are reported with EXPECT, since a
    // fatal ASSERT cannot be used in a function that returns a value; callers therefore check the
    // result for null themselves.
    HighlightingItem* read = nullptr;
    if (legacy) {
        reporttest::LegacyBytes bytes([&](CSArchive& archive) { return item.storeLegacy(archive); });
        EXPECT_EQ(bytes.read([&](CSArchive& archive) {
            return HighlightingItem::loadHighlightingItemLegacy(archive, read, nullptr);
        }),
            Status::Ok);
        return std::unique_ptr<HighlightingItem>(read);
    }
    const Bytes bytes = reporttest::writeRecords(ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) {
        const uint32_t status = item.store(archive);
        return status ? status : reporttest::writeSentinel(archive);
    });
    auto reader = reporttest::readerOf(ArchiveKind::plain, nullptr, bytes);
    EXPECT_EQ(HighlightingItem::loadHighlightingItemRecord(*reader, read, nullptr), Status::Ok);
    // Reading must stop exactly where the item ended. This is checked for the records alone; the
    // legacy branch writes no sentinel.
    reporttest::expectSentinel(*reader);
    return std::unique_ptr<HighlightingItem>(read);
}

TEST_F(HighlightingValuesTest, EveryValueKindRoundTripsInTheRecordsAndTheLegacyForm)
{
    // Walks the tags as consecutive numbers, so it relies on StringTag being the lowest and
    // BooleanTag the highest of the kinds.
    for (uint16_t kind = HighlightingValue::StringTag; kind <= HighlightingValue::BooleanTag; ++kind) {
        for (bool legacy : {false, true}) {
            SCOPED_TRACE(std::to_string(kind) + (legacy ? " legacy" : " records"));
            CurrentFieldHighlightingItem item;
            item.operatorCode = 6;
            item.setFirstValue(highlightingValuesOf(kind));
            // A string beside the first keeps a numeric first value out of
            // the older layout.
            item.setSecondValue(highlightingValuesOf(HighlightingValue::StringTag));
            item.fontStyle = 4;
            const std::unique_ptr<HighlightingItem> read = highlightingValuesRoundTrip(item, legacy);
            ASSERT_NE(read, nullptr);
            EXPECT_TRUE(highlightingtest::sameValue(read->getFirstValue(), item.getFirstValue()));
            EXPECT_TRUE(highlightingtest::sameValue(read->getSecondValue(), item.getSecondValue()));
            EXPECT_EQ(read->fontStyle, 4);
        }
    }
}

// The tag of the first record the item writes.
uint16_t highlightingValuesFirstTag(HighlightingItem& item)
{
    // Stores the whole item but reads back no more than the first header. That is enough to tell
    // the layouts apart: the older one starts directly with the body record, the newer one with
    // the record that encloses it.
    const Bytes bytes = reporttest::writeRecords(ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) {
        const uint32_t status = item.store(archive);
        return status ? status : reporttest::writeSentinel(archive);
    });
    auto reader = reporttest::readerOf(ArchiveKind::plain, nullptr, bytes);
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    // The version and length must be passed as outputs but play no part in the result.
    EXPECT_EQ(reader->readRecordHeader(tag, version, length), Status::Ok);
    return tag;
}

// The choice of layout depends on the values: two numbers give the older layout, two dates the
// enclosing record. The loader is given no hint which one it meets and has to accept both.
TEST_F(HighlightingValuesTest, ANumericRangeOfTheOwnValueIsWrittenInTheOlderLayoutADateRangeInsideItsRecord)
{
    CurrentFieldHighlightingItem numbers;
    numbers.operatorCode = 6;
    numbers.setFirstValue(MakeHighlightingNumber(1));
    numbers.setSecondValue(MakeHighlightingNumber(5));
    EXPECT_EQ(highlightingValuesFirstTag(numbers), HighlightingItem::BodyRecordTag);
    const std::unique_ptr<HighlightingItem> read = highlightingValuesRoundTrip(numbers, false);
    ASSERT_NE(read, nullptr);
    // The bounds 1 and 5 come back as 100 and 500, the stored form of MakeHighlightingNumber's
    // argument times 100.
    EXPECT_EQ(highlightingtest::numberOf(read->getFirstValue()), 100);
    EXPECT_EQ(highlightingtest::numberOf(read->getSecondValue()), 500);

    CurrentFieldHighlightingItem dates;
    dates.operatorCode = 6;
    dates.setFirstValue(highlightingValuesOf(HighlightingValue::DateTag));
    // Cloned rather than passed again, so that the item does not hold one object as both of its
    // values.
    dates.setSecondValue(dates.getFirstValue()->clone());
    EXPECT_EQ(highlightingValuesFirstTag(dates), HighlightingItem::CurrentFieldRecordTag);
}

TEST_F(HighlightingValuesTest, ALegacyItemEndingBeforeItsFontStyleLoadsWithTheDefaultStyle)
{
    reporttest::LegacyBytes bytes([](CSArchive& archive) {
        uint32_t status = archive.writeWordSafe(HighlightingItem::CurrentFieldRecordTag);
        status = status ? status : archive.writeWordSafe(2);
        // Each value is a kind word followed by its payload, here a dword of 60. The second one is
        // checked at the end to show that both were consumed in step.
        for (int i = 0; i < 2; ++i) {
            status = status ? status : archive.writeWordSafe(HighlightingValue::TimeTag);
            status = status ? status : archive.writeDwordSafe(60);
        }
        // After the values come the border kind and two colours, the font colour first, as the
        // expectations below confirm.
        status = status ? status : archive.writeWordSafe(3);
        status = status ? status : archive.writeDwordSafe(0xFF);
        // The data stops here, where the font style would follow. The loader must take this end as
        // a complete item with style 0 and not as a read error.
        return status ? status : archive.writeDwordSafe(HighlightingItem::DefaultColour);
    });
    HighlightingItem* read = nullptr;
    ASSERT_EQ(bytes.read([&](CSArchive& archive) {
        return HighlightingItem::loadHighlightingItemLegacy(archive, read, nullptr);
    }),
        Status::Ok);
    std::unique_ptr<HighlightingItem> owned(read);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->fontStyle, 0);
    EXPECT_EQ(read->borderKind, 3);
    EXPECT_EQ(read->fontColour, 0xFFu);
    EXPECT_EQ(highlightingtest::timeOf(read->getSecondValue()), 60u);
}

// Fixes the rules of isEqual and isLessThan. Values of different kinds are neither equal nor less,
// so a false from both does not mean that the left one is greater.
TEST_F(HighlightingValuesTest, NumbersCompareToFifteenDigitsTextsWithoutTrailingBlanks)
{
    struct Case {
        const char* what;
        // Shared pointers, because named values such as early and late are copied into the table.
        std::shared_ptr<HighlightingValue> left;
        std::shared_ptr<HighlightingValue> right;
        bool equal;
        bool less;
    };
    using V = std::shared_ptr<HighlightingValue>;
    // 0.1 + 0.2 is 0.30000000000000004 as a double and equals 0.3 once rounded to 15 digits. In
    // 123456789012345.01 the 15 digits are used up before the decimal point, so .01 and .02
    // vanish, whereas 1.00000000000001 has its last 1 at the 15th digit and still counts.
    const auto number = [](double amount) { return V(MakeHighlightingNumber(amount)); };
    const auto text = [](const char16_t* value) { return V(MakeHighlightingText(value)); };
    // The 1 makes case count, and having it on the left value is enough here. The table then
    // expects "abc" below "ABC", the reverse of character code order, where A (65) comes before a
    // (97).
    const V caseSensitive(new HighlightingStringValue(u"abc", 1));
    const V early(highlightingValuesOf(HighlightingValue::DateTimeTag));
    // Same date as early and a time one higher, 45297 against 45296, so the order can come from
    // the time alone.
    const V late(new HighlightingDateTimeValue(730121, 45297));
    const Case cases[] = {
        {"equal to 15 digits", number(0.1 + 0.2), number(0.3), true, false},
        {"differing after the 15th digit", number(123456789012345.01), number(123456789012345.02), true, false},
        {"differing in the 15th digit", number(1.00000000000001), number(1.00000000000002), false, true},
        {"negative below positive", number(-2), number(1), false, true},
        {"trailing blanks", text(u"abc  "), text(u"abc"), true, false},
        {"case ignored", text(u"abc"), text(u"ABC"), true, false},
        {"case counted", caseSensitive, text(u"ABC"), false, true},
        {"a date-time by its time", early, late, false, true},
        {"another kind", text(u"1"), number(1), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.left->isEqual(*c.right), c.equal);
        EXPECT_EQ(c.left->isLessThan(*c.right), c.less);
    }
    // Zero has no leading digit from which to count 15, so it is checked on its own. The next
    // check compares exactly: the result must be the very double -0.3, with its sign kept.
    EXPECT_EQ(RoundHighlightingNumber(0), 0);
    EXPECT_EQ(RoundHighlightingNumber(-0.30000000000000004), -0.3);
}

TEST_F(HighlightingValuesTest, ValuesMadeFromRawValuesTakeTheirTypesKind)
{
    struct Case {
        int32_t valueType;
        uint16_t kind;
        int32_t reported;
    };
    // The last column is the type the new value reports, which need not be the one asked for: 0
    // and 5 both come back as 4, while NumberType keeps its own 6.
    const Case cases[] = {
        {0, HighlightingValue::NumberTag, 4},
        {5, HighlightingValue::NumberTag, 4},
        {HighlightingValuesField::NumberType, HighlightingValue::NumberTag, 6},
        {HighlightingValuesField::CurrencyType, HighlightingValue::CurrencyTag, 7},
        {HighlightingValuesField::BooleanType, HighlightingValue::BooleanTag, 8},
        {HighlightingValuesField::DateType, HighlightingValue::DateTag, 9},
        {HighlightingValuesField::TimeType, HighlightingValue::TimeTag, 10},
        {HighlightingValuesField::StringType, HighlightingValue::StringTag, 11},
        {HighlightingValuesField::DateTimeType, HighlightingValue::DateTimeTag, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valueType);
        // A null raw pointer is allowed and gives a default value of the kind that belongs to the
        // type.
        const std::unique_ptr<HighlightingValue> value(createHighlightingValue(c.valueType, nullptr, false, false));
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->getClassCode(), c.kind);
        EXPECT_EQ(value->getValueType(), c.reported);
    }
    // A blob has no kind of constant, so the factory returns null and callers have to expect that.
    EXPECT_EQ(createHighlightingValue(HighlightingValuesField::BlobType, nullptr, false, false), nullptr);
    // The raw pointer is read according to the type, so its pointee must match: type 0 goes with
    // an int8_t here, and -3 is stored as -300.
    const int8_t small = -3;
    std::unique_ptr<HighlightingValue> value(createHighlightingValue(0, &small, false, false));
    EXPECT_EQ(highlightingtest::numberOf(value.get()), -300);
    // With the last argument true the raw value is a double that is already multiplied by 100, so
    // 250 stays 250 instead of becoming 25000.
    const double scaled = 250;
    value.reset(createHighlightingValue(4, &scaled, false, true));
    EXPECT_EQ(highlightingtest::numberOf(value.get()), 250);
    value.reset(createHighlightingValue(HighlightingValuesField::DateType, nullptr, false, false));
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(value->hasEmptyDisplayText()) << "a new date is empty";
}

TEST_F(HighlightingValuesTest, ItemsConvertTheirValuesInPlaceOrTakeFreshDefaults)
{
    CurrentFieldHighlightingItem item;
    item.setFirstValue(MakeHighlightingNumber(2.5));
    item.setSecondValue(MakeHighlightingNumber(4));
    // Number and currency share the scale of 100, so 2.5 remains 250 and 4 remains 400; the class
    // of the value changes, not its amount.
    item.convertValuesTo(HighlightingValuesField::CurrencyType);
    EXPECT_EQ(highlightingtest::kindOf(item.getFirstValue()), HighlightingValue::CurrencyTag);
    EXPECT_EQ(highlightingtest::numberOf(item.getFirstValue()), 250);
    EXPECT_EQ(highlightingtest::numberOf(item.getSecondValue()), 400);
    // Type 2 leads back to the number kind, this time with the integer flag set.
    item.convertValuesTo(2);
    EXPECT_EQ(highlightingtest::kindOf(item.getFirstValue()), HighlightingValue::NumberTag);
    EXPECT_EQ(highlightingtest::integerFlagOf(item.getFirstValue()), 1);
    // Nothing is carried over from a number to a text: the second value becomes an empty string,
    // not "4". Unlike convertToValueType, which refuses a pair it cannot convert, this call
    // replaces the values with defaults.
    item.convertValuesTo(HighlightingValuesField::StringType);
    EXPECT_EQ(highlightingtest::kindOf(item.getFirstValue()), HighlightingValue::StringTag);
    EXPECT_TRUE(highlightingtest::textOf(item.getSecondValue()).IsEmpty());

    CurrentFieldHighlightingItem dates;
    dates.setFirstValue(highlightingValuesOf(HighlightingValue::DateTimeTag));
    dates.setSecondValue(dates.getFirstValue()->clone());
    // A date-time keeps its day, 730121, and loses its time.
    dates.convertValuesTo(HighlightingValuesField::DateType);
    EXPECT_EQ(highlightingtest::kindOf(dates.getFirstValue()), HighlightingValue::DateTag);
    EXPECT_EQ(highlightingtest::dateOf(dates.getFirstValue()), 730121u);
}

// The change is made on the field definition and must reach the conditions of an object already
// placed for it. Number to currency keeps the condition and converts its values; currency to text
// leaves nothing to convert, so the condition goes.
TEST_F(HighlightingValuesTest, ASubjectBecomingCurrencyConvertsTheValuesBecomingTextDropsTheCondition)
{
    RDDatabaseFieldDefinition* amount = m_report.addDatabaseField(u"Orders", u"Amount", HighlightingValuesField::NumberType);
    RDFieldObject* object = place(amount);
    auto* item = new CurrentFieldHighlightingItem;
    item->setFirstValue(MakeHighlightingNumber(12.5));
    item->setSecondValue(item->getFirstValue()->clone());
    ASSERT_EQ(object->addHighlightingItem(item), Status::Ok);
    amount->setValueType(HighlightingValuesField::CurrencyType);
    // Fatal, because the next checks index the list. They go through the list instead of the item
    // pointer, so they see what the object really holds after the change.
    ASSERT_EQ(object->getHighlightingItemList().getSize(), 1);
    EXPECT_EQ(highlightingtest::kindOf(object->getHighlightingItemList().item(0)->getFirstValue()),
        HighlightingValue::CurrencyTag);
    // 12.5 was stored as 1250 and keeps that figure as currency.
    EXPECT_EQ(highlightingtest::numberOf(object->getHighlightingItemList().item(0)->getSecondValue()), 1250);
    amount->setValueType(HighlightingValuesField::StringType);
    EXPECT_EQ(object->getHighlightingItemList().getSize(), 0);
}

TEST_F(HighlightingValuesTest, AChartItemGivesItsColourByItsOperatorAndAnEmptyTextOnlyForEquality)
{
    RDDatabaseFieldDefinition* sales = m_report.addDatabaseField(u"Orders", u"Sales", HighlightingValuesField::NumberType);
    RDDatabaseFieldDefinition* other = m_report.addDatabaseField(u"Orders", u"Other", HighlightingValuesField::NumberType);
    ChartHighlightingItem item(sales);
    item.riserColour = 0x00FF00;
    item.setFirstValue(MakeHighlightingNumber(10));
    item.setSecondValue(MakeHighlightingNumber(20));
    const uint32_t none = ChartHighlightingItem::NoRiserColour;
    // Raw values 5, 10, 15, 20 and 25 (scaled by 100) against 10 and 20.
    struct Case {
        int32_t operatorCode;
        uint32_t expected[5];
    };
    // Read off the rows: 0 is equal, 1 not equal, 2 less, 3 less or equal, 4 greater, 5 greater or
    // equal, all against the first value. Codes 6 and 7 use both: 6 takes 10 to 20 with the bounds
    // included, and 7 takes what lies outside, so 10 and 20 give no colour there.
    const Case cases[] = {
        {0, {none, 0x00FF00, none, none, none}},
        {1, {0x00FF00, none, 0x00FF00, 0x00FF00, 0x00FF00}},
        {2, {0x00FF00, none, none, none, none}},
        {3, {0x00FF00, 0x00FF00, none, none, none}},
        {4, {none, none, 0x00FF00, 0x00FF00, 0x00FF00}},
        {5, {none, 0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00}},
        {6, {none, 0x00FF00, 0x00FF00, 0x00FF00, none}},
        {7, {0x00FF00, none, none, none, 0x00FF00}},
    };
    for (const Case& c : cases) {
        item.operatorCode = c.operatorCode;
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(std::to_string(c.operatorCode) + " at " + std::to_string(i));
            // Runs from 500 for i = 0 to 2500 for i = 4, the scale in which getColourFor expects a
            // raw number.
            const double raw = (5.0 + 5 * i) * 100;
            EXPECT_EQ(item.getColourFor(sales, &raw, HighlightingValuesField::NumberType, false), c.expected[i]);
        }
    }
    // 1000 is the stored form of 10 and would match under operator 0, so in the next two checks
    // the missing colour comes from the wrong field and from the blob type.
    const double ten = 1000;
    item.operatorCode = 0;
    EXPECT_EQ(item.getColourFor(other, &ten, HighlightingValuesField::NumberType, false), none) << "another field";
    EXPECT_EQ(item.getColourFor(sales, &ten, HighlightingValuesField::BlobType, false), none) << "no value";

    // An empty text matches only the two equality operators.
    item.setFirstValue(MakeHighlightingText(u"x"));
    item.setSecondValue(item.getFirstValue()->clone());
    // By plain ordering "" is less than "x", so codes 2, 3 and 7 would give the colour as well.
    // The rule for empty text overrides that: code 1 alone matches here, and code 0 does not
    // because "" differs from "x".
    for (int32_t code = 0; code <= 7; ++code) {
        SCOPED_TRACE(code);
        item.operatorCode = code;
        const uint32_t colour = item.getColourFor(sales, u"", HighlightingValuesField::StringType, false);
        EXPECT_EQ(colour, code == 1 ? 0x00FF00 : none);
    }
    // Back to equality, since the loop left the operator at 7. The last argument of getColourFor
    // decides whether "X" equals "x".
    item.operatorCode = 0;
    EXPECT_EQ(item.getColourFor(sales, u"X", HighlightingValuesField::StringType, false), 0x00FF00u);
    EXPECT_EQ(item.getColourFor(sales, u"X", HighlightingValuesField::StringType, true), none) << "case counts";

    item.setFirstValue(MakeHighlightingNumber(1));
    item.setSecondValue(MakeHighlightingNumber(2));
    // The values trade places as they stand, 100 and 200 becoming 200 and 100, even though the
    // pair is then in descending order.
    item.swapValues();
    EXPECT_EQ(highlightingtest::numberOf(item.getFirstValue()), 200);
    EXPECT_EQ(highlightingtest::numberOf(item.getSecondValue()), 100);
}

// The depth of summarising decides: a database field or a summary over one can be evaluated while
// records are read, but a summary over another summary cannot.
TEST_F(HighlightingValuesTest, AChartItemIsEvaluatedAsRecordsAreReadUnlessItsFieldWaitsForPrinting)
{
    RDDatabaseFieldDefinition* sales = m_report.addDatabaseField(u"Orders", u"Sales", HighlightingValuesField::NumberType);
    auto* total = new RDSummaryFieldDefinition(m_report.fields, u"Sum", sales, nullptr);
    // The first summary is added before the second is built on it, and a failed add ends the test
    // at once.
    ASSERT_TRUE(m_report.fields->addField(total));
    auto* ofTotals = new RDSummaryFieldDefinition(m_report.fields, u"Sum", total, nullptr);
    ASSERT_TRUE(m_report.fields->addField(ofTotals));
    EXPECT_TRUE(ChartHighlightingItem(sales).isEvaluableWhileReading()) << "a database field";
    EXPECT_TRUE(ChartHighlightingItem(total).isEvaluableWhileReading()) << "a summary of one";
    EXPECT_FALSE(ChartHighlightingItem(ofTotals).isEvaluableWhileReading()) << "a summary of a summary";
    // An item may be built without a field; it then answers false instead of dereferencing null.
    EXPECT_FALSE(ChartHighlightingItem(nullptr).isEvaluableWhileReading()) << "no field";
}

} // namespace
