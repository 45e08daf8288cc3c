// A 4.x report with its saved data, imploded by our compressor into the
// three saved blocks: the data subsystem's receiver makes the old records
// the converted report's saved records, which `lumora pages` shows without
// the database; saved data that does not fit the report is dropped, the
// user told, and the report converts without it.
#include "data/parameters/DSDataSourceParameters.h"
#include "data/records/DSRecurringRecord.h"
#include "data/sources/manager/DSDataSet.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/source/DSDataSource.h"
#include "data/state/DSReportState.h"
#include "foundation/codecs/CSCompressor.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "platform/mfc/core/CString.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "tests/database/legacy/LegacyStreamWriter.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/StorageTestSupport.h"
#include "tests/report/convert4x/Report4xWriter.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/host/ReportHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using report4x::Bytes;

// The old record: present bits and a pad byte, the customer number (a
// 32-bit integer) at 2, the company in 8-bit text (half its 80 bytes of
// today) at 6, then the record's tag.
constexpr uint16_t kOldIdIndex = 0;
constexpr uint16_t kOldIdOffset = 2;
constexpr uint16_t kOldCompanyIndex = 1;
constexpr uint16_t kOldCompanyOffset = 6;
constexpr uint16_t kOldCompanyWidth = 40;
constexpr uint16_t kOldConstantLength = 6;

struct SavedRow4x {
    int32_t id;
    std::string company;
};

Bytes implodedSaved4x(const Bytes& plain)
{
    CSMemFile source;
    EXPECT_EQ(source.write(plain.data(), static_cast<uint32_t>(plain.size())), Status::Ok);
    EXPECT_EQ(source.seekToBegin(), Status::Ok);
    CSMemFile packed;
    CSCompressor compressor(&source, &packed, nullptr, 0);
    EXPECT_TRUE(compressor.compress(nullptr, nullptr));
    return Bytes(packed.data(), packed.data() + packed.getLength());
}

void writeSaved4xFile(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The customers table at a place where no database is.
Bytes absentCustomers4xDatabase()
{
    LegacyTestStreams::Table table;
    table.library = "QDBXBSE.DLL";
    table.location = "/nonexistent/lumora/customers.db";
    table.alias = "customers";
    table.name = "customers";
    table.fields = {{"customer_id", 4, 4}, {"company", 11, 40}};
    LegacyTestStreams::Definition definition;
    definition.tables = {table};
    return LegacyTestStreams::write(definition);
}

report4x::Reference savedId4x()
{
    report4x::Reference reference {0x1008, "customers.customer_id"};
    reference.word1 = kOldIdIndex;
    reference.word2 = kOldIdOffset;
    return reference;
}

report4x::Reference savedCompany4x()
{
    report4x::Reference reference {0x1008, "customers.company"};
    reference.word1 = kOldCompanyIndex;
    reference.word2 = kOldCompanyOffset;
    return reference;
}

// What a saved report can be damaged by.
struct SavedDamage4x {
    // The record's length cut by this many bytes.
    uint16_t recordShortBy = 0;
    // The index entry of the last record pointing past the records.
    bool indexPastTheRecords = false;
    // The index cut inside its last entry.
    uint16_t indexCutBy = 0;
};

// A report listing the company and number of each customer above 3 by
// company, descending, whose saved data holds `rows`.
report4x::Report4x savedRows4xReport(const std::vector<SavedRow4x>& rows, const SavedDamage4x& damage = {})
{
    report4x::Report4x report;
    report.title = "Saved customers";
    report.recordSelection = "{customers.customer_id} > 3";
    report.database = absentCustomers4xDatabase();
    report.formulas = {{"Doubled", "{customers.customer_id} * 2", 0, 14, {{0x1008, "customers.customer_id"}}}};
    report.formulas[0].references[0].word1 = kOldIdIndex;
    report.formulas[0].references[0].word2 = kOldIdOffset;
    report.recordSorts = {{1, savedCompany4x()}};
    report4x::Area details {4000};
    report4x::Line line;
    report4x::Element company;
    company.width = 4000;
    company.field = savedCompany4x();
    report4x::Element id;
    id.left = 4200;
    id.width = 1400;
    id.decimals = 0;
    id.field = savedId4x();
    line.elements = {company, id};
    details.lines = {line};
    report.header.areaCount = 1;
    report4x::ItemWriter layout;
    report4x::writeArea(layout, details);
    report.layout = layout.bytes();

    const uint16_t recordLength = static_cast<uint16_t>(kOldCompanyOffset + kOldCompanyWidth + 4 - damage.recordShortBy);
    Bytes records(kOldConstantLength, 0x11);
    Bytes index;
    for (size_t i = 0; i < rows.size(); ++i) {
        Bytes record(kOldCompanyOffset + kOldCompanyWidth + 4, 0);
        record[0] = 0x03;
        std::memcpy(record.data() + kOldIdOffset, &rows[i].id, 4);
        std::memcpy(record.data() + kOldCompanyOffset, rows[i].company.data(),
            std::min<size_t>(rows[i].company.size(), kOldCompanyWidth - 1u));
        records.insert(records.end(), record.begin(), record.end());
        const uint16_t position = damage.indexPastTheRecords && i + 1 == rows.size()
            ? static_cast<uint16_t>(rows.size() + 5) : static_cast<uint16_t>(i);
        for (const uint16_t word : {uint16_t(0), position}) {
            index.push_back(static_cast<uint8_t>(word & 0xFF));
            index.push_back(static_cast<uint8_t>(word >> 8));
        }
    }
    index.resize(index.size() - damage.indexCutBy);
    const Bytes memos(16, 0);

    report.header.savedDataPresent = 1;
    report.header.savedRecordCountWord = static_cast<uint16_t>(rows.size());
    report.header.savedLayoutWord = 1;
    report.header.secondSavedBlockPresent = 1;
    report.header.savedDataParameter1 = kOldConstantLength;
    report.header.savedDataParameter2 = recordLength;
    report.header.savedDataParameter3 = kOldConstantLength;
    report.header.thirdSavedBlockSize = static_cast<uint32_t>(index.size());
    report4x::ItemWriter items;
    items.item(0x102E, implodedSaved4x(records));
    items.item(0x102F, implodedSaved4x(memos));
    items.item(0x1039, implodedSaved4x(index));
    report.savedData = items.bytes();
    return report;
}

size_t discardedMessages4x()
{
    size_t count = 0;
    for (const MessageBoxRequest& shown : GetHeadlessMessageSink().shown())
        count += std::u16string(shown.text).find(u"has been discarded") != std::u16string::npos ? 1 : 0;
    return count;
}

std::u16string savedText4x(const uint8_t* row, uint32_t size, uint32_t offset)
{
    std::u16string text;
    for (uint32_t at = offset; at + 1 < size; at += 2) {
        const auto unit = static_cast<char16_t>(row[at] | (row[at + 1] << 8));
        if (!unit)
            break;
        text.push_back(unit);
    }
    return text;
}

// The companies of the records `file` holds for its data source, opened
// with the data engine, read as the records of a first pass when they are
// older saved data.
std::vector<std::u16string> savedCompanies4x(const fs::path& file)
{
    std::vector<std::u16string> companies;
    const DSDataSourceManager::Maker previous = InstallDSEngineDataSourceManager();
    const std::unique_ptr<RDReportDocument> document = MakeHostDocument();
    (void)DSDataSourceManager::setMaker(previous);
    EXPECT_EQ(document->openDocument(CString::FromUtf8(file.string()), CSDoc::OpenReadOnlyDenyWrite, FALSE), 0u);
    auto* manager = dynamic_cast<DSEngineDataSourceManager*>(document->getDataSourceManager());
    if (!manager)
        return companies;
    DSDataSourceParameters mainReport(document.get(), nullptr);
    DSDataSource* dataSource = manager->findReadingDataSource(mainReport);
    if (!dataSource || !dataSource->hasRecords(true))
        return companies;
    if (!dataSource->getReportState()) {
        DSDataSet* set = nullptr;
        EXPECT_EQ(manager->findDataSetForDataSource(*dataSource, set), Status::Ok);
        if (set)
            dataSource->setReportState(set->getReportState());
    }
    if (dataSource->hasOldSavedData()) {
        EXPECT_EQ(ReportRun::prepareReading(*manager, *dataSource, false), Status::Ok);
        EXPECT_EQ(dataSource->startBackgroundProcessing(), Status::Ok);
    }
    DSReportState* state = dataSource->getReportState();
    const RDFieldDefinitionInterface* company = document->getReportDefinition()->getFieldManager()->findFieldForFormula(
        u"customers.company");
    EXPECT_NE(company, nullptr);
    const DSDataFieldOffsetItem* item
        = state && company ? state->getDatabaseFields().findItem(company->asFieldDefinition()) : nullptr;
    EXPECT_NE(item, nullptr);
    if (!item)
        return companies;
    for (uint32_t i = 0; i < dataSource->getNumberOfSavedRecords(); ++i) {
        DSRecurringRecord record;
        uint32_t number = i;
        bool pastEnd = true;
        EXPECT_EQ(dataSource->readRecord(number, record, pastEnd, nullptr, true, UINT32_MAX, true), Status::Ok);
        if (pastEnd || !record.getRowBuffer())
            break;
        companies.push_back(savedText4x(record.getRowBuffer(), record.getRowSize(), item->getRecordOffset()));
    }
    return companies;
}

class Report4xSavedRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The engine as the commands install it, the receiver with it.
        const fs::path installed = path("install.rpt");
        writeSaved4xFile(installed, report4x::write(savedRows4xReport({})));
        (void)RunCommandLineCaptured({"lumora", "info", installed.string()});
    }

    fs::path path(const std::string& name) const { return m_folder.path() / name; }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
};

const std::vector<SavedRow4x> kSavedRows4x
    = {{10, "Saved Alpha"}, {2, "Saved Omega"}, {30, "Saved Gamma"}, {20, "Saved Beta"}};

TEST_F(Report4xSavedRecordsTest, PagesOfAConvertedReportShowItsSavedRecordsWithoutTheDatabase)
{
    const fs::path file = path("saved rows.rpt");
    writeSaved4xFile(file, report4x::write(savedRows4xReport(kSavedRows4x)));
    const ProgramRun pages = RunLumora("pages " + storagetest::Quoted(file.string()) + " --page 1");
    ASSERT_EQ(pages.status, 0) << pages.output;
    // The selection and the sort apply to the saved records as they would
    // to the database's.
    size_t previous = 0;
    for (const char* company : {"Saved Gamma", "Saved Beta", "Saved Alpha"}) {
        SCOPED_TRACE(company);
        const size_t at = pages.output.find(company);
        ASSERT_NE(at, std::string::npos) << pages.output;
        EXPECT_GT(at, previous) << pages.output;
        previous = at;
    }
    EXPECT_EQ(pages.output.find("Saved Omega"), std::string::npos) << pages.output;
    EXPECT_EQ(pages.output.find("has been discarded"), std::string::npos) << pages.output;

    // Exported, each selected record is a line of its company and number,
    // under the heading of the two fields.
    const fs::path csv = path("saved rows.csv");
    const ProgramRun exported = RunLumora(
        "export " + storagetest::Quoted(file.string()) + " " + storagetest::Quoted(csv.string()) + " --format csv");
    ASSERT_EQ(exported.status, 0) << exported.output;
    std::ifstream in(csv);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(0, line.find('\r')));
    const std::vector<std::string> expected
        = {"customers.company,customers.customer_id", "Saved Gamma,30", "Saved Beta,20", "Saved Alpha,10"};
    EXPECT_EQ(lines, expected);
}

TEST_F(Report4xSavedRecordsTest, SaveWritesTheSavedRecordsAsSavedDataThatReopens)
{
    const fs::path older = path("saved rows older.rpt");
    const fs::path newer = path("saved rows newer.rpt");
    writeSaved4xFile(older, report4x::write(savedRows4xReport(kSavedRows4x)));
    const ProgramRun saved =
        RunLumora("save " + storagetest::Quoted(older.string()) + " " + storagetest::Quoted(newer.string()));
    ASSERT_EQ(saved.status, 0) << saved.output;

    // The older file, converted, reads the selected records in the order
    // of the report's sort. Reopened, the saved report holds the same
    // records in its saved data, in the order they were read, and reads no
    // database for them.
    const std::vector<std::u16string> sorted = {u"Saved Gamma", u"Saved Beta", u"Saved Alpha"};
    EXPECT_EQ(savedCompanies4x(older), sorted);
    const std::vector<std::u16string> stored = {u"Saved Alpha", u"Saved Gamma", u"Saved Beta"};
    EXPECT_EQ(savedCompanies4x(newer), stored);
}

TEST_F(Report4xSavedRecordsTest, DamagedSavedDataIsDroppedAndTheReportConvertsWithoutIt)
{
    struct Case {
        const char* name;
        SavedDamage4x damage;
    };
    const Case cases[] = {
        {"a record too short for its company", {4, false, 0}},
        {"an index entry past the records", {0, true, 0}},
        {"an index cut inside its last entry", {0, false, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetHeadlessMessageSink().clear();
        const fs::path file = path("damaged saved rows.rpt");
        report4x::Report4x report = savedRows4xReport(kSavedRows4x, c.damage);
        writeSaved4xFile(file, report4x::write(report));
        RDReportDocument document;
        ASSERT_EQ(document.OpenDocumentFile(CString::FromUtf8(file.string()), CSDoc::OpenReadOnlyDenyWrite, 0),
            Status::Ok);
        ASSERT_NE(document.getReportDefinition(), nullptr);
        EXPECT_FALSE(document.isSaveDataWithReport());
        EXPECT_EQ(discardedMessages4x(), 1u);
        EXPECT_EQ(savedCompanies4x(file), std::vector<std::u16string>{}) << "no saved data is kept";
    }
    GetHeadlessMessageSink().clear();
}

// The fuzz target's seeds of saved records, kept (mode 0) or damaged; with
// LUMORA_WRITE_4X_ITEMS_SEEDS set they are written again.
TEST(Report4xSavedRecordsSeeds, TheCommittedSeedsAreWhatTheWriterMakes)
{
    const fs::path corpus = LUMORA_4X_ITEMS_CORPUS;
    const bool rewrite = std::getenv("LUMORA_WRITE_4X_ITEMS_SEEDS") != nullptr;
    const std::vector<std::pair<std::string, report4x::Report4x>> seeds = {
        {"seed-4x-saved-records", savedRows4xReport(kSavedRows4x)},
        {"seed-4x-saved-records-bad-index", savedRows4xReport(kSavedRows4x, {0, true, 0})},
    };
    for (const auto& [name, report] : seeds) {
        SCOPED_TRACE(name);
        Bytes bytes = report4x::write(report);
        bytes.insert(bytes.begin(), 0);
        if (rewrite) {
            fs::create_directories(corpus);
            writeSaved4xFile(corpus / name, bytes);
        }
        std::ifstream in(corpus / name, std::ios::binary);
        EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), bytes);
    }
}

} // namespace
