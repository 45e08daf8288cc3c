/*
 * Checks that a bursting field stays in step with the field it refers to, and that the reference
 * survives copying, storing and reading. The option is derived from the field's value type, so it
 * is tested after construction, setField, copying, a change of type and a read. The fields belong
 * to a report built anew for each test, and the archives look references up in that same report,
 * which is why a field read back can be compared by pointer. Failed reads are checked for what
 * they leave behind as well as for their status.
 */
#include "report/fields/RDBurstingField.h"

#include "report/fields/RDSortField.h"
#include "report/document/ReportStatus.h"
#include "tests/report/HintListener.h"
#include "tests/report/ReportTestSupport.h"

#include <vector>

using namespace reporttest;

namespace {

uint32_t optionOf(const RDBurstingField& field)
{
    // Starts at a value no test expects, so a getOption that left its argument untouched couldn't
    // pass for option 0.
    uint32_t option = 0xFFFFFFFF;
    field.getOption(option);
    return option;
}

class BurstingFieldTest : public ReportTest {
protected:
    // Being a member, the report outlives the bursting fields that the test bodies create on the
    // stack and that refer to its fields.
    TestReport m_report;
};

TEST_F(BurstingFieldTest, ADateTimeFieldIsIndexedWithOption8)
{
    // Only the combined date-time type gives an option other than 0; a date or a time alone
    // doesn't.
    struct Case {
        int32_t valueType;
        uint32_t option;
    };
    const Case cases[] = {
        {RDFieldDefinition::DateTimeType, RDBurstingField::DateTimeOption},
        {RDFieldDefinition::DateType, 0},
        {RDFieldDefinition::TimeType, 0},
        {RDFieldDefinition::StringType, 0},
    };
    for (const Case& c : cases) {
        RDDatabaseFieldDefinition* field = m_report.addDatabaseField(u"Orders", u"Field", c.valueType);
        // The option is computed on three paths, the constructor, setField and the copy
        // constructor, and each is checked for every type.
        RDBurstingField constructed(field);
        EXPECT_EQ(optionOf(constructed), c.option) << c.valueType;
        RDBurstingField set;
        EXPECT_EQ(optionOf(set), 0u);
        set.setField(field);
        EXPECT_EQ(optionOf(set), c.option) << c.valueType;
        RDBurstingField copy(set);
        EXPECT_EQ(copy.getField(), field) << c.valueType;
        EXPECT_EQ(optionOf(copy), c.option) << c.valueType;
        // Taking the field away must also reset the option, or a stale date-time option would
        // remain with no field behind it.
        set.setField(nullptr);
        EXPECT_EQ(optionOf(set), 0u) << c.valueType;
    }
}

TEST_F(BurstingFieldTest, AChangeOfTheFieldsTypeRecomputesTheOption)
{
    RDDatabaseFieldDefinition* field = m_report.addDatabaseField(u"Orders", u"Shipped", RDFieldDefinition::StringType);
    RDBurstingField bursting(field);
    // Only the field is touched here. The bursting field has to hear of the change as a dependant
    // and recompute, in both directions: to the date-time option and back to 0.
    field->setValueType(RDFieldDefinition::DateTimeType);
    EXPECT_EQ(optionOf(bursting), RDBurstingField::DateTimeOption);
    field->setValueType(RDFieldDefinition::NumberType);
    EXPECT_EQ(optionOf(bursting), 0u);
}

TEST_F(BurstingFieldTest, EachBurstingFieldHoldsAUseOfItsField)
{
    RDDatabaseFieldDefinition* field = m_report.addDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType);
    {
        RDBurstingField first(field);
        RDBurstingField copy(first);
        // One use and one dependant for each holder: the copy registers itself and doesn't share
        // the registration of the first.
        EXPECT_EQ(field->getUseCount(), 2);
        EXPECT_EQ(field->getDependentCount(), 2);
    }
    // The inner block has ended, so both destructors have run and must have given back their use
    // and their registration.
    EXPECT_EQ(field->getUseCount(), 0);
    EXPECT_EQ(field->getDependentCount(), 0);
}

TEST_F(BurstingFieldTest, ADeletedFieldDropsOutAndTheDependantsHearIt)
{
    RDFormulaFieldDefinition* field = m_report.addFormula(u"Doomed");
    RDBurstingField bursting(field);
    HintListener listener;
    listener.watched = &bursting;
    bursting.addDependent(&listener);
    ASSERT_TRUE(m_report.fields->removeField(field));
    // The field is deleted by the test after leaving the report's list, while the bursting field
    // still refers to it. The reference must become null and not dangle, and the listener must
    // hear of it exactly once.
    delete field;
    EXPECT_EQ(bursting.getField(), nullptr);
    EXPECT_EQ(listener.hints, (std::vector<int32_t>{RDBurstingField::DestroyedHint}));
    // The listener is destroyed before the bursting field, as locals go in reverse order, so it is
    // detached first.
    bursting.removeDependent(&listener);
}

TEST_F(BurstingFieldTest, EqualityNeedsTheSameClassAndTheSameField)
{
    RDFormulaFieldDefinition* field = m_report.addFormula(u"One");
    RDFormulaFieldDefinition* other = m_report.addFormula(u"Two");
    RDBurstingField bursting(field);
    RDBurstingField same(field);
    RDBurstingField different(other);
    // Refers to the same field as the bursting field, so only the difference in class can make the
    // two unequal.
    RDSortField sortField(field, 0);
    EXPECT_TRUE(bursting.isEqual(&bursting));
    EXPECT_TRUE(bursting.isEqual(&same));
    EXPECT_FALSE(bursting.isEqual(&different));
    EXPECT_FALSE(bursting.isEqual(&sortField));
    EXPECT_FALSE(bursting.isEqual(nullptr));
}

TEST_F(BurstingFieldTest, Record332HoldsTheFieldReference)
{
    RDFormulaFieldDefinition* field = m_report.addFormula(u"Key");
    RDBurstingField bursting(field);
    // The expected bytes hold for the plain archive kind; the other kind is covered by reading
    // back in the next test.
    Bytes bytes = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& a) { return bursting.store(a); });
    // One-byte length, version word 0x701; "@Key", kind 1 packed, index 0.
    const Bytes expected{0x61, 0x4C, 0x07, 0x01, 0x08, '@', 'K', 'e', 'y', 0x00, 0x01, 0x00, 0x00};
    EXPECT_EQ(bytes, expected);
}

TEST_F(BurstingFieldTest, Record332ReadsBack)
{
    RDDatabaseFieldDefinition* shipped = m_report.addDatabaseField(u"Orders", u"Shipped", RDFieldDefinition::DateTimeType);
    RDFormulaFieldDefinition* formula = m_report.addFormula(u"Key");
    struct Case {
        const char* what;
        RDFieldDefinition* field;
        uint32_t option;
    };
    const Case cases[] = {
        {"date-time field", shipped, RDBurstingField::DateTimeOption},
        {"formula", formula, 0},
        {"no field", nullptr, 0},
    };
    for (ArchiveKind kind : {ArchiveKind::plain, ArchiveKind::reportFile}) {
        for (const Case& c : cases) {
            RDBurstingField bursting(c.field);
            Bytes bytes = writeRecords(kind, &m_report, [&](CSRecordArchive& archive) {
                // The sentinel is written only if the store succeeded. Reading it straight after
                // the record shows that createFromRecord consumed the record exactly, no more and
                // no less.
                uint32_t status = bursting.store(archive);
                return status ? status : writeSentinel(archive);
            });
            auto reader = readerOf(kind, &m_report, bytes);
            // createFromRecord hands over a new object through this pointer, and the caller must
            // delete it.
            RDBurstingField* read = nullptr;
            ASSERT_EQ(RDBurstingField::createFromRecord(*reader, read), Status::Ok) << c.what;
            expectSentinel(*reader);
            EXPECT_EQ(read->getField(), c.field) << c.what;
            EXPECT_EQ(optionOf(*read), c.option) << c.what;
            delete read;
        }
    }
}

TEST_F(BurstingFieldTest, ADamagedRecord332IsAStatusAndNoBurstingField)
{
    RDFormulaFieldDefinition* field = m_report.addFormula(u"Key");
    // Writes the record field by field so that single values can be made wrong. The first status
    // other than 0 is carried through, and the writes after it are skipped.
    auto record = [this](uint16_t version, const char16_t* name, uint16_t index) {
        return writeRecords(ArchiveKind::plain, &m_report, [=](CSRecordArchive& archive) {
            uint32_t status = archive.beginRecord(RDBurstingField::RecordTag, version, 1);
            status = status ? status : archive.writeString(name);
            status = status ? status : archive.writePackedWord(static_cast<uint32_t>(RDFieldDefinition::FormulaKind));
            status = status ? status : archive.writeWord(index);
            return status ? status : archive.endRecord();
        });
    };
    Bytes good = record(RDBurstingField::RecordVersion, u"@Key", 0);
    struct Case {
        const char* what;
        Bytes bytes;
        uint32_t status; // 0: any failure
    };
    // Version 0x702 is one above the version written by store. The second row has neither a name
    // nor an index that matches a field of the report, so the lookup can't fall back on either.
    std::vector<Case> cases = {
        {"newer version", record(0x702, u"@Key", 0), Status::BadVersion},
        {"names no field", record(RDBurstingField::RecordVersion, u"@Gone", 9), Status::BadVersion},
    };
    // Every proper prefix of a good record is tried, from no bytes at all up to one byte short.
    // The status is left open as 0, since only the failure itself is required wherever the cut
    // falls.
    for (size_t cut = 0; cut < good.size(); ++cut)
        cases.push_back({"cut short", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)), 0});
    for (const Case& c : cases) {
        auto reader = readerOf(ArchiveKind::plain, &m_report, c.bytes);
        // The result pointer starts out non-null, so finding null afterwards proves that a failed
        // read clears it and doesn't merely leave it alone.
        RDBurstingField stale;
        RDBurstingField* read = &stale;
        uint32_t status = RDBurstingField::createFromRecord(*reader, read);
        if (c.status)
            EXPECT_EQ(status, c.status) << c.what;
        else
            EXPECT_NE(status, Status::Ok) << c.what << " " << c.bytes.size();
        EXPECT_EQ(read, nullptr) << c.what;
        // Clears the error the failed read may have left, so that it can't carry over into the
        // next case.
        ClearCurrentError();
    }
    // A read that failed halfway must not leave a use of the field behind.
    EXPECT_EQ(field->getUseCount(), 0);
}

TEST_F(BurstingFieldTest, TheLegacyFormRoundTripsThroughTheArchivesReport)
{
    RDFormulaFieldDefinition* field = m_report.addFormula(u"Key");
    for (RDFieldDefinition* stored : {static_cast<RDFieldDefinition*>(field), static_cast<RDFieldDefinition*>(nullptr)}) {
        RDBurstingField bursting(stored);
        LegacyBytes bytes([&](CSArchive& archive) { return bursting.serialize(archive); }, m_report.document);
        // Starts with another field set, so that reading the absent form has to clear it; an empty
        // target would pass even if nothing were assigned.
        RDBurstingField read(m_report.addFormula(u"Placeholder"));
        // The same serialize call stores or loads depending on the archive it is given. The
        // report's document is passed along for resolving the reference.
        uint32_t status = bytes.read([&](CSArchive& archive) { return read.serialize(archive); }, m_report.document);
        EXPECT_EQ(status, Status::Ok);
        EXPECT_EQ(read.getField(), stored);
    }
}

TEST_F(BurstingFieldTest, TheLegacyFormWithoutAReportReadsOnlyTheAbsentForm)
{
    RDFormulaFieldDefinition* field = m_report.addFormula(u"Key");
    struct Case {
        const char* what;
        RDFieldDefinition* stored;
        uint32_t status;
    };
    // Without a document there is no report in which to look up a field, so a stored reference
    // fails, while the absent form needs no lookup and succeeds. Either way the target ends up
    // without a field.
    const Case cases[] = {
        {"a field", field, ReportStatus::FieldReferenceFailed},
        {"no field", nullptr, Status::Ok},
    };
    for (const Case& c : cases) {
        RDBurstingField bursting(c.stored);
        LegacyBytes bytes([&](CSArchive& archive) { return bursting.serialize(archive); });
        RDBurstingField read;
        EXPECT_EQ(bytes.read([&](CSArchive& archive) { return read.serialize(archive); }), c.status) << c.what;
        EXPECT_EQ(read.getField(), nullptr) << c.what;
        ClearCurrentError();
    }
}

TEST_F(BurstingFieldTest, AListCopyHoldsTheSamePointers)
{
    RDBurstingField first(m_report.addFormula(u"One"));
    RDBurstingField second(m_report.addFormula(u"Two"));
    // Declared after the two bursting fields, which live on the stack, so the lists are destroyed
    // while their entries still exist.
    RDBurstingFieldList list;
    ASSERT_TRUE(list.add(&first));
    ASSERT_TRUE(list.add(&second));
    // The copy is shallow: it holds the addresses of first and second and makes no new bursting
    // fields, so an entry changed through one list is seen through the other.
    RDBurstingFieldList copy(list);
    ASSERT_EQ(copy.getSize(), 2);
    EXPECT_EQ(copy.field(0), &first);
    EXPECT_EQ(copy.field(1), &second);
}

} // namespace
