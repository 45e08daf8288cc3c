// Field objects of every field kind save, read back and save again to the
// same records, with their formats and highlighting items; the shorter
// forms of record 159 and the damaged ones are read as the format says.
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/objects/RDFieldObjectFormats.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDRulerDefinition.h"
#include "tests/fields/objects/FieldObjectTestSupport.h"
#include "tests/fields/objects/HighlightingTestSupport.h"

#include <functional>

using namespace fieldobjecttest;
using reporttest::currentErrorCode;
using Field = RDFieldDefinition;

namespace {

class FieldObjectRecordsTest : public FieldObjectTest {
protected:
    void SetUp() override
    {
        FieldObjectTest::SetUp();
        // The special variables have to be set up before a test can look one up with
        // getSpecialField.
        ASSERT_EQ(m_report.fields->initSpecialVarFields(), Status::Ok);
        // The report owns this field; the fixture just keeps a pointer to it for the tests to
        // place and compare.
        m_amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
    }

    // Saves the object, reads it back and saves the copy: the two saves
    // must be the same bytes. The copy is handed to `check`.
    void expectStableRecords(RDFieldObject& object, const std::function<void(RDFieldObject&)>& check)
    {
        // A format that follows the locale takes its values when it is read:
        // the object starts as it then shows.
        const RDFieldObjectFormatServices* services = RDFieldObjectFormatServices::get();
        // A failed ASSERT returns from this helper and not from the test that called it, so the
        // caller carries on with its next statement.
        ASSERT_NE(services, nullptr);
        ASSERT_EQ(services->getOrInitTypeFormat(fieldFormatOf(object), object.getField()->getValueType()), 0u);
        const Bytes first = save(object);
        std::unique_ptr<RDFieldObject> read = load(first);
        ASSERT_NE(read, nullptr);
        // The copy has to be resolved before its field is compared and before it is saved again.
        // Load and save use the same report, so the reference must lead to the very same
        // definition and not to an equal one.
        ASSERT_EQ(read->resolveAfterLoad(), Status::Ok);
        EXPECT_EQ(read->getField(), object.getField());
        // Runs before the second save, so `check` may look at the copy but must not change it, or
        // the bytes would no longer match.
        check(*read);
        EXPECT_EQ(save(*read), first);
    }

    // Pastes the clipboard form of `object` into `section` as `pasted`.
    static uint32_t pasteCopy(RDFieldObject& object, RDSection* section, RDFieldObject& pasted)
    {
        reporttest::LegacyBytes clipboard([&](CSArchive& archive) { return object.storeLegacy(archive); });
        return clipboard.read([&](CSArchive& archive) {
            const CRuntimeClass* runtimeClass = nullptr;
            UINT schema = 0;
            // The clipboard form starts with the runtime class, and it must be read off before the
            // object's own data. A failure here is returned to the caller, and `pasted` is then
            // left unloaded.
            if (uint32_t status = archive.readClassSafe(runtimeClass, schema))
                return status;
            EXPECT_EQ(runtimeClass, RUNTIME_CLASS(RDFieldObject));
            return pasted.loadLegacyForPaste(archive, nullptr, section);
        });
    }

    RDFieldDefinition* m_amount = nullptr;
};

TEST_F(FieldObjectRecordsTest, EveryFieldKindSavesAndReadsBackToTheSameRecords)
{
    RDFieldManager& fields = *m_report.fields;
    RDSpecialVarFieldDefinition* pageNumber = nullptr;
    // Both special variables are needed, because the older and the newer ones are restored in
    // different ways: an older one from its name form, a newer one from its kind and index.
    ASSERT_EQ(fields.getSpecialField(RDSpecialVarFieldDefinition::PageNumber, pageNumber), Status::Ok);
    RDSpecialVarFieldDefinition* userName = nullptr;
    ASSERT_EQ(fields.getSpecialField(RDSpecialVarFieldDefinition::CurrentUserName, userName), Status::Ok);
    RDSummaryFieldDefinition* sum = nullptr;
    ASSERT_EQ(fields.createSummaryField(m_report.definition->getAreaPair(0), m_amount, 0, nullptr, 0, sum, 0, 0, 0),
        Status::Ok);
    RDGroupNameFieldDefinition* groupName = nullptr;
    ASSERT_EQ(fields.getGroupNameField(0, 0, groupName), Status::Ok);
    // Made here with new and then handed to the field manager by addField; the test does not
    // delete it.
    auto* parameter = new RDPromptingVarFieldDefinition(&fields, u"Region", 1,
        RDFieldDefinition::StringType);
    ASSERT_TRUE(fields.addField(parameter));
    RDRunningTotalFieldDefinition* balance = nullptr;
    ASSERT_EQ(fields.createRunningTotalField(m_amount, 0, nullptr, 0, u"Balance", nullptr, nullptr, 0, balance),
        Status::Ok);
    struct Case {
        const char* what;
        RDFieldDefinition* field;
    };
    const Case cases[] = {
        {"a database field", m_amount},
        {"a formula", m_report.addFormula(u"Net", u"{Orders.Amount} * 0.8")},
        {"an older special variable", pageNumber},
        {"a newer special variable", userName},
        {"a summary", sum},
        {"a group name", groupName},
        {"a parameter", parameter},
        {"a running total", balance},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.field, nullptr);
        RDFieldObject* object = place(c.field);
        fontColourOf(*object).setColour(0x00FF00);
        auto* first = new CurrentFieldHighlightingItem;
        first->operatorCode = 4;
        // Numbers in items are held in hundredths, so 1000 is expected back as 1000 * 100 =
        // 100000.
        first->setFirstValue(MakeHighlightingNumber(1000));
        first->setSecondValue(first->getFirstValue()->clone());
        first->fontColour = 0x0000FF;
        first->fontStyle = 3;
        ASSERT_EQ(object->addHighlightingItem(first), Status::Ok);
        // Compares a named field even where the object shows that same field, as in the first
        // case. It must still come back with `m_amount` and not as an item of the object's own
        // field, so the kind of item cannot be told by comparing the two fields.
        auto* second = new FieldHighlightingItem(m_amount);
        second->operatorCode = 6;
        second->setFirstValue(MakeHighlightingNumber(5));
        // The second value differs from the first, so that a reader which takes one for the other
        // is noticed.
        second->setSecondValue(MakeHighlightingNumber(10));
        second->borderKind = 2;
        second->backgroundColour = 0xC0C0C0;
        ASSERT_EQ(object->addHighlightingItem(second), Status::Ok);
        expectStableRecords(*object, [&](RDFieldObject& read) {
            EXPECT_EQ(read.getDesignFontColour()->getColour(), 0x00FF00u);
            ASSERT_EQ(read.getHighlightingItemList().getSize(), 2);
            const HighlightingItem& readFirst = *read.getHighlightingItemList().item(0);
            EXPECT_EQ(readFirst.getFieldDefinition(), nullptr);
            EXPECT_EQ(readFirst.operatorCode, 4);
            // An item of the object's own numbers keeps the older layout,
            // which stores the numbers alone.
            EXPECT_EQ(highlightingtest::numberOf(readFirst.getFirstValue()), 100000);
            // Holds for the string parameter as well: the number is still numeric after reading,
            // although the object does not show a number.
            EXPECT_TRUE(readFirst.getFirstValue()->isNumeric());
            EXPECT_EQ(readFirst.fontStyle, 3);
            const HighlightingItem& readSecond = *read.getHighlightingItemList().item(1);
            EXPECT_EQ(readSecond.getFieldDefinition(), m_amount);
            // The expected value is a temporary that lives until the end of the whole statement,
            // long enough for the comparison.
            EXPECT_TRUE(highlightingtest::sameValue(readSecond.getSecondValue(),
                std::unique_ptr<HighlightingValue>(MakeHighlightingNumber(10)).get()));
            EXPECT_EQ(readSecond.backgroundColour, 0xC0C0C0u);
        });
        // Empties the section again, so that each field kind starts without the object of the one
        // before.
        ASSERT_EQ(m_detail->deleteObject(object), 0);
    }
}

TEST_F(FieldObjectRecordsTest, TheFieldFormatAndTheItemsOfEveryValueKindComeBack)
{
    RDFieldObject* object = place(m_amount);
    RDFieldFormat& format = fieldFormatOf(*object);
    // With the system defaults on, the format would take its values from the locale when it is
    // read and the setting on the next line could be lost.
    format.getCommonFormat().setUseSystemDefaults(0);
    format.getNumericFormat().setSuppressIfZero(1);
    const std::unique_ptr<HighlightingValue> values[] = {
        std::unique_ptr<HighlightingValue>(MakeHighlightingText(u"say \"hi\"")),
        std::make_unique<HighlightingCurrencyValue>(1250),
        std::make_unique<HighlightingDateTimeValue>(2451545, 43200),
        std::make_unique<HighlightingBooleanValue>(1),
    };
    for (const std::unique_ptr<HighlightingValue>& value : values) {
        // Items that name a field are used because they keep the kind of their values. An item of
        // the object's own field stores numbers alone, and the kinds to be compared here would not
        // survive.
        auto* item = new FieldHighlightingItem(m_amount);
        // The item gets clones, as the originals stay with the array and are needed for the
        // comparison after reading.
        item->setFirstValue(value->clone());
        item->setSecondValue(value->clone());
        ASSERT_EQ(object->addHighlightingItem(item), Status::Ok);
    }
    expectStableRecords(*object, [&](RDFieldObject& read) {
        EXPECT_EQ(fieldFormatOf(read).getNumericFormat().getSuppressIfZero(), 1);
        ASSERT_EQ(read.getHighlightingItemList().getSize(), 4);
        // Compared by index, so the order of the items has to come back as well as their number.
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_TRUE(highlightingtest::sameValue(read.getHighlightingItemList().item(i)->getFirstValue(),
                values[i].get())) << i;
    });
}

TEST_F(FieldObjectRecordsTest, AnItemOfTheObjectsOwnNumbersReadsBackByTheObjectsValueType)
{
    struct Case {
        const char* what;
        int32_t type;
        // The kind and the flag expected after reading. Neither follows from the record: the items
        // of all three cases are built in the same way, and just the type of the field given to
        // the loader differs.
        uint16_t kind;
        uint16_t integerFlag;
    };
    const Case cases[] = {
        {"a currency field", Field::CurrencyType, HighlightingValue::CurrencyTag, 0},
        {"a number field", Field::NumberType, HighlightingValue::NumberTag, 0},
        {"an integer field", 4, HighlightingValue::NumberTag, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RDDatabaseFieldDefinition* field = m_report.addDatabaseField(u"T", u"F", c.type);
        CurrentFieldHighlightingItem item;
        item.operatorCode = 6;
        // Scaled by 100 like the other numbers: 2.5 comes back as 250 and -1250 as -125000. The
        // fraction and the sign show that neither is lost in the older layout.
        item.setFirstValue(MakeHighlightingNumber(2.5));
        item.setSecondValue(MakeHighlightingNumber(-1250));
        item.fontStyle = 2;
        Bytes bytes = reporttest::writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
            uint32_t status = item.store(archive);
            // The sentinel follows the item, so that the reader can check that loading used up
            // exactly the item's record and stopped there. A failed store is returned and no
            // sentinel is written.
            return status ? status : reporttest::writeSentinel(archive);
        });
        auto reader = reporttest::readerOf(ArchiveKind::plain, &m_report, bytes);
        // Starts as false, so that true can come only from the peek. Peeking leaves the record in
        // place for the load that follows.
        bool olderLayout = false;
        ASSERT_EQ(reader->peekRecordTag(HighlightingItem::BodyRecordTag, olderLayout), Status::Ok);
        EXPECT_TRUE(olderLayout) << "a top-level record 191";
        HighlightingItem* read = nullptr;
        // The field is passed in because its value type decides the kind of the values read, for
        // example a currency value for a currency field.
        ASSERT_EQ(HighlightingItem::loadHighlightingItemRecord(*reader, read, field), Status::Ok);
        // The loader hands over a raw pointer; it is given an owner at once, before the checks.
        std::unique_ptr<HighlightingItem> owned(read);
        reporttest::expectSentinel(*reader);
        EXPECT_EQ(read->operatorCode, 6);
        EXPECT_EQ(highlightingtest::numberOf(read->getFirstValue()), 250);
        EXPECT_EQ(highlightingtest::numberOf(read->getSecondValue()), -125000);
        EXPECT_EQ(highlightingtest::kindOf(read->getFirstValue()), c.kind);
        EXPECT_EQ(highlightingtest::integerFlagOf(read->getSecondValue()), c.integerFlag);
        EXPECT_EQ(read->fontStyle, 2);
        // Removed so that the next round can add a field of the same name with another type.
        ASSERT_TRUE(m_report.fields->removeDatabaseField(field));
    }
}

TEST_F(FieldObjectRecordsTest, ANewerSpecialVariableIsRestoredFromItsKindAndIndex)
{
    RDSpecialVarFieldDefinition* userName = nullptr;
    ASSERT_EQ(m_report.fields->getSpecialField(RDSpecialVarFieldDefinition::CurrentUserName, userName), Status::Ok);
    // The test depends on this variable being one of the newer ones; an older one would come back
    // from its name form and prove nothing about the kind and index.
    ASSERT_TRUE(m_report.fields->isNewerSpecialVarField(userName));
    RDFieldObject* object = place(userName);
    std::unique_ptr<RDFieldObject> read = load(save(*object));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getField(), userName) << "the name form alone names an older variable";
}

// Record 159 as an older writer left it: record 158, the field's name form
// and what `tail` adds; then the placement of a saved object.
Bytes shortRecord(RDFieldObject& object, const std::function<uint32_t(CSRecordArchive&)>& tail, reporttest::TestReport* report)
{
    // The first step that fails gives the status, and the steps after it are skipped because each
    // one runs only while the status is still zero.
    return reporttest::writeRecords(ArchiveKind::reportFile, report, [&](CSRecordArchive& archive) {
        uint32_t status = archive.beginRecord(RDFieldObject::RecordTag, 0x700, 2);
        // Called by its qualified name to write the base class part alone. The field object's own
        // version would add what a shorter record is meant to leave out.
        status = status ? status : object.RDReportObject::storeRecord(archive);
        status = status ? status : RDFieldManagerInterface::storeReference(object.getField(), archive);
        status = status ? status : tail(archive);
        status = status ? status : archive.endRecord();
        // The placement follows after the record has ended, and an empty closing record ends the
        // object. Both are written in full, so the tail is the one part that differs between the
        // tests.
        status = status ? status : object.storePlacement(archive);
        status = status ? status : archive.beginRecord(RDFieldObject::ClosingRecordTag, 0x700, 0);
        status = status ? status : archive.endRecord();
        return status ? status : reporttest::writeSentinel(archive);
    });
}

TEST_F(FieldObjectRecordsTest, AShortRecordTakesTheFirstCountAndTheFieldReferenceAlone)
{
    RDSpecialVarFieldDefinition* userName = nullptr;
    ASSERT_EQ(m_report.fields->getSpecialField(RDSpecialVarFieldDefinition::CurrentUserName, userName), Status::Ok);
    RDFieldObject* object = place(userName);
    // The object has one item, which is the number that the counts in the two tails below stand
    // for.
    auto* item = new CurrentFieldHighlightingItem;
    item->setFirstValue(MakeHighlightingText(u"x"));
    item->setSecondValue(item->getFirstValue()->clone());
    ASSERT_EQ(object->addHighlightingItem(item), Status::Ok);

    // Only the first count: it sizes the list.
    std::unique_ptr<RDFieldObject> counted =
        load(shortRecord(*object, [](CSRecordArchive& archive) { return archive.writeWord(1); }, &m_report));
    ASSERT_NE(counted, nullptr);
    EXPECT_EQ(counted->getHighlightingItemList().getSize(), 1);
    // Both counts but no (kind, index): the name form's older variable stays.
    std::unique_ptr<RDFieldObject> named = load(shortRecord(
        *object,
        [](CSRecordArchive& archive) {
            // The first count is 0 and the second is 1, and the list has one item after reading.
            // When both are present the second one decides.
            uint32_t status = archive.writeWord(0);
            return status ? status : archive.writeWord(1);
        },
        &m_report));
    ASSERT_NE(named, nullptr);
    // The name form cannot say which newer variable was meant, so without the kind and index the
    // object shows a different special variable. It is still a valid field and not null.
    EXPECT_NE(named->getField(), userName);
    ASSERT_NE(named->getField(), nullptr);
    EXPECT_TRUE(named->getField()->isSpecialVarField());
    EXPECT_EQ(named->getHighlightingItemList().getSize(), 1);
}

TEST_F(FieldObjectRecordsTest, ACountOfItemsThatAreNotThereFailsAndLeavesNoItems)
{
    // The object has no items, so the count of 3 written below promises records that do not
    // follow.
    RDFieldObject* object = place(m_amount);
    const Bytes bytes = shortRecord(
        *object,
        [](CSRecordArchive& archive) {
            uint32_t status = archive.writeWord(0);
            return status ? status : archive.writeWord(3);
        },
        &m_report);
    auto reader = reporttest::readerOf(ArchiveKind::reportFile, &m_report, bytes);
    // Starts as null and must stay so: when reading fails, the object begun so far is not handed
    // to the caller.
    RDReportObject* made = nullptr;
    EXPECT_NE(createObjectFromRecord(*reader, m_detail, made), Status::Ok);
    EXPECT_EQ(made, nullptr);
}

TEST_F(FieldObjectRecordsTest, APercentageRunningTotalIsStoredPlainAndKeepsItsPercentFormat)
{
    RDRunningTotalFieldDefinition* share = nullptr;
    ASSERT_EQ(m_report.fields->createRunningTotalField(m_amount, 0, nullptr, 0, u"Share", nullptr, nullptr, 1, share),
        Status::Ok);
    // The total has to be a percentage for the save to treat its format specially; otherwise the
    // checks on the symbol would pass without testing that.
    ASSERT_TRUE(share->isPercentageSummary());
    RDFieldObject* object = place(share);
    SetPercentFormat(fieldFormatOf(*object), 1);
    // The currency symbol left by the percent format serves as the mark to follow. It is compared
    // once after saving, on the object itself, and once on the copy that was read.
    const CString percent = fieldFormatOf(*object).getNumericFormat().getCurrencySymbol();
    const Bytes bytes = save(*object);
    EXPECT_EQ(fieldFormatOf(*object).getNumericFormat().getCurrencySymbol(), percent) << "the format is put back";
    // The copy is not resolved here, so the percent format has to be back as soon as loading is
    // done.
    std::unique_ptr<RDFieldObject> read = load(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(fieldFormatOf(*read).getNumericFormat().getCurrencySymbol(), percent) << "and set again after reading";
}

TEST_F(FieldObjectRecordsTest, WithoutFormatsAnObjectIsNotSaved)
{
    // An object made without a field or section has no formats to write, which makes storing it
    // fail.
    RDFieldObject empty;
    reporttest::writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
        EXPECT_EQ(empty.store(archive), Status::NotSupported);
        EXPECT_EQ(currentErrorCode(), Status::NotSupported);
        // Returns Ok although the store was refused, since the refusal is the expected result and
        // must not count as a failure of the writing helper. The error is checked in two places,
        // the returned status and the current error code.
        return Status::Ok;
    });
}

TEST_F(FieldObjectRecordsTest, TheClipboardFormPastesIntoAnotherSection)
{
    RDFieldObject* object = place(m_amount);
    fontColourOf(*object).setColour(0x123456);
    fieldFormatOf(*object).getNumericFormat().setSuppressIfZero(1);
    auto* item = new FieldHighlightingItem(m_amount);
    item->setFirstValue(MakeHighlightingNumber(7));
    item->setSecondValue(item->getFirstValue()->clone());
    ASSERT_EQ(object->addHighlightingItem(item), Status::Ok);
    // A section other than the one the object stands in, so the paste cannot simply rely on the
    // original's place.
    RDSection* header = m_report.definition->getSection(RDAreaPairCode::ReportKind, 0, 0, true);
    ASSERT_NE(header, nullptr);
    RDFieldObject pasted;
    EXPECT_EQ(pasteCopy(*object, header, pasted), Status::Ok);
    EXPECT_EQ(pasted.getField(), m_amount);
    EXPECT_EQ(pasted.getDesignFontColour()->getColour(), 0x123456u);
    EXPECT_EQ(fieldFormatOf(pasted).getNumericFormat().getSuppressIfZero(), 1);
    ASSERT_EQ(pasted.getHighlightingItemList().getSize(), 1);
    EXPECT_EQ(pasted.getHighlightingItemList().item(0)->getFieldDefinition(), m_amount);
}

TEST_F(FieldObjectRecordsTest, APasteLeavesTheReportsGuidelinesAndTheirConnections)
{
    RDFieldObject* object = place(m_amount);
    RDReportDefinition& definition = *m_report.definition;
    // The left edge is tied to a guideline of the report and the top edge to one of the section,
    // so both directions are covered. Each guideline then has one connection.
    ASSERT_TRUE(object->attachToGuideline(definition.addVerticalGuideline(object->getBounds().left)));
    ASSERT_TRUE(object->attachToGuideline(m_detail->addGuideline(object->getBounds().top)));
    RDFieldObject pasted;
    // Pastes into the same section, where both guidelines run through the position of the original
    // and the copy could most easily touch them.
    ASSERT_EQ(pasteCopy(*object, m_detail, pasted), Status::Ok);
    // Read through the rulers: a guideline taken away is gone with its pointer.
    ASSERT_NE(definition.getHorizontalRuler(), nullptr);
    // One guideline with one connection in each direction means that the paste added none, took
    // none away and did not connect the copy. A connected copy would give a count of 2.
    ASSERT_EQ(definition.getHorizontalRuler()->getGuidelineCount(), 1);
    EXPECT_EQ(definition.getHorizontalRuler()->getGuidelineAt(0)->getConnectionCount(), 1);
    ASSERT_EQ(m_detail->getGuidelineCount(), 1);
    EXPECT_EQ(m_detail->getGuidelineAt(0)->getConnectionCount(), 1);
}

} // namespace
