// The highlighting class family: every constant class in both stored forms,
// copied and compared; what each class accepts; the counts the field and
// chart items hold on their fields; the chart item's own forms beside the
// field-object items that charts of earlier builds hold; and the display
// texts through the installed value-text services.
#include "fields/objects/ChartHighlightingItem.h"
#include "fields/objects/HighlightingItemList.h"
#include "tests/fields/objects/FieldObjectTestSupport.h"
#include "tests/fields/objects/HighlightingTestSupport.h"

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace fieldobjecttest;

namespace {

using HighlightingFamilyField = RDFieldDefinitionInterface;

// Two values of each class that differ in their payload.
struct HighlightingFamilyPair {
    // Goes into SCOPED_TRACE, so a failed expectation inside the shared loop names the class it
    // was checking.
    const char* what;
    std::shared_ptr<HighlightingValue> value;
    // Must be of the same class as value. Otherwise the inequality check would pass because the
    // classes differ and would say nothing about the payload.
    std::shared_ptr<HighlightingValue> other;
};

// Shared pointers are used because a braced list copies its elements into the vector, which unique
// pointers do not allow. Numbers and amounts are given in hundredths, so 1250 stands for 12.5 and
// 15000 for 150. Times are seconds since midnight, so 45296 is 12 * 3600 + 34 * 60 + 56, or
// 12:34:56.
std::vector<HighlightingFamilyPair> highlightingFamilyPairs()
{
    using V = std::shared_ptr<HighlightingValue>;
    // The first text holds quotes and a line break, so both stored forms have to carry such
    // characters unchanged. The second argument of a number marks it as whole when it is 1. The
    // date row is paired with the empty date, which must differ from a real one.
    return {
        {"text", V(new HighlightingStringValue(u"Nord \"Ost\"\r\n", 0)), V(new HighlightingStringValue(u"Sud", 0))},
        {"number", V(new HighlightingNumberValue(1250, 0)), V(new HighlightingNumberValue(1251, 0))},
        {"whole number", V(new HighlightingNumberValue(15000, 1)), V(new HighlightingNumberValue(-100, 1))},
        {"currency", V(new HighlightingCurrencyValue(-1250)), V(new HighlightingCurrencyValue(1250))},
        {"boolean", V(new HighlightingBooleanValue(1)), V(new HighlightingBooleanValue(0))},
        {"date-time", V(new HighlightingDateTimeValue(730121, 45296)), V(new HighlightingDateTimeValue(730121, 1))},
        {"date", V(new HighlightingDateValue(730120)), V(new HighlightingDateValue(HighlightingValue::EmptyDate))},
        {"time", V(new HighlightingTimeValue(3600)), V(new HighlightingTimeValue(0))},
    };
}

class HighlightingFamilyTest : public FieldObjectTest {
protected:
    // Puts the services back before the base class tears down. One test installs a service object
    // that lives on its own stack, and the global pointer would outlive it. GoogleTest also calls
    // TearDown after a fatal assertion has ended the test body early.
    void TearDown() override
    {
        SetHighlightingValueTextServices(m_previousTexts);
        FieldObjectTest::TearDown();
    }

    // Read while the fixture is being constructed, which is before SetUp and the test body, so it
    // holds the pointer as it was before a test replaces it.
    HighlightingValueTextServices* m_previousTexts = GetHighlightingValueTextServices();
};

// Takes each pair through the record form, the legacy form and a clone, and compares the result
// with the original by isEqual. The last part sets values of different classes with matching
// numbers against each other.
TEST_F(HighlightingFamilyTest, EveryValueClassRoundTripsBothFormsAndCopiesAndComparesByItsClass)
{
    for (const HighlightingFamilyPair& pair : highlightingFamilyPairs()) {
        SCOPED_TRACE(pair.what);
        // The archive is plain and gets no report, because these constants refer to no field. The
        // item tests further down need the report to find their fields again.
        const Bytes bytes = reporttest::writeRecords(ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) {
            const uint32_t status = pair.value->storeRecord(archive);
            // The sentinel follows directly after the record. Reading it back later shows that the
            // loader consumed exactly its own record, neither stopping short nor running on. A
            // failed store is returned first, so no sentinel follows a broken record.
            return status ? status : reporttest::writeSentinel(archive);
        });
        auto reader = reporttest::readerOf(ArchiveKind::plain, nullptr, bytes);
        HighlightingValue* read = nullptr;
        ASSERT_EQ(loadHighlightingValueRecord(*reader, read), Status::Ok);
        // The loader hands back a raw pointer that the caller owns. It is wrapped only after the
        // status check, when there is an object to own.
        std::unique_ptr<HighlightingValue> fromRecords(read);
        EXPECT_EQ(fromRecords->GetRuntimeClass(), pair.value->GetRuntimeClass());
        EXPECT_TRUE(fromRecords->isEqual(*pair.value));
        EXPECT_EQ(fromRecords->getValueType(), pair.value->getValueType());
        reporttest::expectSentinel(*reader);

        reporttest::LegacyBytes legacy([&](CSArchive& archive) { return pair.value->storeLegacy(archive); });
        // The same raw pointer is used again for the legacy form. That loses nothing, because
        // fromRecords already owns the first object.
        ASSERT_EQ(legacy.read([&](CSArchive& archive) { return loadHighlightingValueLegacy(archive, read); }),
            Status::Ok);
        std::unique_ptr<HighlightingValue> fromLegacy(read);
        EXPECT_TRUE(fromLegacy->isEqual(*pair.value));
        EXPECT_EQ(fromLegacy->getValueType(), pair.value->getValueType());

        const std::unique_ptr<HighlightingValue> copy(pair.value->clone());
        ASSERT_NE(copy, nullptr);
        // A clone must be a separate object, since the copy and the original are each deleted by
        // their own owner.
        EXPECT_NE(copy.get(), pair.value.get());
        EXPECT_TRUE(copy->isEqual(*pair.value));
        EXPECT_FALSE(copy->isEqual(*pair.other)) << "another payload";
        EXPECT_EQ(copy->getFormulaText(), pair.value->getFormulaText());
    }
    // A value of another class never equals, even with the same number.
    const HighlightingNumberValue number(1250, 0);
    // Both constants hold 1250 and stand for 12.5, yet they are not equal because the class is
    // part of the comparison. Ordering is looser: further down, an amount of 100 hundredths sorts
    // below the number 1250, while a date has no order against a date-time.
    const HighlightingCurrencyValue amount(1250);
    EXPECT_FALSE(number.isEqual(amount));
    const HighlightingDateValue date(730120);
    const HighlightingDateTimeValue midnight(730120, 0);
    EXPECT_FALSE(date.isEqual(midnight));
    EXPECT_FALSE(date.isLessThan(midnight)) << "no order across classes";
    EXPECT_TRUE(HighlightingCurrencyValue(100).isLessThan(number)) << "numbers and amounts order by number";
}

// Checks default-constructed values, so the reported type is the one a class gives before a field
// or a record has set another.
TEST_F(HighlightingFamilyTest, EachClassAcceptsTheValueTypesOfItsTable)
{
    // Value types 0 to 15, one character each: y accepted.
    const struct {
        const char* what;
        std::shared_ptr<HighlightingValue> value;
        // The position in the string is the value type, so the text row with its y at position 11
        // accepts type 11 alone. Each string needs 16 characters, because the loop below indexes
        // it from 0 to 15.
        const char* accepted;
        // This tells date and date-time apart. Both accept types 9 and 15, but a date reports 9
        // and a date-time reports 15.
        int32_t reported;
        bool numeric;
    } rows[] = {
        {"text", std::make_shared<HighlightingStringValue>(), "...........y....", 11, false},
        {"number", std::make_shared<HighlightingNumberValue>(), "yyyyyyyy........", 4, true},
        {"currency", std::make_shared<HighlightingCurrencyValue>(), "yyyyyyyy........", 7, true},
        {"boolean", std::make_shared<HighlightingBooleanValue>(), "........y.......", 8, false},
        {"date-time", std::make_shared<HighlightingDateTimeValue>(), ".........y.....y", 15, false},
        {"date", std::make_shared<HighlightingDateValue>(), ".........y.....y", 9, false},
        {"time", std::make_shared<HighlightingTimeValue>(), "..........y.....", 10, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        for (int32_t type = 0; type <= 15; ++type)
            EXPECT_EQ(row.value->acceptsValueType(type), row.accepted[type] == 'y') << type;
        // Types outside the table are checked separately, as they cannot be used as an index into
        // the string. The answer for them must be a plain no.
        EXPECT_FALSE(row.value->acceptsValueType(-1));
        EXPECT_FALSE(row.value->acceptsValueType(20));
        EXPECT_EQ(row.value->getValueType(), row.reported) << "the default of the class";
        EXPECT_EQ(row.value->isNumeric(), row.numeric);
    }
    // A default date is the empty date and has no display text, while day 1 already counts as a
    // real date.
    EXPECT_TRUE(HighlightingDateValue().hasEmptyDisplayText());
    EXPECT_FALSE(HighlightingDateValue(1).hasEmptyDisplayText());
    EXPECT_TRUE(HighlightingStringValue().hasEmptyDisplayText());
}

// Follows the hold count through construction, clone, field change and destruction. The inner
// blocks matter: each closing brace destroys an item, and the next line checks that its hold has
// gone.
TEST_F(HighlightingFamilyTest, AFieldItemHoldsItsFieldOnceAndItsCopiesHoldItAgain)
{
    RDFormulaFieldDefinition* limit = m_report.addFormula(u"Limit", u"10");
    RDFormulaFieldDefinition* other = m_report.addFormula(u"Other", u"11");
    // The counts are compared with these starting values, so holds that the report itself may have
    // on the formula do not disturb the test.
    const uint16_t holds = limit->getHoldCount();
    const uint16_t uses = limit->getUseCount();
    {
        FieldHighlightingItem item(limit);
        EXPECT_EQ(limit->getHoldCount(), holds + 1);
        EXPECT_EQ(limit->getUseCount(), uses) << "a hold, not a use";
        {
            // The clone takes a hold of its own, so two are counted while both items live. If it
            // shared the original's hold, destroying the copy would leave the original pointing at
            // a field it no longer holds.
            const std::unique_ptr<HighlightingItem> copy(item.clone());
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->getFieldDefinition(), limit);
            EXPECT_EQ(limit->getHoldCount(), holds + 2);
        }
        EXPECT_EQ(limit->getHoldCount(), holds + 1);
        // Changing the field gives up the hold on the old one and takes one on the new one. The
        // count of 1 on the other formula is absolute, as a newly added formula has no holds.
        item.setField(other);
        EXPECT_EQ(limit->getHoldCount(), holds);
        EXPECT_EQ(other->getHoldCount(), 1);
        item.setField(limit);
        EXPECT_EQ(other->getHoldCount(), 0);
    }
    EXPECT_EQ(limit->getHoldCount(), holds);
}

// The counterpart of the field item test for charts. A chart item raises the use count of its
// field and leaves the hold count alone, so the two kinds of item must not be exchanged where the
// counts matter.
TEST_F(HighlightingFamilyTest, AChartItemUsesItsFieldNewOneFirstAndItsCopiesUseItAgain)
{
    RDDatabaseFieldDefinition* sales = m_report.addDatabaseField(u"Orders", u"Sales",
        HighlightingFamilyField::NumberType);
    RDDatabaseFieldDefinition* cost = m_report.addDatabaseField(u"Orders", u"Cost",
        HighlightingFamilyField::NumberType);
    const uint16_t salesUses = sales->getUseCount();
    const uint16_t costUses = cost->getUseCount();
    const uint16_t salesHolds = sales->getHoldCount();
    {
        ChartHighlightingItem item(sales);
        EXPECT_EQ(sales->getUseCount(), salesUses + 1);
        EXPECT_EQ(sales->getHoldCount(), salesHolds) << "a use, not a hold";
        // Setting the field the item already has must be neutral: the one use is neither lost nor
        // counted twice.
        item.setChartField(sales);
        EXPECT_EQ(sales->getUseCount(), salesUses + 1) << "the same field again";
        {
            const std::unique_ptr<HighlightingItem> copy(item.clone());
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(sales->getUseCount(), salesUses + 2);
        }
        // The copy is gone by now, so the item has the last added use of the first field. The
        // change moves it over: sales falls back to its starting count and cost rises by one.
        item.setChartField(cost);
        EXPECT_EQ(sales->getUseCount(), salesUses);
        EXPECT_EQ(cost->getUseCount(), costUses + 1);
    }
    EXPECT_EQ(cost->getUseCount(), costUses);
}

TEST_F(HighlightingFamilyTest, EachItemKindNamesItsSubjectAndAnswersOnlyItsOwnKindTest)
{
    RDFormulaFieldDefinition* limit = m_report.addFormula(u"Limit", u"10");
    CurrentFieldHighlightingItem own;
    FieldHighlightingItem field(limit);
    // The quote inside the name is deliberate. In the subject formula it must appear doubled, as a
    // quote within a string literal, while the subject name keeps it single.
    GroupNameHighlightingItem group(u"Re\"gion");
    ChartHighlightingItem chart(limit);
    const struct {
        const char* what;
        // A reference to the base class, so the calls below go through the virtual methods of each
        // kind. The items are locals declared above and outlive the table.
        const HighlightingItem& item;
        const char16_t* formula;
        // Null where the expected name is not a fixed text. The field item's name is compared with
        // the long name of its formula after the loop.
        const char16_t* name;
        // One position for each kind test, with a letter where the answer is yes. For the row
        // "..f." only isFieldItem may be true, and the other three must be false.
        const char* kinds; // current, group, field, chart
    } rows[] = {
        {"own value", own, u"CurrentFieldValue", u"value", "c..."},
        {"field", field, u"not isNull({@Limit}) and {@Limit}", nullptr, "..f."},
        {"group", group, u"GridRowColumnValue (\"Re\"\"gion\")", u"Re\"gion", ".g.."},
        {"chart", chart, u"{@Limit}", u"@Limit", "...h"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.item.getSubjectFormula(), CString(row.formula));
        if (row.name) {
            EXPECT_EQ(row.item.getSubjectName(), CString(row.name));
        }
        EXPECT_EQ(row.item.isCurrentFieldItem(), row.kinds[0] == 'c');
        EXPECT_EQ(row.item.isGroupNameItem(), row.kinds[1] == 'g');
        EXPECT_EQ(row.item.isFieldItem(), row.kinds[2] == 'f');
        EXPECT_EQ(row.item.isChartItem(), row.kinds[3] == 'h');
    }
    EXPECT_EQ(field.getSubjectName(), limit->getLongName());
    EXPECT_EQ(field.getFieldDefinition(), limit);
    // The chart item was built with a field, yet this getter returns null for it. Code that needs
    // a chart item's field has to ask getChartField.
    EXPECT_EQ(chart.getFieldDefinition(), nullptr) << "only a field item has a subject field";
    EXPECT_TRUE(own.getFirstValue() && own.getSecondValue()) << "a field object's item holds both values";
    EXPECT_EQ(chart.getFirstValue(), nullptr) << "a chart item may have none";
    EXPECT_EQ(HighlightingItem().getSubjectFormula(), CString()) << "the base has none";
}

// The dialog's "Value of:" entries: texts with the field each stands for.
class HighlightingFamilySubjects final : public HighlightingSubjectList {
public:
    int32_t getCount() const override { return static_cast<int32_t>(entries.size()); }
    // There is no range check, so the index has to lie between 0 and getCount() - 1.
    CString getText(int32_t index) const override { return entries[static_cast<size_t>(index)].first; }
    RDFieldDefinitionInterface* getField(int32_t index) const override
    {
        return entries[static_cast<size_t>(index)].second;
    }
    // The order matters, since a search reports the position of the entry it finds. A null field
    // marks an entry that stands for no particular field.
    std::vector<std::pair<CString, RDFieldDefinitionInterface*>> entries;
};

TEST_F(HighlightingFamilyTest, EachItemFindsItsSubjectAsAWholeEntry)
{
    RDFormulaFieldDefinition* limit = m_report.addFormula(u"Limit", u"10");
    RDFormulaFieldDefinition* region = m_report.addFormula(u"Region", u"'x'");
    HighlightingFamilySubjects subjects;
    // Region2 stands before Region on purpose. A search by prefix would stop at entry 1, while a
    // whole match goes on to entry 2. In the same way the name Regio, the start of both, must find
    // nothing.
    subjects.entries = {{u"this field", nullptr}, {u"Region2", nullptr}, {u"Region", region},
        {limit->getLongName(), limit}, {limit->getFormulaName(), limit}};
    // The display name may be the formula name: the first whole entry counts.
    const int32_t formulaNameEntry = limit->getLongName() == limit->getFormulaName() ? 3 : 4;
    const struct {
        const char* what;
        std::shared_ptr<HighlightingItem> item;
        // The position in the subject list, or -1 when no entry matches.
        int32_t index;
        RDFieldDefinitionInterface* field;
    } rows[] = {
        {"own value", std::make_shared<CurrentFieldHighlightingItem>(), 0, nullptr},
        {"field", std::make_shared<FieldHighlightingItem>(limit), 3, limit},
        {"group, its entry's field", std::make_shared<GroupNameHighlightingItem>(u"Region"), 2, region},
        {"group without an entry", std::make_shared<GroupNameHighlightingItem>(u"Regio"), -1, nullptr},
        {"chart, by formula name", std::make_shared<ChartHighlightingItem>(limit), formulaNameEntry, limit},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Starts with a real field instead of null, so the rows that expect null prove that the
        // search clears the output, also when it finds no entry.
        RDFieldDefinitionInterface* field = region;
        EXPECT_EQ(row.item->findSubjectInList(subjects, field), row.index);
        EXPECT_EQ(field, row.field);
    }
}

// The answer tells the owner of the item what to do after a field change: drop the item, note that
// it changed, or keep it. Field items react to the field they hold, own-value items to the
// object's field, and group and chart items answer Keep to the codes tried here.
TEST_F(HighlightingFamilyTest, AFieldItemFollowsTheChangesOfItsOwnFieldOnly)
{
    RDDatabaseFieldDefinition* amount = m_report.addDatabaseField(u"Orders", u"Amount",
        HighlightingFamilyField::NumberType);
    RDDatabaseFieldDefinition* other = m_report.addDatabaseField(u"Orders", u"Other",
        HighlightingFamilyField::NumberType);
    const struct {
        int32_t code;
        int32_t answer;
    } rows[] = {{2, HighlightingItem::Delete}, {15, HighlightingItem::Delete}, {1065, HighlightingItem::Delete},
        {12, HighlightingItem::Changed}, {4, HighlightingItem::Keep}, {3, HighlightingItem::Keep}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        // Each row gets a new item, so an earlier notification cannot influence the next answer.
        // The first call passes a different field and must be answered with Keep whatever the code
        // is.
        FieldHighlightingItem item(amount);
        EXPECT_EQ(item.onFieldChange(other, row.code, nullptr), HighlightingItem::Keep) << "another field";
        EXPECT_EQ(item.onFieldChange(amount, row.code, nullptr), row.answer);
    }
    // The object's own value follows the object's field, handed in.
    for (const auto& row : {std::pair{2, HighlightingItem::Delete}, std::pair{15, HighlightingItem::Delete},
             std::pair{12, HighlightingItem::Keep}, std::pair{1065, HighlightingItem::Keep}}) {
        SCOPED_TRACE(row.first);
        CurrentFieldHighlightingItem own;
        // This item holds no field of its own, so the third argument says which field the object
        // shows. A change counts when the changed field and that argument are the same. Codes 12
        // and 1065, which a field item answers with Changed and Delete, leave this item as it is.
        EXPECT_EQ(own.onFieldChange(amount, row.first, other), HighlightingItem::Keep) << "not the object's field";
        EXPECT_EQ(own.onFieldChange(amount, row.first, amount), row.second);
    }
    CurrentFieldHighlightingItem own;
    own.setFirstValue(MakeHighlightingNumber(2.5));
    own.setSecondValue(MakeHighlightingNumber(4));
    // The new type is set before the item is notified. The numbers 2.5 and 4 then become amounts
    // in place, the second one held as 400 hundredths, and the item is kept.
    amount->setValueType(HighlightingFamilyField::CurrencyType);
    EXPECT_EQ(own.onFieldChange(amount, HighlightingFamilyField::ValueTypeChangedHint, amount), HighlightingItem::Keep);
    EXPECT_EQ(highlightingtest::kindOf(own.getFirstValue()), HighlightingValue::CurrencyTag) << "converted in place";
    EXPECT_EQ(highlightingtest::numberOf(own.getSecondValue()), 400);
    amount->setValueType(HighlightingFamilyField::StringType);
    // The constants cannot follow the field to a string type, so the answer is Delete where the
    // change to currency gave Keep.
    EXPECT_EQ(own.onFieldChange(amount, HighlightingFamilyField::ValueTypeChangedHint, amount),
        HighlightingItem::Delete);

    GroupNameHighlightingItem group(u"Region");
    ChartHighlightingItem chart(amount);
    // The changed field is also passed as the object's field, and it is the chart item's own
    // field. Even so, neither kind reacts.
    for (int32_t code : {2, 4, 12, 15, 1065}) {
        EXPECT_EQ(group.onFieldChange(amount, code, amount), HighlightingItem::Keep);
        EXPECT_EQ(chart.onFieldChange(amount, code, amount), HighlightingItem::Keep);
    }
}

// A chart item with a field, two values and a colour.
std::unique_ptr<ChartHighlightingItem> highlightingFamilyChartItem(RDFieldDefinitionInterface* field)
{
    // The two values differ, so a round trip that swapped them or stored one twice would be
    // noticed by isEqual.
    auto item = std::make_unique<ChartHighlightingItem>(field);
    item->operatorCode = 6;
    item->setFirstValue(MakeHighlightingNumber(10));
    item->setSecondValue(MakeHighlightingNumber(20));
    item->riserColour = 0x00FF00;
    return item;
}

TEST_F(HighlightingFamilyTest, AChartItemRoundTripsItsOwnRecordAndLegacyForm)
{
    RDFormulaFieldDefinition* sales = m_report.addFormula(u"Sales", u"10");
    // The second pass removes the second value. It must come back as null, not as a default
    // number, because a chart item may have one value alone.
    for (bool second : {true, false}) {
        SCOPED_TRACE(second ? "two values" : "one value");
        const std::unique_ptr<ChartHighlightingItem> item = highlightingFamilyChartItem(sales);
        if (!second)
            item->setSecondValue(nullptr);
        const Bytes bytes = reporttest::writeRecords(ArchiveKind::reportFile, &m_report, [&](CSRecordArchive& archive) {
            const uint32_t status = item->store(archive);
            return status ? status : reporttest::writeSentinel(archive);
        });
        auto reader = reporttest::readerOf(ArchiveKind::reportFile, &m_report, bytes);
        uint16_t tag = 0;
        uint16_t version = 0;
        uint32_t length = 0;
        ASSERT_EQ(reader->readRecordHeader(tag, version, length), Status::Ok);
        EXPECT_EQ(tag, HighlightingItem::BodyRecordTag) << "one record 191";
        // Reading the header has moved the first reader past it. The loader reads the header
        // itself, so it needs a new reader at the start of the bytes.
        reader = reporttest::readerOf(ArchiveKind::reportFile, &m_report, bytes);
        ChartHighlightingItem* read = nullptr;
        ASSERT_EQ(ChartHighlightingItem::loadChartHighlightingItemRecord(*reader, read), Status::Ok);
        std::unique_ptr<ChartHighlightingItem> owned(read);
        EXPECT_TRUE(read->isEqual(item.get()));
        // The same field object is expected, not just one of the same name: the loader finds the
        // field again in the report.
        EXPECT_EQ(read->getChartField(), sales);
        EXPECT_EQ(read->getSecondValue() != nullptr, second);
        reporttest::expectSentinel(*reader);

        reporttest::LegacyBytes legacy([&](CSArchive& archive) { return item->storeLegacy(archive); });
        ChartHighlightingItem* pasted = nullptr;
        ASSERT_EQ(legacy.read([&](CSArchive& archive) {
            // The legacy form has no report behind its archive here, so the report's fields are
            // passed in for the loader to look up the chart field.
            return ChartHighlightingItem::loadChartHighlightingItemLegacy(archive, pasted, m_report.fields, nullptr);
        }),
            Status::Ok);
        std::unique_ptr<ChartHighlightingItem> ownedPaste(pasted);
        EXPECT_TRUE(pasted->isEqual(item.get()));
        EXPECT_EQ(pasted->getChartField(), sales);
    }
}

TEST_F(HighlightingFamilyTest, AChartSavedByAnEarlierBuildReadsItsFieldObjectItemsAsChartItems)
{
    RDFormulaFieldDefinition* sales = m_report.addFormula(u"Sales", u"10");
    // What earlier builds wrote for a chart: the items of a field object,
    // the riser colour in the font colour; one comparing the chart field
    // (342), one bound later (340), one with numbers alone (the older 191).
    FieldHighlightingItem compared(sales);
    compared.operatorCode = 4;
    compared.setFirstValue(MakeHighlightingNumber(5));
    compared.setSecondValue(MakeHighlightingNumber(5));
    compared.fontColour = 0x0000FF;
    CurrentFieldHighlightingItem dated;
    dated.operatorCode = 0;
    // Two separate objects are made although the dates are equal, so the two slots do not share
    // one value.
    dated.setFirstValue(new HighlightingDateValue(730120));
    dated.setSecondValue(new HighlightingDateValue(730120));
    dated.fontColour = 0x00FF00;
    CurrentFieldHighlightingItem older;
    older.operatorCode = 6;
    older.setFirstValue(MakeHighlightingNumber(1));
    older.setSecondValue(MakeHighlightingNumber(5.25));
    older.fontColour = 0xFF0000;
    // The order here must match the table of expected rows, since one reader goes through the
    // records in sequence.
    const HighlightingItem* earlier[] = {&compared, &dated, &older};
    const Bytes bytes = reporttest::writeRecords(ArchiveKind::reportFile, &m_report, [&](CSRecordArchive& archive) {
        for (const HighlightingItem* item : earlier) {
            // These items are written with storeRecord, the form of a field object's item, and not
            // with the chart item's own store.
            if (uint32_t status = item->storeRecord(archive))
                return status;
        }
        return reporttest::writeSentinel(archive);
    });
    auto reader = reporttest::readerOf(ArchiveKind::reportFile, &m_report, bytes);
    const struct {
        // Null for the two items made from the object's own value: they name no field, so the
        // chart item read from them has none.
        RDFieldDefinitionInterface* field;
        int32_t operatorCode;
        // Different in each row, so it also serves as the trace. It is printed as a decimal
        // number: 255, 65280 and 16711680.
        uint32_t colour;
        uint16_t firstKind;
    } expected[] = {
        {sales, 4, 0x0000FF, HighlightingValue::NumberTag},
        {nullptr, 0, 0x00FF00, HighlightingValue::DateTag},
        {nullptr, 6, 0xFF0000, HighlightingValue::NumberTag},
    };
    for (const auto& row : expected) {
        SCOPED_TRACE(row.colour);
        ChartHighlightingItem* read = nullptr;
        // The reader is shared by the three rows. A load that took too much or too little would
        // make the next row fail as well, and the sentinel after the loop checks the last one.
        ASSERT_EQ(ChartHighlightingItem::loadChartHighlightingItemRecord(*reader, read), Status::Ok);
        std::unique_ptr<ChartHighlightingItem> owned(read);
        EXPECT_EQ(read->getChartField(), row.field);
        EXPECT_EQ(read->operatorCode, row.operatorCode);
        // The colour was stored as a font colour and has to arrive as the riser colour.
        EXPECT_EQ(read->riserColour, row.colour);
        EXPECT_EQ(highlightingtest::kindOf(read->getFirstValue()), row.firstKind);
        EXPECT_EQ(read->fontColour, 0u) << "a chart item keeps its colour in the riser colour alone";
    }
    reporttest::expectSentinel(*reader);

    // The legacy form of earlier chart copies likewise.
    reporttest::LegacyBytes legacy([&](CSArchive& archive) { return compared.storeLegacy(archive); });
    ChartHighlightingItem* pasted = nullptr;
    ASSERT_EQ(legacy.read([&](CSArchive& archive) {
        return ChartHighlightingItem::loadChartHighlightingItemLegacy(archive, pasted, m_report.fields, nullptr);
    }),
        Status::Ok);
    std::unique_ptr<ChartHighlightingItem> ownedPaste(pasted);
    EXPECT_EQ(pasted->getChartField(), sales);
    EXPECT_EQ(pasted->riserColour, 0x0000FFu);
}

TEST_F(HighlightingFamilyTest, ChartItemsAreEqualByFieldOperatorValuesAndColour)
{
    RDFormulaFieldDefinition* sales = m_report.addFormula(u"Sales", u"10");
    RDFormulaFieldDefinition* cost = m_report.addFormula(u"Cost", u"11");
    const std::unique_ptr<ChartHighlightingItem> item = highlightingFamilyChartItem(sales);
    EXPECT_TRUE(item->isEqual(item.get()));
    const struct {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. The second
        // parameter matters to the row that changes the field; the others ignore it.
        void (*change)(ChartHighlightingItem&, RDFieldDefinitionInterface*);
        bool equal;
    } rows[] = {
        {"a copy", [](ChartHighlightingItem&, RDFieldDefinitionInterface*) {}, true},
        {"another operator", [](ChartHighlightingItem& c, RDFieldDefinitionInterface*) { c.operatorCode = 7; }, false},
        {"another colour", [](ChartHighlightingItem& c, RDFieldDefinitionInterface*) { c.riserColour = 1; }, false},
        {"another first value",
            [](ChartHighlightingItem& c, RDFieldDefinitionInterface*) { c.setFirstValue(MakeHighlightingNumber(11)); },
            false},
        {"another second value",
            [](ChartHighlightingItem& c, RDFieldDefinitionInterface*) { c.setSecondValue(MakeHighlightingNumber(21)); },
            false},
        {"another field", [](ChartHighlightingItem& c, RDFieldDefinitionInterface* f) { c.setChartField(f); }, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts from a new clone, so exactly one property differs from the original. The
        // row without a change shows that the clone itself is equal.
        std::unique_ptr<HighlightingItem> copy(item->clone());
        auto* chart = dynamic_cast<ChartHighlightingItem*>(copy.get());
        ASSERT_NE(chart, nullptr);
        row.change(*chart, cost);
        EXPECT_EQ(item->isEqual(chart) != 0, row.equal);
    }
    // A field object's item is never equal to a chart item, so the comparison has to check the
    // kind before it looks at chart members.
    CurrentFieldHighlightingItem plain;
    EXPECT_FALSE(item->isEqual(&plain)) << "only a chart item";
}

// Display texts as page formatting would give them, and the calls made.
class HighlightingFamilyTexts final : public HighlightingValueTextServices {
public:
    // Stands in for page formatting and makes the raw value visible in the text. The layout behind
    // the pointer depends on the value type: types 9 and 4 are read here as four bytes each. For
    // other types the pointer is not read, and the text names the type alone.
    bool formatDisplayText(int32_t valueType, const void* rawValue, CString& text) override
    {
        types.push_back(valueType);
        if (valueType == 9) {
            uint32_t date = 0;
            // Copying the bytes avoids assuming that the untyped pointer is aligned for an
            // integer.
            std::memcpy(&date, rawValue, 4);
            text = CString::FromUtf8("date " + std::to_string(date));
        } else if (valueType == 4) {
            int32_t whole = 0;
            std::memcpy(&whole, rawValue, 4);
            text = CString::FromUtf8("whole " + std::to_string(whole));
        } else {
            text = CString::FromUtf8("type " + std::to_string(valueType));
        }
        return true;
    }
    // The value types in the order of the calls. The test uses it to show which display texts went
    // through the services and which did not.
    std::vector<int32_t> types;
};

TEST_F(HighlightingFamilyTest, DisplayTextsComeFromTheInstalledServicesAndFormulaTextsAreLiterals)
{
    const HighlightingDateValue date(2453430);
    // 150 hundredths are 1.5. Marked as whole, the value shows and writes itself as 1, so the
    // fraction is cut off and not rounded up to 2.
    const HighlightingNumberValue whole(150, 1);
    const HighlightingBooleanValue truth(1);
    const HighlightingStringValue text(u"as \"is\"", 0);
    const HighlightingDateValue noDate;
    const HighlightingTimeValue time(9 * 3600 + 5 * 60 + 7);
    const HighlightingDateTimeValue dateTime(2453430, 45296);
    const HighlightingBooleanValue untrue(0);
    const HighlightingCurrencyValue amount(1250);
    // Removing the services first shows the fallback: the display text is then the same literal as
    // the formula text.
    SetHighlightingValueTextServices(nullptr);
    EXPECT_EQ(date.getDisplayText(), CString(u"Date (2005, 03, 01)")) << "without services, the literal";
    HighlightingFamilyTexts texts;
    SetHighlightingValueTextServices(&texts);
    EXPECT_EQ(date.getDisplayText(), CString(u"date 2453430"));
    EXPECT_EQ(whole.getDisplayText(), CString(u"whole 1")) << "the amount truncated, as value type 4";
    EXPECT_EQ(truth.getDisplayText(), CString(u"type 8"));
    EXPECT_EQ(text.getDisplayText(), CString(u"as \"is\"")) << "a text shows itself";
    // Four display texts were asked for, but three calls arrived, because the string value
    // returned its own text without asking the services.
    EXPECT_EQ(texts.types, (std::vector<int32_t>{9, 4, 8}));
    // A whole number beyond an integer's range, as only a damaged record holds, shows as a plain number.
    const HighlightingNumberValue huge(7.5e225, 1);
    EXPECT_EQ(huge.getDisplayText(), CString(u"type 6"));
    // Takes out the entry that the huge number added, so the list is back to three and the last
    // check can tell whether a formula text made a call.
    texts.types.pop_back();
    // The formula texts never depend on the services.
    const struct {
        const HighlightingValue& value;
        // The literal as a formula would contain it. Minutes, seconds, months and days are padded
        // to two digits, but the hour is not, so 9:05:07 gives Time (9, 05, 07). The empty date is
        // written with three zeros.
        const char16_t* literal;
    } rows[] = {
        {date, u"Date (2005, 03, 01)"},
        {noDate, u"Date (0, 0, 0)"},
        {time, u"Time (9, 05, 07)"},
        {dateTime, u"DateTime (2005, 03, 01, 12, 34, 56)"},
        {truth, u"True"},
        {untrue, u"False"},
        {whole, u"1"},
        {amount, u"12.5"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.value.getFormulaText(), CString(row.literal));
    // Still three entries, although the services were installed while the literals were built.
    EXPECT_EQ(texts.types.size(), 3u);
}

} // namespace
