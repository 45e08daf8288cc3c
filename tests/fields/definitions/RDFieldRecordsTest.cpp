/*
 * Writes field definition records into memory, reads them back and compares the result, for base
 * fields, formulas, special variables and group names. Typically a lambda stores through
 * writeRecords, readerOf opens the bytes, and a load or create call rebuilds the object. A
 * sentinel written behind the record and expected after the load shows that reading stopped
 * exactly at the record's end. Shorter and legacy forms are written by hand, field by field, so
 * their order must match what the loader reads. Tests that provoke a failure call
 * ClearCurrentError afterwards, so that the error does not stay set for the next case.
 */
#include "fields/definitions/RDFieldDefinitionReference.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "tests/report/ReportTestSupport.h"

#include <memory>
#include <string>

using namespace reporttest;

namespace {

class FieldRecordsTest : public ReportTest {
protected:
    TestReport m_report;
};

TEST_F(FieldRecordsTest, TheBaseRecordKeepsTypeLengthAndDisplayText)
{
    // The withValueLength flag chooses between the field's own store and a record written by hand
    // without the full length. The two read members hold what the load must give, which can differ
    // from what was set.
    struct Case {
        const char* what;
        int32_t valueType;
        uint32_t valueLength;
        const char16_t* displayText;
        bool withValueLength;
        uint32_t readLength;
        const char16_t* readDisplayText;
    };
    // The short length of a string is half its value length, capped at 255, and is doubled again
    // on reading. Without the full length, 600 becomes 300, is capped to 255 and reads as 510,
    // while 20 becomes 10 and reads as 20. With the full length, 600 survives. A display text
    // equal to the name "Amount" comes back empty.
    const Case cases[] = {
        {"long string", RDFieldDefinition::StringType, 600, u"Shown", true, 600, u"Shown"},
        {"long string without field 5", RDFieldDefinition::StringType, 600, u"", false, 510, u""},
        {"short string without field 5", RDFieldDefinition::StringType, 20, u"", false, 20, u""},
        {"number", RDFieldDefinition::NumberType, 8, u"", true, 8, u""},
        {"display text equal to the name", RDFieldDefinition::NumberType, 8, u"Amount", true, 8, u""},
        {"type above 127", 200, 4, u"", true, 4, u""},
    };
    // Each case runs through both kinds of archive, as the same record code has to work on either.
    for (ArchiveKind kind : {ArchiveKind::reportFile, ArchiveKind::plain}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kindName(kind)) + ": " + c.what);
            RDFieldDefinition field(m_report.fields);
            field.setName(u"Amount");
            field.setValueType(c.valueType);
            field.setValueLength(c.valueLength);
            Bytes bytes = writeRecords(kind, &m_report, [&](CSRecordArchive& archive) {
                uint32_t status = 0;
                if (c.withValueLength) {
                    // Set just for this branch, because the other one writes the display text into
                    // the record itself.
                    field.setDisplayText(c.displayText);
                    status = field.store(archive);
                } else {
                    // An older writer: the record ends after the display text.
                    uint16_t shortLength = static_cast<uint16_t>(
                        std::min<uint32_t>(c.valueType == RDFieldDefinition::StringType ? c.valueLength / 2 : c.valueLength, 255));
                    // The order is name, packed type, short length, display text. Each step runs
                    // only while the status is still zero, so the first error skips the rest and
                    // is the one returned.
                    status = archive.beginRecord(RDFieldDefinition::BaseRecordTag, 0x700, 2);
                    if (!status)
                        status = archive.writeString(u"Amount");
                    if (!status)
                        status = archive.writePackedWord(c.valueType);
                    if (!status)
                        status = archive.writeWord(shortLength);
                    if (!status)
                        status = archive.writeString(c.displayText);
                    if (!status)
                        status = archive.endRecord();
                }
                // The sentinel follows only a record that was stored without an error, so a failed
                // store reports its own status.
                return status ? status : writeSentinel(archive);
            });
            RDFieldDefinition read(m_report.fields);
            auto reader = readerOf(kind, &m_report, bytes);
            uint32_t counter = 0;
            ASSERT_EQ(read.loadRecord(*reader, counter), Status::Ok);
            expectSentinel(*reader);
            EXPECT_EQ(read.getName(), CString(u"Amount"));
            EXPECT_EQ(read.getValueType(), c.valueType);
            EXPECT_EQ(read.getValueLength(), c.readLength);
            EXPECT_EQ(read.getOwnDisplayText(), CString(c.readDisplayText));
            // The load advances the counter that it takes by reference. The test asks only that it
            // moved, not by how much.
            EXPECT_GT(counter, 0u);
        }
    }
}

TEST_F(FieldRecordsTest, AStringOf300CharactersStoresTheCappedShortLength)
{
    RDFieldDefinition field(m_report.fields);
    // The length is twice the number of characters, so 600 stands for 300 characters. That is
    // above the cap of 255 for the short length, while the full length behind it keeps 600.
    field.setValueLength(600);
    Bytes bytes = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) { return field.store(archive); });
    auto reader = readerOf(ArchiveKind::plain, &m_report, bytes);
    uint16_t version = 0x700;
    uint32_t length = 0;
    // The record is opened by its tag and its fields are read one at a time, because a normal load
    // would show only the final length and not the two stored ones.
    ASSERT_EQ(reader->findRecord(RDFieldDefinition::BaseRecordTag, version, 101, length), Status::Ok);
    CString name;
    uint16_t type = 0;
    uint16_t shortLength = 0;
    ASSERT_EQ(reader->readString(name), Status::Ok);
    ASSERT_EQ(reader->readPackedWord(type), Status::Ok);
    ASSERT_EQ(reader->readWord(shortLength), Status::Ok);
    EXPECT_EQ(shortLength, 255);
    // This reads the display text, which lies between the short and the full length. The name
    // variable is reused just to step over it.
    ASSERT_EQ(reader->readString(name), Status::Ok);
    uint32_t valueLength = 0;
    ASSERT_EQ(reader->readDword(valueLength), Status::Ok);
    EXPECT_EQ(valueLength, 600u);
}

// A formula referring to a database field and a report formula, stored and
// read with the references resolved at once or queued and resolved later.
TEST_F(FieldRecordsTest, FormulaRecordsRoundTripWithTheirReferences)
{
    RDDatabaseFieldDefinition* region = m_report.addDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType);
    RDFormulaFieldDefinition* margin = m_report.addFormula(u"Margin", u"1");
    RDFormulaFieldDefinition formula(m_report.fields, u"Total", RDFormulaFieldDefinition::GroupNameFormula);
    // The text mentions both fields, and they are also handed over below through
    // setReferencedFields. The array's order, region and then margin, is the order expected after
    // reading.
    formula.setFormulaText(u"{Orders.Region} + {@Margin}", 1);
    formula.setFormatValueClass(22);
    formula.setSpareValue(77);
    formula.usesSummaries = 1;
    formula.usesRunningTotals = 1;
    formula.compilerFlagJ = 1;
    formula.sharedVariableAssigned = 1;
    CSObjectArray fields;
    ASSERT_TRUE(fields.add(region));
    ASSERT_TRUE(fields.add(margin));
    ASSERT_TRUE(formula.setReferencedFields(fields));

    for (ArchiveKind kind : {ArchiveKind::reportFile, ArchiveKind::plain}) {
        // Both ways must end in the same formula. At once, the create call fills in the references
        // itself. Deferred, it queues them in the list and the field manager resolves them in a
        // second step.
        for (bool deferred : {false, true}) {
            SCOPED_TRACE(std::string(kindName(kind)) + (deferred ? " deferred" : " at once"));
            Bytes bytes = writeRecords(kind, &m_report, [&](CSRecordArchive& archive) {
                uint32_t status = formula.store(archive);
                return status ? status : writeSentinel(archive);
            });
            auto reader = readerOf(kind, &m_report, bytes);
            RDFormulaFieldDefinition* read = nullptr;
            RDFieldDefinitionReferenceList references;
            if (deferred) {
                ASSERT_EQ(RDFormulaFieldDefinition::createFormulaFromArchiveDeferred(*reader, m_report.fields, read,
                              references),
                    Status::Ok);
                // Before the queue is resolved, both references wait in the list and the new
                // formula has none. The checks have to stand before the resolve call, which
                // changes this.
                ASSERT_EQ(references.getSize(), 2);
                EXPECT_EQ(read->getNReferencedFields(), 0);
                ASSERT_EQ(RDFieldManager::resolveFieldDefinitionReferences(references), Status::Ok);
            } else {
                ASSERT_EQ(RDFormulaFieldDefinition::createFormulaFromArchive(*reader, m_report.fields, read), Status::Ok);
            }
            // The create call hands back a raw pointer that the caller must delete, so it is
            // wrapped for the rest of the pass.
            std::unique_ptr<RDFormulaFieldDefinition> owner(read);
            expectSentinel(*reader);
            EXPECT_EQ(read->getName(), CString(u"Total"));
            EXPECT_EQ(read->getFormulaText(), formula.getFormulaText());
            EXPECT_EQ(read->getSyntax(), 1u);
            EXPECT_EQ(read->getUseKind(), RDFormulaFieldDefinition::GroupNameFormula);
            EXPECT_EQ(read->getFormatValueClass(), 22u);
            EXPECT_EQ(read->getSpareValue(), 77u);
            EXPECT_EQ(read->usesSummaries, 1);
            EXPECT_EQ(read->usesRunningTotals, 1);
            // This flag was not set on the stored formula, unlike the ones around it. Reading 0
            // here shows that neighbouring flags did not change places in the record.
            EXPECT_EQ(read->usesRecordData, 0);
            EXPECT_EQ(read->compilerFlagJ, 1);
            EXPECT_EQ(read->sharedVariableAssigned, 1);
            ASSERT_EQ(read->getNReferencedFields(), 2);
            // The pointers themselves are compared: a reference is resolved to the field already
            // in the report, not to a new object with the same name.
            EXPECT_EQ(read->getReferencedField(0), region);
            EXPECT_EQ(read->getReferencedField(1), margin);
        }
    }
}

TEST_F(FieldRecordsTest, AFormulaRecordWithoutSyntaxAndSpareValueReadsThemAsZero)
{
    // Builds the nested form by hand. The outer formula record holds a formula base record, which
    // in turn holds the base field's own record, followed by a word, the text, two packed words
    // and seven shorts. The syntax and the spare value are left out.
    Bytes bytes = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
        RDFieldDefinition base(m_report.fields);
        base.setName(u"Old");
        uint32_t status = archive.beginRecord(RDFormulaFieldDefinition::RecordTag, 0x700, 4);
        if (!status)
            status = archive.beginRecord(RDFormulaFieldDefinition::FormulaBaseRecordTag, 0x700, 4);
        if (!status)
            status = base.store(archive);
        if (!status)
            status = archive.writeWord(0);
        if (!status)
            status = archive.writeString(u"1 + 1");
        for (int32_t packed : {0, 0}) {
            if (!status)
                status = archive.writePackedWord(packed);
        }
        // All seven flags are written as 1, so a flag that reads as 0 afterwards cannot be one of
        // them. That is how usesRunningTotals gives 1 below and compilerFlagJ gives 0.
        for (int i = 0; i < 7 && !status; ++i)
            status = archive.writeShort(1);
        // Two records are open here, so two ends are needed, the inner one first.
        if (!status)
            status = archive.endRecord();
        if (!status)
            status = archive.endRecord();
        return status ? status : writeSentinel(archive);
    });
    auto reader = readerOf(ArchiveKind::plain, &m_report, bytes);
    RDFormulaFieldDefinition read;
    // The spare value starts at 9 and the syntax at 1, so the zeros expected below prove that the
    // load resets them instead of leaving old values in place.
    read.setSpareValue(9);
    read.setFormulaText(u"", 1);
    uint32_t counter = 0;
    ASSERT_EQ(read.loadFormulaRecord(*reader, m_report.fields, counter), Status::Ok);
    expectSentinel(*reader);
    EXPECT_EQ(read.getName(), CString(u"Old"));
    EXPECT_EQ(read.getFormulaText(), CString(u"1 + 1"));
    EXPECT_EQ(read.getSyntax(), 0u);
    EXPECT_EQ(read.getSpareValue(), 0u);
    EXPECT_EQ(read.usesRunningTotals, 1);
    EXPECT_EQ(read.compilerFlagJ, 0);
}

TEST_F(FieldRecordsTest, AReferenceThatNamesNoFieldFails)
{
    RDFormulaFieldDefinition* margin = m_report.addFormula(u"Margin", u"1");
    RDFormulaFieldDefinition formula(m_report.fields, u"Total", RDFormulaFieldDefinition::ReportFormula);
    CSObjectArray fields;
    ASSERT_TRUE(fields.add(margin));
    ASSERT_TRUE(formula.setReferencedFields(fields));
    // The formula is stored from the report that does have the Margin formula, so the bytes are
    // sound and only the later lookup can fail.
    Bytes bytes = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) { return formula.store(archive); });
    // The reading report has no formula at that index.
    TestReport empty;
    for (bool deferred : {false, true}) {
        SCOPED_TRACE(deferred);
        auto reader = readerOf(ArchiveKind::plain, &empty, bytes);
        RDFormulaFieldDefinition* read = nullptr;
        RDFieldDefinitionReferenceList references;
        uint32_t status = 0;
        // The moment of failure differs. A deferred create succeeds, because it only queues the
        // reference, and the error appears on resolving. An immediate create fails itself and
        // leaves the pointer null.
        if (deferred) {
            ASSERT_EQ(RDFormulaFieldDefinition::createFormulaFromArchiveDeferred(*reader, empty.fields, read, references),
                Status::Ok);
            status = RDFieldManager::resolveFieldDefinitionReferences(references);
            // The formula exists although its reference could not be resolved, so it still has to
            // be deleted here.
            delete read;
        } else {
            status = RDFormulaFieldDefinition::createFormulaFromArchive(*reader, empty.fields, read);
            EXPECT_EQ(read, nullptr);
        }
        EXPECT_EQ(status, Status::BadVersion);
        ClearCurrentError();
    }
}

TEST_F(FieldRecordsTest, TruncatedRecordsGiveAStatus)
{
    RDSpecialVarFieldDefinition special(m_report.fields, RDSpecialVarFieldDefinition::PageNumber);
    RDGroupNameFieldDefinition group(m_report.fields, 2, 0x0103, nullptr);
    RDFormulaFieldDefinition formula(m_report.fields, u"F", RDFormulaFieldDefinition::ReportFormula);
    formula.setFormulaText(u"a long enough formula text", 0);
    // Pairs an object to store with the call that reads its type back, so that one loop can cut
    // the records of three different classes.
    struct Case {
        const char* what;
        CSObject* object;
        std::function<uint32_t(CSRecordArchive&)> read;
    };
    const Case cases[] = {
        {"formula", &formula,
            [&](CSRecordArchive& a) {
                RDFormulaFieldDefinition* read = nullptr;
                return RDFormulaFieldDefinition::createFormulaFromArchive(a, m_report.fields, read);
            }},
        {"special variable", &special,
            [&](CSRecordArchive& a) {
                RDSpecialVarFieldDefinition* read = nullptr;
                return RDSpecialVarFieldDefinition::createSpecialVarFromArchive(a, m_report.fields, read);
            }},
        {"group name", &group,
            [&](CSRecordArchive& a) {
                RDGroupNameFieldDefinition* read = nullptr;
                return RDGroupNameFieldDefinition::createGroupNameFromArchive(a, m_report.fields, read);
            }},
    };
    for (const Case& c : cases) {
        Bytes whole = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& a) { return c.object->store(a); });
        // The cuts leave three bytes, half of the record, and all but the last byte. The last one
        // matters most: a record short by a single byte must still be noticed.
        for (size_t cut : {size_t(3), whole.size() / 2, whole.size() - 1}) {
            SCOPED_TRACE(std::string(c.what) + " cut at " + std::to_string(cut));
            Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
            auto reader = readerOf(ArchiveKind::plain, &m_report, part);
            // Only success is ruled out. Which status comes back may depend on where the cut
            // falls, so none is named.
            EXPECT_NE(c.read(*reader), Status::Ok);
            ClearCurrentError();
        }
    }
}

TEST_F(FieldRecordsTest, SpecialVariableAndGroupNameRecordsRoundTrip)
{
    for (ArchiveKind kind : {ArchiveKind::reportFile, ArchiveKind::plain}) {
        // The three kinds cover a date of length 4, a string of length 131070 and kind 20, a
        // number. The string has 65535 characters, far above the cap of 255 for the short length,
        // so the short length alone could not give the value expected below.
        for (uint32_t specialKind : {RDSpecialVarFieldDefinition::PrintDate, RDSpecialVarFieldDefinition::PageNOfM, 20u}) {
            SCOPED_TRACE(std::string(kindName(kind)) + " special " + std::to_string(specialKind));
            RDSpecialVarFieldDefinition special(m_report.fields, specialKind);
            Bytes bytes = writeRecords(kind, &m_report, [&](CSRecordArchive& archive) {
                uint32_t status = special.store(archive);
                return status ? status : writeSentinel(archive);
            });
            auto reader = readerOf(kind, &m_report, bytes);
            RDSpecialVarFieldDefinition* read = nullptr;
            ASSERT_EQ(RDSpecialVarFieldDefinition::createSpecialVarFromArchive(*reader, m_report.fields, read), Status::Ok);
            std::unique_ptr<RDSpecialVarFieldDefinition> owner(read);
            expectSentinel(*reader);
            EXPECT_EQ(read->getSpecialKind(), specialKind);
            EXPECT_EQ(read->getName(), special.getName());
            EXPECT_EQ(read->getValueType(), special.getValueType());
            EXPECT_EQ(read->getValueLength(), special.getValueLength());
            // The loaded field belongs to the manager passed to the create call.
            EXPECT_EQ(read->getFieldManager(), m_report.fields);
        }
        struct GroupCase {
            int32_t gridKind;
            uint16_t number;
            const char16_t* storedText;
        };
        // The second case has a number with a high byte, 0x0300. The whole word must survive the
        // round trip, although only the low byte counts for the name, which is "Row #1 Name" here.
        for (const GroupCase& g : {GroupCase{0, 1, u""}, GroupCase{2, 0x0300, u"kept"}}) {
            SCOPED_TRACE(std::string(kindName(kind)) + " group kind " + std::to_string(g.gridKind));
            RDGroupNameFieldDefinition group(m_report.fields, g.gridKind, g.number, nullptr);
            group.setStoredText(g.storedText);
            Bytes bytes = writeRecords(kind, &m_report, [&](CSRecordArchive& archive) {
                uint32_t status = group.store(archive);
                return status ? status : writeSentinel(archive);
            });
            auto reader = readerOf(kind, &m_report, bytes);
            RDGroupNameFieldDefinition* read = nullptr;
            ASSERT_EQ(RDGroupNameFieldDefinition::createGroupNameFromArchive(*reader, m_report.fields, read), Status::Ok);
            std::unique_ptr<RDGroupNameFieldDefinition> owner(read);
            expectSentinel(*reader);
            EXPECT_EQ(read->getGridKind(), g.gridKind);
            EXPECT_EQ(read->getGroupNumber(), g.number);
            EXPECT_EQ(read->getStoredText(), CString(g.storedText));
            // The name is compared with that of the stored field, so kind and number must lead to
            // the same text after loading.
            EXPECT_EQ(read->getFormulaName(), group.getFormulaName());
        }
    }
}

TEST_F(FieldRecordsTest, LegacyFormsCheckTheirVersions)
{
    struct Case {
        const char* what;
        uint16_t baseVersion;
        uint16_t ownVersion;
        uint32_t status;
    };
    // Version 0x500 is accepted in both places. One case goes one above it in the base part and
    // the other one below it in the group name's own part, so both checks are tried separately.
    const Case cases[] = {
        {"good", 0x500, 0x500, Status::Ok},
        {"bad base version", 0x501, 0x500, Status::BadVersion},
        {"bad own version", 0x500, 0x4FF, Status::BadVersion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The legacy form has no records, just values in a fixed order: base version, name, type,
        // length, an object, display text, then the group name's own version, grid kind, number
        // and stored text. A value left out or moved would shift all that follow it.
        LegacyBytes bytes([&](CSArchive& archive) {
            uint32_t status = archive.writeWordSafe(c.baseVersion);
            if (!status)
                status = archive.writeStringSafe(u"Group #3 Name");
            if (!status)
                status = archive.writeShortSafe(RDFieldDefinition::StringType);
            if (!status)
                status = archive.writeWordSafe(static_cast<uint16_t>(40));
            if (!status)
                status = archive.writeObjectSafe(nullptr);
            if (!status)
                status = archive.writeStringSafe(u"Group #3 Name");
            if (!status)
                status = archive.writeWordSafe(c.ownVersion);
            if (!status)
                status = archive.writeShortSafe(1);
            if (!status)
                status = archive.writeWordSafe(static_cast<uint16_t>(2));
            if (!status)
                status = archive.writeStringSafe(u"text");
            return status;
        });
        RDGroupNameFieldDefinition read(m_report.fields, 0, 0, nullptr);
        EXPECT_EQ(bytes.read([&](CSArchive& archive) { return read.serialize(archive); }), c.status);
        // The base version is checked before the name is read, so a bad one leaves the name empty.
        // The group name's own version comes after the base part, so by the time it is refused the
        // name is already set.
        EXPECT_EQ(read.getName(), c.baseVersion == 0x500 ? CString(u"Group #3 Name") : CString());
        if (c.status == Status::Ok) {
            // The legacy length counts characters for a string, so 40 reads as 80.
            EXPECT_EQ(read.getValueLength(), 80u);
            // The stored display text equals the name, so the field keeps no text of its own.
            EXPECT_TRUE(read.getOwnDisplayText().IsEmpty());
            EXPECT_EQ(read.getGridKind(), 1);
            EXPECT_EQ(read.getGroupNumber(), 2);
            EXPECT_EQ(read.getStoredText(), CString(u"text"));
        }
        ClearCurrentError();
    }
    // The load-only kinds refuse a storing archive.
    RDSpecialVarFieldDefinition special(m_report.fields, 0);
    // The refusal is checked inside the lambda, which then returns Ok, because being refused is
    // the expected outcome and not a failure of the writing step.
    LegacyBytes refused([&](CSArchive& archive) {
        EXPECT_EQ(special.serialize(archive), Status::NotSupported);
        ClearCurrentError();
        return Status::Ok;
    });
}

} // namespace
