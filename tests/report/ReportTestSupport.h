#pragma once
// What the report structure tests share: a module, a private temporary
// folder and registry, a report document with a definition and a field
// manager, record archives over memory that belong to that document, and
// legacy archives over memory files.
#include "foundation/object/CSArchive.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/records/RDReportFileArchive.h"
#include "foundation/errors/StatusCodes.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "report/definition/RDDesignerOptions.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDSection.h"
#include "report/objects/RDXmlTag.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace reporttest {

using Bytes = std::vector<uint8_t>;

// The archive settings a record is written and read with.
enum class ArchiveKind { plain, reportFile };

inline const char* kindName(ArchiveKind kind)
{
    return kind == ArchiveKind::plain ? "plain" : "reportFile";
}

inline std::unique_ptr<CSRecordArchive> makeArchive(ArchiveKind kind, CSFileBase* file)
{
    if (kind == ArchiveKind::reportFile)
        return std::make_unique<RDReportFileArchive>(file);
    return std::make_unique<CSRecordArchive>(file, 0x700, 0);
}

inline uint32_t currentErrorCode()
{
    return GetCurrentError().getCode();
}

// A report document owning a definition with a field manager.
class TestReport {
public:
    TestReport()
    {
        document = new RDReportDocument;
        definition = new RDReportDefinition(document);
        document->setReportDefinition(definition);
        fields = new RDFieldManager(definition);
        definition->setFieldManager(fields);
    }
    ~TestReport() { delete document; }
    TestReport(const TestReport&) = delete;
    TestReport& operator=(const TestReport&) = delete;

    RDDatabaseFieldDefinition* addDatabaseField(const CString& table, const CString& field, int32_t valueType)
    {
        auto* made = new RDDatabaseFieldDefinition(fields, table, field, valueType);
        EXPECT_TRUE(fields->addField(made));
        // Database fields are numbered only while something uses them.
        made->addHold();
        return made;
    }

    RDFormulaFieldDefinition* addFormula(const CString& name, const CString& text = CString())
    {
        RDFormulaFieldDefinition* formula = nullptr;
        EXPECT_EQ(fields->createFormulaField(name, formula, RDFormulaFieldDefinition::ReportFormula), Status::Ok);
        formula->setFormulaText(text, 0);
        return formula;
    }

    RDReportDocument* document;
    RDReportDefinition* definition;
    RDFieldManager* fields;
};

// Writes with `write` into an archive of the report, then reads the bytes
// back with `read` in a second archive of the same report; the statuses of
// both are expected to be 0 and the archive must stand at the end after
// reading.
inline Bytes writeRecords(ArchiveKind kind, TestReport* report, const std::function<uint32_t(CSRecordArchive&)>& write)
{
    auto* file = new CSMemFile(1 << 12);
    auto archive = makeArchive(kind, file);
    if (report)
        archive->setDocument(&report->document->getArchiveState());
    EXPECT_EQ(write(*archive), Status::Ok);
    EXPECT_EQ(archive->flush(), Status::Ok);
    const BYTE* data = file->data();
    return data ? Bytes(data, data + file->getLength()) : Bytes();
}

inline std::unique_ptr<CSRecordArchive> readerOf(ArchiveKind kind, TestReport* report, const Bytes& bytes)
{
    auto* file = new CSMemFile(1 << 12);
    if (!bytes.empty()) {
        EXPECT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
    }
    EXPECT_EQ(file->seekToBegin(), Status::Ok);
    auto archive = makeArchive(kind, file);
    if (report)
        archive->setDocument(&report->document->getArchiveState());
    return archive;
}

// A record that follows the records under test, so that a reader that reads
// too far or too little is caught.
constexpr uint16_t kSentinelTag = 600;

inline uint32_t writeSentinel(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(kSentinelTag, 0x700, 1))
        return status;
    if (uint32_t status = archive.writeWord(0xBEEF))
        return status;
    return archive.endRecord();
}

// The fields every description record starts with, read in their order.
struct StoredDescription {
    CString formulaName;
    CString shortName;
    uint16_t valueType = 0;
    uint16_t valueLength = 0;
    CString displayText;
};

inline uint32_t readDescriptionFields(CSRecordArchive& archive, StoredDescription& fields)
{
    uint32_t status = archive.readString(fields.formulaName);
    status = status ? status : archive.readString(fields.shortName);
    status = status ? status : archive.readPackedWord(fields.valueType);
    status = status ? status : archive.readPackedWord(fields.valueLength);
    return status ? status : archive.readString(fields.displayText);
}

inline void expectSentinel(CSRecordArchive& archive)
{
    uint16_t version = 0x700;
    uint32_t length = 0;
    ASSERT_EQ(archive.findRecord(kSentinelTag, version, 0xFFFE, length), Status::Ok);
    uint16_t word = 0;
    ASSERT_EQ(archive.readWord(word), Status::Ok);
    EXPECT_EQ(word, 0xBEEF);
    EXPECT_EQ(archive.endRecordRead(), Status::Ok);
}

// A memory file with a legacy archive written by `write`, ready to be read.
class LegacyBytes {
public:
    explicit LegacyBytes(const std::function<uint32_t(CSArchive&)>& write, CDocument* document = nullptr)
    {
        CSArchive archive(&m_file, CArchive::store, 4096);
        archive.m_pDocument = document;
        EXPECT_EQ(write(archive), Status::Ok);
        archive.Close();
        EXPECT_EQ(m_file.seekToBegin(), Status::Ok);
    }

    CSMemFile& file() { return m_file; }

    uint32_t read(const std::function<uint32_t(CSArchive&)>& read, CDocument* document = nullptr)
    {
        EXPECT_EQ(m_file.seekToBegin(), Status::Ok);
        CSArchive archive(&m_file, CArchive::load, 4096);
        archive.m_pDocument = document;
        uint32_t status = read(archive);
        archive.Abort();
        return status;
    }

private:
    CSMemFile m_file;
};

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override { ClearCurrentError(); }
    void TearDown() override { ClearCurrentError(); }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_tmpdir{"TMPDIR", m_folder.path().c_str()};
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", m_folder.path().c_str()};
};

} // namespace reporttest
