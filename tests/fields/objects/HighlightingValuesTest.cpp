// Highlighting constants as they are stored, compared and converted, and
// the chart's colour conditions that compare a riser's value with them.
#include "fields/objects/ChartHighlightingItem.h"
#include "fields/objects/HighlightingItemList.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "tests/fields/objects/FieldObjectTestSupport.h"

#include <memory>

using namespace fieldobjecttest;

namespace {

using HighlightingValuesField = RDFieldDefinitionInterface;

class HighlightingValuesTest : public FieldObjectTest {};

RDHighlightingValue highlightingValuesOf(uint16_t kind)
{
    RDHighlightingValue value;
    value.kind = kind;
    switch (kind) {
    case RDHighlightingValue::StringTag:
        value.text = u"Nord \"Ost\"";
        break;
    case RDHighlightingValue::CurrencyTag:
        value.number = -1250;
        break;
    case RDHighlightingValue::NumberTag:
        value.integerFlag = 1;
        value.number = 15000;
        break;
    case RDHighlightingValue::DateTag:
        value.date = 730120;
        break;
    case RDHighlightingValue::DateTimeTag:
        value.date = 730121;
        value.time = 45296;
        break;
    case RDHighlightingValue::TimeTag:
        value.time = 3600;
        break;
    default:
        value.truth = 1;
        break;
    }
    return value;
}

// The item stored and read back by the records, then the legacy form.
std::unique_ptr<RDHighlightingItem> highlightingValuesRoundTrip(RDHighlightingItem& item, bool legacy)
{
    RDHighlightingItem* read = nullptr;
    if (legacy) {
        reporttest::LegacyBytes bytes([&](CSArchive& archive) { return item.storeLegacy(archive); });
        EXPECT_EQ(bytes.read([&](CSArchive& archive) { return RDHighlightingItem::loadLegacy(archive, nullptr, read); }),
            Status::Ok);
        return std::unique_ptr<RDHighlightingItem>(read);
    }
    const Bytes bytes = reporttest::writeRecords(ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) {
        const uint32_t status = item.store(archive);
        return status ? status : reporttest::writeSentinel(archive);
    });
    auto reader = reporttest::readerOf(ArchiveKind::plain, nullptr, bytes);
    EXPECT_EQ(RDHighlightingItem::loadRecord(*reader, nullptr, read), Status::Ok);
    reporttest::expectSentinel(*reader);
    return std::unique_ptr<RDHighlightingItem>(read);
}

TEST_F(HighlightingValuesTest, EveryValueKindRoundTripsInTheRecordsAndTheLegacyForm)
{
    for (uint16_t kind = RDHighlightingValue::StringTag; kind <= RDHighlightingValue::BooleanTag; ++kind) {
        for (bool legacy : {false, true}) {
            SCOPED_TRACE(std::to_string(kind) + (legacy ? " legacy" : " records"));
            RDHighlightingItem item;
            item.operatorCode = 6;
            item.firstValue = highlightingValuesOf(kind);
            // A string beside the first keeps a numeric first value out of
            // the older layout.
            item.secondValue = kind == RDHighlightingValue::StringTag ? highlightingValuesOf(kind)
                                                                      : highlightingValuesOf(RDHighlightingValue::StringTag);
            item.fontStyle = 4;
            const std::unique_ptr<RDHighlightingItem> read = highlightingValuesRoundTrip(item, legacy);
            ASSERT_NE(read, nullptr);
            EXPECT_TRUE(read->firstValue == item.firstValue);
            EXPECT_TRUE(read->secondValue == item.secondValue);
            EXPECT_EQ(read->fontStyle, 4);
        }
    }
}

// The tag of the first record the item writes.
uint16_t highlightingValuesFirstTag(RDHighlightingItem& item)
{
    const Bytes bytes = reporttest::writeRecords(ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) {
        const uint32_t status = item.store(archive);
        return status ? status : reporttest::writeSentinel(archive);
    });
    auto reader = reporttest::readerOf(ArchiveKind::plain, nullptr, bytes);
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    EXPECT_EQ(reader->readRecordHeader(tag, version, length), Status::Ok);
    return tag;
}

TEST_F(HighlightingValuesTest, ANumericRangeOfTheOwnValueIsWrittenInTheOlderLayoutADateRangeInsideItsRecord)
{
    RDHighlightingItem numbers;
    numbers.operatorCode = 6;
    numbers.firstValue = RDHighlightingValue::ofNumber(1);
    numbers.secondValue = RDHighlightingValue::ofNumber(5);
    EXPECT_EQ(highlightingValuesFirstTag(numbers), RDHighlightingItem::BodyRecordTag);
    const std::unique_ptr<RDHighlightingItem> read = highlightingValuesRoundTrip(numbers, false);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->firstValue.number, 100);
    EXPECT_EQ(read->secondValue.number, 500);

    RDHighlightingItem dates;
    dates.operatorCode = 6;
    dates.firstValue = highlightingValuesOf(RDHighlightingValue::DateTag);
    dates.secondValue = dates.firstValue;
    EXPECT_EQ(highlightingValuesFirstTag(dates), RDHighlightingItem::CurrentFieldRecordTag);
}

TEST_F(HighlightingValuesTest, ALegacyItemEndingBeforeItsFontStyleLoadsWithTheDefaultStyle)
{
    reporttest::LegacyBytes bytes([](CSArchive& archive) {
        uint32_t status = archive.writeWordSafe(RDHighlightingItem::CurrentFieldRecordTag);
        status = status ? status : archive.writeWordSafe(2);
        for (int i = 0; i < 2; ++i) {
            status = status ? status : archive.writeWordSafe(RDHighlightingValue::TimeTag);
            status = status ? status : archive.writeDwordSafe(60);
        }
        status = status ? status : archive.writeWordSafe(3);
        status = status ? status : archive.writeDwordSafe(0xFF);
        return status ? status : archive.writeDwordSafe(RDHighlightingItem::DefaultColour);
    });
    RDHighlightingItem* read = nullptr;
    ASSERT_EQ(bytes.read([&](CSArchive& archive) { return RDHighlightingItem::loadLegacy(archive, nullptr, read); }),
        Status::Ok);
    std::unique_ptr<RDHighlightingItem> owned(read);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->fontStyle, 0);
    EXPECT_EQ(read->borderKind, 3);
    EXPECT_EQ(read->fontColour, 0xFFu);
    EXPECT_EQ(read->secondValue.time, 60u);
}

TEST_F(HighlightingValuesTest, NumbersCompareToFifteenDigitsTextsWithoutTrailingBlanks)
{
    struct Case {
        const char* what;
        RDHighlightingValue left;
        RDHighlightingValue right;
        bool equal;
        bool less;
    };
    RDHighlightingValue upper = RDHighlightingValue::ofText(u"ABC");
    RDHighlightingValue caseSensitive = RDHighlightingValue::ofText(u"abc");
    caseSensitive.caseSensitive = 1;
    RDHighlightingValue early = highlightingValuesOf(RDHighlightingValue::DateTimeTag);
    RDHighlightingValue late = early;
    late.time += 1;
    const Case cases[] = {
        {"equal to 15 digits", RDHighlightingValue::ofNumber(0.1 + 0.2), RDHighlightingValue::ofNumber(0.3), true,
            false},
        {"differing after the 15th digit", RDHighlightingValue::ofNumber(123456789012345.01),
            RDHighlightingValue::ofNumber(123456789012345.02), true, false},
        {"differing in the 15th digit", RDHighlightingValue::ofNumber(1.00000000000001),
            RDHighlightingValue::ofNumber(1.00000000000002), false, true},
        {"negative below positive", RDHighlightingValue::ofNumber(-2), RDHighlightingValue::ofNumber(1), false, true},
        {"trailing blanks", RDHighlightingValue::ofText(u"abc  "), RDHighlightingValue::ofText(u"abc"), true, false},
        {"case ignored", RDHighlightingValue::ofText(u"abc"), upper, true, false},
        {"case counted", caseSensitive, upper, false, true},
        {"a date-time by its time", early, late, false, true},
        {"another kind", RDHighlightingValue::ofText(u"1"), RDHighlightingValue::ofNumber(1), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.left.isEqual(c.right), c.equal);
        EXPECT_EQ(c.left.isLessThan(c.right), c.less);
    }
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
    const Case cases[] = {
        {0, RDHighlightingValue::NumberTag, 4},
        {5, RDHighlightingValue::NumberTag, 4},
        {HighlightingValuesField::NumberType, RDHighlightingValue::NumberTag, 6},
        {HighlightingValuesField::CurrencyType, RDHighlightingValue::CurrencyTag, 7},
        {HighlightingValuesField::BooleanType, RDHighlightingValue::BooleanTag, 8},
        {HighlightingValuesField::DateType, RDHighlightingValue::DateTag, 9},
        {HighlightingValuesField::TimeType, RDHighlightingValue::TimeTag, 10},
        {HighlightingValuesField::StringType, RDHighlightingValue::StringTag, 11},
        {HighlightingValuesField::DateTimeType, RDHighlightingValue::DateTimeTag, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valueType);
        RDHighlightingValue value;
        ASSERT_TRUE(RDHighlightingValue::createHighlightingValue(c.valueType, nullptr, false, false, value));
        EXPECT_EQ(value.kind, c.kind);
        EXPECT_EQ(value.getValueType(), c.reported);
    }
    RDHighlightingValue value;
    EXPECT_FALSE(RDHighlightingValue::createHighlightingValue(HighlightingValuesField::BlobType, nullptr, false, false,
        value));
    const int8_t small = -3;
    ASSERT_TRUE(RDHighlightingValue::createHighlightingValue(0, &small, false, false, value));
    EXPECT_EQ(value.number, -300);
    const double scaled = 250;
    ASSERT_TRUE(RDHighlightingValue::createHighlightingValue(4, &scaled, false, true, value));
    EXPECT_EQ(value.number, 250);
    ASSERT_TRUE(RDHighlightingValue::createHighlightingValue(HighlightingValuesField::DateType, nullptr, false, false,
        value));
    EXPECT_TRUE(value.hasEmptyDisplayText()) << "a new date is empty";
}

TEST_F(HighlightingValuesTest, ItemsConvertTheirValuesInPlaceOrTakeFreshDefaults)
{
    RDHighlightingItem item;
    item.firstValue = RDHighlightingValue::ofNumber(2.5);
    item.secondValue = RDHighlightingValue::ofNumber(4);
    item.convertValuesTo(HighlightingValuesField::CurrencyType);
    EXPECT_EQ(item.firstValue.kind, RDHighlightingValue::CurrencyTag);
    EXPECT_EQ(item.firstValue.number, 250);
    EXPECT_EQ(item.secondValue.number, 400);
    item.convertValuesTo(2);
    EXPECT_EQ(item.firstValue.kind, RDHighlightingValue::NumberTag);
    EXPECT_EQ(item.firstValue.integerFlag, 1);
    item.convertValuesTo(HighlightingValuesField::StringType);
    EXPECT_EQ(item.firstValue.kind, RDHighlightingValue::StringTag);
    EXPECT_TRUE(item.secondValue.text.IsEmpty());

    RDHighlightingItem dates;
    dates.firstValue = highlightingValuesOf(RDHighlightingValue::DateTimeTag);
    dates.secondValue = dates.firstValue;
    dates.convertValuesTo(HighlightingValuesField::DateType);
    EXPECT_EQ(dates.firstValue.kind, RDHighlightingValue::DateTag);
    EXPECT_EQ(dates.firstValue.date, 730121u);
}

TEST_F(HighlightingValuesTest, ASubjectBecomingCurrencyConvertsTheValuesBecomingTextDropsTheCondition)
{
    RDDatabaseFieldDefinition* amount = m_report.addDatabaseField(u"Orders", u"Amount", HighlightingValuesField::NumberType);
    RDFieldObject* object = place(amount);
    auto* item = new RDHighlightingItem;
    item->firstValue = RDHighlightingValue::ofNumber(12.5);
    item->secondValue = item->firstValue;
    ASSERT_EQ(object->addHighlightingItem(item), Status::Ok);
    amount->setValueType(HighlightingValuesField::CurrencyType);
    ASSERT_EQ(object->getHighlightingItemList().getSize(), 1);
    EXPECT_EQ(object->getHighlightingItemList().item(0)->firstValue.kind, RDHighlightingValue::CurrencyTag);
    EXPECT_EQ(object->getHighlightingItemList().item(0)->secondValue.number, 1250);
    amount->setValueType(HighlightingValuesField::StringType);
    EXPECT_EQ(object->getHighlightingItemList().getSize(), 0);
}

TEST_F(HighlightingValuesTest, AChartItemGivesItsColourByItsOperatorAndAnEmptyTextOnlyForEquality)
{
    RDDatabaseFieldDefinition* sales = m_report.addDatabaseField(u"Orders", u"Sales", HighlightingValuesField::NumberType);
    RDDatabaseFieldDefinition* other = m_report.addDatabaseField(u"Orders", u"Other", HighlightingValuesField::NumberType);
    ChartHighlightingItem item(sales);
    item.riserColour = 0x00FF00;
    item.firstValue = RDHighlightingValue::ofNumber(10);
    item.secondValue = RDHighlightingValue::ofNumber(20);
    const uint32_t none = ChartHighlightingItem::NoRiserColour;
    // Raw values 5, 10, 15, 20 and 25 (scaled by 100) against 10 and 20.
    struct Case {
        int32_t operatorCode;
        uint32_t expected[5];
    };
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
            const double raw = (5.0 + 5 * i) * 100;
            EXPECT_EQ(item.getColourFor(sales, &raw, HighlightingValuesField::NumberType, false), c.expected[i]);
        }
    }
    const double ten = 1000;
    item.operatorCode = 0;
    EXPECT_EQ(item.getColourFor(other, &ten, HighlightingValuesField::NumberType, false), none) << "another field";
    EXPECT_EQ(item.getColourFor(sales, &ten, HighlightingValuesField::BlobType, false), none) << "no value";

    // An empty text matches only the two equality operators.
    item.firstValue = RDHighlightingValue::ofText(u"x");
    item.secondValue = item.firstValue;
    for (int32_t code = 0; code <= 7; ++code) {
        SCOPED_TRACE(code);
        item.operatorCode = code;
        const uint32_t colour = item.getColourFor(sales, u"", HighlightingValuesField::StringType, false);
        EXPECT_EQ(colour, code == 1 ? 0x00FF00 : none);
    }
    item.operatorCode = 0;
    EXPECT_EQ(item.getColourFor(sales, u"X", HighlightingValuesField::StringType, false), 0x00FF00u);
    EXPECT_EQ(item.getColourFor(sales, u"X", HighlightingValuesField::StringType, true), none) << "case counts";

    item.firstValue = RDHighlightingValue::ofNumber(1);
    item.secondValue = RDHighlightingValue::ofNumber(2);
    item.swapValues();
    EXPECT_EQ(item.firstValue.number, 200);
    EXPECT_EQ(item.secondValue.number, 100);
}

TEST_F(HighlightingValuesTest, AChartItemIsEvaluatedAsRecordsAreReadUnlessItsFieldWaitsForPrinting)
{
    RDDatabaseFieldDefinition* sales = m_report.addDatabaseField(u"Orders", u"Sales", HighlightingValuesField::NumberType);
    auto* total = new RDSummaryFieldDefinition(m_report.fields, u"Sum", sales, nullptr);
    ASSERT_TRUE(m_report.fields->addField(total));
    auto* ofTotals = new RDSummaryFieldDefinition(m_report.fields, u"Sum", total, nullptr);
    ASSERT_TRUE(m_report.fields->addField(ofTotals));
    EXPECT_TRUE(ChartHighlightingItem(sales).isEvaluableWhileReading()) << "a database field";
    EXPECT_TRUE(ChartHighlightingItem(total).isEvaluableWhileReading()) << "a summary of one";
    EXPECT_FALSE(ChartHighlightingItem(ofTotals).isEvaluableWhileReading()) << "a summary of a summary";
    EXPECT_FALSE(ChartHighlightingItem(nullptr).isEvaluableWhileReading()) << "no field";
}

} // namespace
