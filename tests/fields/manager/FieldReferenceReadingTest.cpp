// A stored field reference read through RDFieldManagerInterface::loadReference
// (its formula name passed over, the report looked up only for a reference
// that names a field) against reading every part of it and resolving it
// through the report's manager: the same field, status, error and position,
// for references to none, to fields of several kinds, with names or not,
// and to fields that are not there, in both archives and string forms, with
// and without the report behind the archive.
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "tests/report/ReportTestSupport.h"

#include <functional>
#include <string>
#include <vector>

using namespace reporttest;

namespace {

// The record's tag, and a marker word written directly behind the reference. Reading the marker
// back shows that a load stopped exactly at the end of the reference.
constexpr uint16_t Tag = 500;
constexpr uint16_t After = 0xBEEF;

// Every part read, then the field found through `manager`.
uint32_t loadByReadingEveryPart(CSRecordArchive& archive, const RDFieldManagerInterface* manager,
    RDFieldDefinitionInterface*& field)
{
    // Cleared first, so a failed read leaves no field from an earlier call.
    field = nullptr;
    uint32_t counter = 0;
    CString name;
    uint16_t kind = 0;
    uint16_t index = 0;
    // The parts must be read in the order in which they are stored: name, kind, index. Each read
    // advances the archive, so the name has to be consumed even though nothing here uses it.
    if (uint32_t status = archive.readString(name, counter))
        return status;
    if (uint32_t status = archive.readPackedWord(kind, counter))
        return status;
    if (uint32_t status = archive.readWord(index, counter))
        return status;
    // A reference to none succeeds before the manager is needed, and so also reads without a
    // report.
    if (index == RDFieldManagerInterface::NoIndex)
        return 0;
    field = manager ? manager->getFieldDefinition(kind, index) : nullptr;
    // A missing manager and a field the manager does not have end in the same error.
    return field ? 0 : ReportError(Status::BadVersion);
}

// What the two ways of reading are compared on. After a failed load the marker is not read and
// stays 0 on both sides.
struct Outcome {
    uint32_t status = 0;
    uint32_t error = 0;
    RDFieldDefinitionInterface* field = nullptr;
    uint32_t position = 0;
    uint16_t after = 0;
};

class FieldReferenceReadingTest : public ReportTest {
protected:
    Outcome readBack(ArchiveKind kind, bool withReport, const Bytes& bytes, bool throughLoadReference)
    {
        // Each call opens its own reader on the same bytes, so neither way of reading can disturb
        // the other's position.
        auto reader = readerOf(kind, withReport ? &m_report : nullptr, bytes);
        uint16_t version = 0x700;
        uint32_t length = 0;
        EXPECT_EQ(reader->findRecord(Tag, version, 0xFFFE, length), Status::Ok);
        // An error left by an earlier case would otherwise be taken for one raised by this load.
        ClearCurrentError();
        Outcome outcome;
        outcome.status = throughLoadReference
            ? RDFieldManagerInterface::loadReference(*reader, outcome.field)
            : loadByReadingEveryPart(*reader, withReport ? m_report.fields : nullptr, outcome.field);
        outcome.error = currentErrorCode();
        // Taken before the marker is read, as that read would move the position.
        outcome.position = reader->getPosition();
        if (outcome.status == Status::Ok) {
            EXPECT_EQ(reader->readWord(outcome.after), Status::Ok);
        }
        return outcome;
    }

    TestReport m_report;
};

TEST_F(FieldReferenceReadingTest, AReferenceReadsAsItsEveryPartReadAndResolved)
{
    RDFieldManager& fields = *m_report.fields;
    ASSERT_EQ(fields.initSpecialVarFields(), Status::Ok);
    RDDatabaseFieldDefinition* column = m_report.addDatabaseField(u"orders", u"order_date", RDFieldDefinition::DateType);
    RDFormulaFieldDefinition* formula = m_report.addFormula(u"Amount", u"1 + 2");
    // With 300 characters the name is longer than a single length byte could express, so passing
    // over it must use its real stored length.
    RDFormulaFieldDefinition* longName = m_report.addFormula(CString(std::u16string(300, u'n').c_str()), u"3");
    auto* parameter = new RDPromptingVarFieldDefinition(&fields, u"Year", 40000, RDFieldDefinition::NumberType);
    parameter->addUse();
    ASSERT_TRUE(fields.addField(parameter));
    RDFieldDefinition* special = fields.getField(RDFieldDefinition::SpecialVarKind, 3);
    ASSERT_NE(special, nullptr);

    using Write = std::function<uint32_t(CSRecordArchive&)>;
    // Writes the reference as the report's manager stores it; a null field becomes a reference to
    // none.
    const auto stored = [&fields](const RDFieldDefinition* field) -> Write {
        return [&fields, field](CSRecordArchive& archive) { return fields.storeFieldDefinitionName(field, archive); };
    };
    // Writes the three parts by hand, for combinations such as a kind that does not exist. The
    // first failing status is kept and the writes after it are skipped.
    const auto raw = [](const char16_t* name, uint16_t kind, uint16_t index) -> Write {
        return [=](CSRecordArchive& archive) {
            uint32_t status = archive.writeString(name);
            status = status ? status : archive.writePackedWord(uint32_t{kind});
            return status ? status : archive.writeWord(index);
        };
    };
    const uint16_t formulaKind = static_cast<uint16_t>(formula->getFieldKind());
    struct Case {
        const char* what;
        Write write;
        // Tells whether the reference has an index to resolve, not whether it has a name.
        // "@Amount" with NoIndex is false, while a null name with the formula's index is true.
        bool names;
    } const cases[] = {
        {"none", stored(nullptr), false},
        {"a database field", stored(column), true},
        {"a formula", stored(formula), true},
        {"a formula of a long name", stored(longName), true},
        {"a parameter", stored(parameter), true},
        {"a special variable", stored(special), true},
        {"a name without an index", raw(u"@Amount", formulaKind, RDFieldManagerInterface::NoIndex), false},
        {"an index of a wide kind", raw(u"", 200, RDFieldManagerInterface::NoIndex), false},
        {"an index past the formulas", raw(u"@Amount", formulaKind, 999), true},
        {"a kind that does not exist", raw(u"x", 77, 0), true},
        {"an index without a name", raw(nullptr, formulaKind, fields.getFieldIndex(formula)), true},
    };
    size_t resolved = 0;
    for (const Case& c : cases) {
        for (ArchiveKind kind : {ArchiveKind::plain, ArchiveKind::reportFile}) {
            for (uint16_t form : {0, 1}) {
                // Writing is done with the report in place; only the reading below is tried with
                // and without it.
                const Bytes bytes = writeRecords(kind, &m_report, [&](CSRecordArchive& archive) {
                    archive.setWriteStringForm(form);
                    uint32_t status = archive.beginRecord(Tag, 0x700, 4);
                    status = status ? status : c.write(archive);
                    status = status ? status : archive.writeWord(After);
                    return status ? status : archive.endRecord();
                });
                for (bool withReport : {true, false}) {
                    SCOPED_TRACE(::testing::Message() << c.what << ", " << kindName(kind) << ", form " << form
                                                      << (withReport ? ", of the report" : ", of no report"));
                    const Outcome general = readBack(kind, withReport, bytes, false);
                    const Outcome fast = readBack(kind, withReport, bytes, true);
                    EXPECT_EQ(fast.status, general.status);
                    EXPECT_EQ(fast.error, general.error);
                    EXPECT_EQ(fast.field, general.field);
                    EXPECT_EQ(fast.position, general.position);
                    EXPECT_EQ(fast.after, general.after);
                    // Only a reference that names a field needs the report.
                    if (!c.names) {
                        EXPECT_EQ(fast.status, Status::Ok);
                    }
                    // With no report there is nothing to resolve an index against, so even a
                    // reference to an existing field fails.
                    if (!withReport && c.names) {
                        EXPECT_EQ(fast.status, Status::BadVersion);
                    }
                    resolved += fast.field ? 1 : 0;
                }
            }
        }
    }
    // The six stored fields and the nameless index, in both archives and
    // forms, of the report.
    EXPECT_EQ(resolved, 6u * 4u);
}

} // namespace
