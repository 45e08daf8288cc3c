// A report of version 4.x over the sample's customers, converted on
// opening and given an in-place subreport of the customer's orders (its own
// table, its parameter linked to the converted report's customer number)
// before it is saved: the saved "Contents" of the report and of the
// subreport both hold an enciphered body, whether the documents' setting
// asks for it or not, as their header records say; the saved file reopens,
// `lumora run` runs the subreport once for each customer the report keeps
// and saves the orders sqlite3 counts for it, and `lumora pages` shows each
// customer's orders on the subreport's sub-page.
#include "database/interface/DBDataInterface.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/codecs/CFBCipherStream.h"
#include "foundation/codecs/Rijndael.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/DocumentKey.h"
#include "platform/mfc/core/CString.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/interfaces/IStorage.h"
#include "platform/storage/interfaces/IStream.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDAreaPairCode.h"
#include "report/sections/RDSection.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/platform/storage/StorageTestSupport.h"
#include "tests/report/convert4x/Report4xWriter.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/report/Report4xFixtures.h"
#include "tools/lumora/data/ReportTables.h"
#include "tools/reportsamples/FieldObjectSamples.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* SubreportName = "Orders";
constexpr const char* LinkParameter = "Pm-customers.customer_id";
// The converted report keeps the customers from 4 to 9, a few, so that the
// subreport's runs are quick.
constexpr int FirstKeptCustomer = 4;
constexpr int LastKeptCustomer = 9;

// The header record before a stored body: its 10 bytes of record header,
// then the cipher word, the format word, the second word, the
// initialisation vector and the trailer word, all XORed with 0xFF.
constexpr size_t StoredHeaderSize = 34;
constexpr size_t CipherWordAt = 10;
constexpr size_t InitVectorAt = 16;

// The bytes of "Contents" in the root storage of `file`, or in its
// sub-storage `storage` when one is named; empty when they cannot be read.
report4x::Bytes storedContents4x(const fs::path& file, const char16_t* storage)
{
    storagetest::Ref<IStorage> root;
    if (FAILED(StgOpenStorage(CString::FromUtf8(file.string()), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
            root.out())))
        return {};
    storagetest::Ref<IStorage> sub;
    IStorage* holder = root.get();
    if (storage) {
        if (FAILED(root->OpenStorage(storage, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, sub.out())))
            return {};
        holder = sub.get();
    }
    storagetest::Ref<IStream> stream;
    if (FAILED(holder->OpenStream(u"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.out())))
        return {};
    const std::string bytes = storagetest::ReadAll(stream.get());
    return report4x::Bytes(bytes.begin(), bytes.end());
}

// Whether `body` is one whole zlib stream, ending where the bytes do.
bool inflatesWhole4x(report4x::Bytes body)
{
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        return false;
    std::vector<uint8_t> out(1 << 16);
    stream.next_in = body.data();
    stream.avail_in = static_cast<uInt>(body.size());
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        result = inflate(&stream, Z_NO_FLUSH);
    }
    const bool whole = result == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    return whole;
}

// What a stored "Contents" says of its body and what the body is.
struct StoredBody4x {
    uint16_t cipherWord = 0;
    bool plainZlib = false;
    bool decipheredZlib = false;
};

StoredBody4x storedBody4x(const report4x::Bytes& stored)
{
    StoredBody4x found;
    if (stored.size() <= StoredHeaderSize)
        return found;
    found.cipherWord = static_cast<uint16_t>((stored[CipherWordAt] ^ 0xFF) << 8 | (stored[CipherWordAt + 1] ^ 0xFF));
    report4x::Bytes body(stored.begin() + StoredHeaderSize, stored.end());
    found.plainZlib = inflatesWhole4x(body);
    std::array<uint8_t, Rijndael::BlockSize> vector {};
    for (size_t i = 0; i < vector.size(); ++i)
        vector[i] = static_cast<uint8_t>(stored[InitVectorAt + i] ^ 0xFF);
    const DocumentKeyBytes key = GetDocumentKey();
    RijndaelEncryption cipher(key.data(), key.size());
    CFBCipherStream deciphering(cipher, vector.data(), 0);
    deciphering.decryptInPlace(body.data(), body.size());
    found.decipheredZlib = inflatesWhole4x(body);
    return found;
}

// The rows of whole numbers sqlite3 reads for `sql` from the sample, its
// parameters bound to `parameters`.
std::vector<std::vector<int>> sqliteRows4x(const char* sql, const std::vector<int>& parameters)
{
    std::vector<std::vector<int>> rows;
    sqlite3* connection = nullptr;
    EXPECT_EQ(sqlite3_open_v2(LUMORA_SAMPLE_DATABASE, &connection, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(connection);
    for (size_t i = 0; statement && i < parameters.size(); ++i) {
        EXPECT_EQ(sqlite3_bind_int(statement, static_cast<int>(i + 1), parameters[i]), SQLITE_OK);
    }
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        std::vector<int> row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column)
            row.push_back(sqlite3_column_int(statement, column));
        rows.push_back(row);
    }
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return rows;
}

// The number of orders of each kept customer.
std::map<int, int> sqliteOrderCounts4x()
{
    std::map<int, int> counts;
    for (const std::vector<int>& row : sqliteRows4x("SELECT c.customer_id, count(o.order_id) FROM customers c "
                                                    "LEFT JOIN orders o ON o.customer_id = c.customer_id "
                                                    "WHERE c.customer_id BETWEEN ? AND ? GROUP BY c.customer_id",
             {FirstKeptCustomer, LastKeptCustomer}))
        counts[row.at(0)] = row.at(1);
    return counts;
}

// A number as a field shows it ("1,194.00"), as a whole number.
int shownNumber4x(std::string text)
{
    std::erase(text, ',');
    return static_cast<int>(std::strtod(text.c_str(), nullptr));
}

// What `lumora run --subreports` printed of one subreport.
struct SubreportRun4x {
    bool found = false;
    int runs = -1;
    int dataSources = -1;
    long saved = -1;
    // Records saved by the link value (a customer number) of each data
    // source.
    std::map<int, int> savedByCustomer;
    int unlinkedSources = 0;
};

SubreportRun4x parseSubreportRun4x(const std::string& output, const std::string& name)
{
    static const std::regex summary(R"(^subreport (.+): runs (\d+), data sources read (\d+), records saved (\d+)$)");
    static const std::regex source(R"(^  ([^=]+)=(.+): records read \d+, selected \d+, saved (\d+)(, indexed)?$)");
    SubreportRun4x run;
    bool inside = false;
    for (const std::string& line : linesOf(output)) {
        std::smatch match;
        if (std::regex_match(line, match, summary)) {
            inside = match[1] == name;
            if (inside) {
                run.found = true;
                run.runs = std::stoi(match[2]);
                run.dataSources = std::stoi(match[3]);
                run.saved = std::stol(match[4]);
            }
        } else if (inside && std::regex_match(line, match, source)) {
            if (match[1] != LinkParameter)
                ++run.unlinkedSources;
            else
                run.savedByCustomer[shownNumber4x(match[2])] = std::stoi(match[3]);
        }
    }
    return run;
}

// A 4.x report listing the kept customers' numbers and companies in its
// details.
report4x::Report4x customers4xLayout()
{
    const std::string kept = "{customers.customer_id} >= " + std::to_string(FirstKeptCustomer)
        + " And {customers.customer_id} <= " + std::to_string(LastKeptCustomer);
    report4x::Area details {4000};
    report4x::Line line;
    report4x::Element number;
    number.width = 1200;
    number.field = {0x1008, "customers.customer_id"};
    report4x::Element company;
    company.width = 3600;
    company.field = {0x1008, "customers.company"};
    line.elements = {number, company};
    details.lines = {line};
    report4x::Report4x report = layout4xReport({details});
    report.recordSelection = kept;
    return report;
}

class Report4xSubreportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The commands' engine, for the documents built and opened here.
        write4xCompoundFile(path("install.rpt"), report4x::write(sample4xReport()));
        (void)RunCommandLineCaptured({"lumora", "info", path("install.rpt").string()});
    }

    fs::path path(const std::string& name) const { return m_folder.path() / name; }

    // Gives the converted `document` a subreport of the orders in its
    // details, its parameter linked to {customers.customer_id}; the
    // subreport's document.
    RDReportDocument* addOrdersSubreport4x(RDReportDocument& document)
    {
        RDReportDefinition* definition = document.getReportDefinition();
        auto* mainFields = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
        RDSection* details = definition
            ? SampleFirstSection(SamplePairOfKind(*definition, RDAreaPairCode::DetailKind), true)
            : nullptr;
        EXPECT_NE(details, nullptr);
        RDFieldDefinition* customerId = nullptr;
        EXPECT_EQ(mainFields ? mainFields->findOrCreateDatabaseFieldByName(u"customers.customer_id", customerId)
                             : Status::NotSupported,
            Status::Ok);
        if (!details || !customerId)
            return nullptr;

        auto* child = new RDReportDocument(&document, 0);
        EXPECT_TRUE(child->OnNewDocument());
        child->setSubreportName(CString::FromUtf8(SubreportName));
        RDReportDefinition* orders = child->getReportDefinition();
        if (!orders)
            return nullptr;
        if (!orders->getDataInterface()) {
            EXPECT_EQ(orders->createDataInterface(), Status::Ok);
        }
        auto* data = dynamic_cast<DBDataInterface*>(orders->getDataInterface());
        ComPtr<IQEEngine> engine;
        if (data)
            data->getEngineSession(engine);
        EXPECT_TRUE(engine);
        if (!engine)
            return nullptr;
        ComPtr<IQEConnection> connection;
        std::string label;
        EXPECT_EQ(ConnectToDatabase(engine.get(), LUMORA_SAMPLE_DATABASE, connection, label), Status::Ok);
        AddedReportTable added;
        EXPECT_EQ(AddLinkedReportTable(*data, connection.get(), u"orders", added), Status::Ok);
        EXPECT_FALSE(added.missing);

        auto* fields = dynamic_cast<RDFieldManager*>(orders->getFieldManager());
        auto* parameter = new RDPromptingVarFieldDefinition(fields, CString::FromUtf8(LinkParameter), 1,
            customerId->getValueType());
        parameter->setLinkCreated(1);
        EXPECT_TRUE(fields->addField(parameter));
        constexpr uint32_t RecordSelection = RDFieldDefinitionInterface::RecordSelection;
        if (!orders->getSelectionFormula(RecordSelection)) {
            EXPECT_EQ(orders->createEmptySelectionFormula(RecordSelection), Status::Ok);
        }
        orders->getSelectionFormula(RecordSelection)
            ->setFormulaText(u"{orders.customer_id} = {?Pm-customers.customer_id}", 0);
        RDSection* orderDetails = SampleFirstSection(SamplePairOfKind(*orders, RDAreaPairCode::DetailKind), true);
        int32_t left = 0;
        RDFieldDefinition* orderCustomer = nullptr;
        for (const char16_t* name : {u"orders.order_id", u"orders.customer_id"}) {
            RDFieldDefinition* field = nullptr;
            EXPECT_EQ(fields->findOrCreateDatabaseFieldByName(name, field), Status::Ok);
            RDFieldObject* object = nullptr;
            EXPECT_EQ(PlaceSampleField(*orders, orderDetails, field, left, 0, object), Status::Ok);
            left += 1560;
            orderCustomer = field;
        }

        auto links = std::make_unique<RDSubreportPromptingVarLinkObject>();
        EXPECT_NE(links->addLink(parameter, customerId, orderCustomer, -1), nullptr);
        auto subreport = std::make_unique<RDSubreportObject>(details, child->getNumber(), nullptr, 0x00800000);
        subreport->setBounds(RECT {4800, 20, 9600, 300});
        subreport->setLinks(links.release());
        EXPECT_GE(details->addObject(subreport.get()), 0);
        subreport.release();
        return child;
    }

    // Converts the 4.x report, adds the orders subreport, sets both
    // documents' setting to `encipher` and saves them to `newer`; the
    // subreport's storage name in `subStorage`.
    void saveConvertedWithOrders4x(const fs::path& newer, bool encipher, CString& subStorage)
    {
        const fs::path older = path("customers 4x.rpt");
        write4xCompoundFile(older, report4x::write(customers4xLayout()));
        RDReportDocument document;
        ASSERT_EQ(document.OpenDocumentFile(CString::FromUtf8(older.string()), CSDoc::OpenReadOnlyDenyWrite, 0),
            Status::Ok);
        ASSERT_NE(document.getReportDefinition(), nullptr);
        RDReportDocument* child = addOrdersSubreport4x(document);
        ASSERT_NE(child, nullptr);
        subStorage = CSDoc::subDocumentStorageName(child->getNumber());
        document.setEncipherOnSave(encipher);
        child->setEncipherOnSave(encipher);
        ASSERT_TRUE(document.OnSaveDocument(CString::FromUtf8(newer.string()))) << document.getLastOpenOrSaveStatus();
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry {"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
};

TEST_F(Report4xSubreportTest, ASubreportAddedToAConvertedReportIsSavedEncipheredAndRunsForEachCustomer)
{
    const std::map<int, int> expectedOrders = sqliteOrderCounts4x();
    ASSERT_EQ(expectedOrders.size(), static_cast<size_t>(LastKeptCustomer - FirstKeptCustomer + 1));
    long expectedSaved = 0;
    for (const auto& [customer, count] : expectedOrders)
        expectedSaved += count;
    ASSERT_GT(expectedSaved, 0);

    for (const bool encipher : {true, false}) {
        SCOPED_TRACE(encipher ? "enciphering on save" : "not enciphering on save");
        const fs::path newer = path(std::string("with orders ") + (encipher ? "1" : "0") + ".rpt");
        CString subStorage;
        ASSERT_NO_FATAL_FAILURE(saveConvertedWithOrders4x(newer, encipher, subStorage));

        // Both bodies are enciphered, as the header records say: not a zlib
        // stream as stored, one once deciphered with the header's vector.
        for (const char16_t* storage : {static_cast<const char16_t*>(nullptr), subStorage.GetString()}) {
            SCOPED_TRACE(storage ? CString(storage).ToUtf8() : std::string("main report"));
            const StoredBody4x body = storedBody4x(storedContents4x(newer, storage));
            EXPECT_EQ(body.cipherWord, 1);
            EXPECT_FALSE(body.plainZlib);
            EXPECT_TRUE(body.decipheredZlib);
        }

        {
            RDReportDocument reopened;
            ASSERT_EQ(reopened.OpenDocumentFile(CString::FromUtf8(newer.string()), CSDoc::OpenReadOnlyDenyWrite, 0),
                Status::Ok);
            ASSERT_EQ(reopened.getSubDocumentCount(), 1);
            EXPECT_EQ(reopened.getSubDocument(0)->getSubreportName().ToUtf8(), SubreportName);
            ASSERT_NE(reopened.getSubDocument(0)->getReportDefinition(), nullptr);
        }

        const ProgramRun run = RunLumoraOutputOnly("run " + storagetest::Quoted(newer.string()) + " --subreports");
        ASSERT_EQ(run.status, 0) << run.output;
        const SubreportRun4x orders = parseSubreportRun4x(run.output, SubreportName);
        ASSERT_TRUE(orders.found) << run.output;
        EXPECT_EQ(orders.runs, static_cast<int>(expectedOrders.size())) << run.output;
        EXPECT_EQ(orders.dataSources, static_cast<int>(expectedOrders.size())) << run.output;
        EXPECT_EQ(orders.saved, expectedSaved) << run.output;
        EXPECT_EQ(orders.unlinkedSources, 0) << run.output;
        EXPECT_EQ(orders.savedByCustomer, expectedOrders) << run.output;
    }
}

// The (order number, customer number) shown by each record of the sub-page
// of the first details section that `lumora pages` lists.
std::vector<std::pair<int, int>> firstSubPageOrders4x(const std::string& output)
{
    static const std::regex field(R"re(^      field x -?\d+ y -?\d+ width \d+ height \d+ "(.*)"$)re");
    std::vector<std::pair<int, int>> orders;
    bool inDetails = false;
    std::vector<int> shown;
    for (const std::string& line : linesOf(output)) {
        if (line.rfind("section ", 0) == 0) {
            if (inDetails)
                break;
            inDetails = line.rfind("section Da ", 0) == 0;
        } else if (inDetails && line.rfind("    section ", 0) == 0) {
            shown.clear();
        } else if (std::smatch match; inDetails && std::regex_match(line, match, field)) {
            shown.push_back(shownNumber4x(match[1]));
            if (shown.size() == 2)
                orders.emplace_back(shown[0], shown[1]);
        }
    }
    return orders;
}

TEST_F(Report4xSubreportTest, ThePagesOfTheReopenedReportShowTheCustomersOrdersOnTheSubreportsSubPage)
{
    const fs::path newer = path("with orders pages.rpt");
    CString subStorage;
    ASSERT_NO_FATAL_FAILURE(saveConvertedWithOrders4x(newer, false, subStorage));
    // The converted report sorts by company, descending, then by the
    // doubled customer number.
    const std::vector<std::vector<int>> customers = sqliteRows4x(
        "SELECT customer_id FROM customers WHERE customer_id BETWEEN ? AND ? ORDER BY company DESC, customer_id",
        {FirstKeptCustomer, LastKeptCustomer});
    ASSERT_FALSE(customers.empty());
    const int first = customers.front().at(0);
    std::vector<std::pair<int, int>> expected;
    for (const std::vector<int>& row :
        sqliteRows4x("SELECT order_id, customer_id FROM orders WHERE customer_id = ? ORDER BY order_id", {first}))
        expected.emplace_back(row.at(0), row.at(1));
    ASSERT_FALSE(expected.empty());

    const ProgramRun pages = RunLumoraOutputOnly("pages " + storagetest::Quoted(newer.string()) + " --page 1");
    ASSERT_EQ(pages.status, 0) << pages.output;
    std::vector<std::pair<int, int>> shown = firstSubPageOrders4x(pages.output);
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, expected) << pages.output;
}

} // namespace
