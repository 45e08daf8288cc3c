// The subreports of a run of the sample report customer-orders.rpt (the
// customers with an orders subreport in the details and one in the report
// footer, both linked on the customer, each showing an order's number, date
// and freight): a walk over every record runs the details' subreport once
// per customer with that customer's number and the footer's once with the
// last customer's, each reading the fields it shows; a walk without all
// records makes nothing, stops at the first subreport whose data source is
// not ready, and once every one is ready reads nothing; a report whose
// records were read but none saved takes the formatting route; and run
// clear does nothing.
#include "data/parameters/DSDataSourceParameters.h"
#include "data/parameters/DSPromptingVarValue.h"
#include "data/parameters/DSReportParameters.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/source/DSDataSource.h"
#include "data/sources/source/DSDataSourceReading.h"
#include "data/sources/subreports/DSSubreportRunner.h"
#include "data/values/DSValueTextServices.h"
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "database/parameters/DBParameterValueConversions.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "formatting/adapters/PFDataSourceInstance.h"
#include "formatting/pages/PFFormattedSection.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "report/views/VSViewState.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// What a walk asked of its host, run by run.
class RecordingContext final : public DSSubreportRunContext {
public:
    struct Run {
        std::string subreport;
        // The customer's number as the parameter holds it, as text.
        std::string customer;
        bool read = false;
        DSDataSource* dataSource = nullptr;
        // The parameter's value type and its value as an integer.
        int32_t type = -1;
        int32_t integer = 0;
    };

    explicit RecordingContext(const DSReportParameters* parameters) : m_parameters(parameters) {}

    const DSDataSourceParameters* getParameterSource(RDReportDocument* document) override
    {
        return m_parameters ? m_parameters->find(document) : nullptr;
    }
    uint32_t prepareDataSource(DSEngineDataSourceManager& manager, DSDataSource& dataSource) override
    {
        ++prepared;
        if (const uint32_t status = manager.checkFormulas(false))
            return status;
        return ReportRun::prepareReading(manager, dataSource, false);
    }
    uint32_t formatToLastPage(DSDataSource& dataSource) override
    {
        (void)dataSource;
        ++formatted;
        return 0;
    }
    void subreportRan(const RDSubreportObject& subreport, DSDataSource& dataSource, bool read) override
    {
        Run run;
        run.subreport = subreport.getSubreportName().ToUtf8();
        run.read = read;
        run.dataSource = &dataSource;
        const DSDataSourceParameters* parameters = dataSource.getParameters();
        const DSPromptingVarValue* parameter
            = parameters && parameters->getNumberOfParameters(false, false) == 1 ? parameters->getParameter(0, false, false)
                                                                                 : nullptr;
        const DSPromptingVarValue::Value* value
            = parameter && parameter->getNumberOfValues() == 1 ? parameter->getNthDiscreteValue(0) : nullptr;
        if (value && !value->isNull && parameter->getFieldDefinition()) {
            const int32_t type = parameter->getFieldDefinition()->getValueType();
            run.type = type;
            run.integer = value->integer;
            std::vector<uint8_t> raw;
            CString text;
            bool made = false;
            if (FieldValueToBuffer(*value, type, raw) == 0 && FormatValueText(type, raw.data(), text, made) == 0 && made)
                run.customer = text.ToUtf8();
        }
        runs.push_back(run);
    }

    std::vector<Run> runs;
    int prepared = 0;
    int formatted = 0;

private:
    const DSReportParameters* m_parameters;
};

class SubreportRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("customer-orders.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_report.string())), 0u);
        // A command run installs the host's engine in this process.
        std::string printed;
        ASSERT_EQ(RunCommandLineInProcess({"lumora", "info", m_report.string()}, printed), 0) << printed;
    }

    // The run of the report, with its record selection replaced by
    // `selection` when one is given.
    void runReport(const char16_t* selection = nullptr)
    {
        if (selection) {
            RDReportDocument document;
            ASSERT_TRUE(document.OnOpenDocument(CString::FromUtf8(m_report.string())));
            RDReportDefinition* definition = document.getReportDefinition();
            constexpr uint32_t RecordSelection = RDFieldDefinitionInterface::RecordSelection;
            if (!definition->getSelectionFormula(RecordSelection)) {
                ASSERT_EQ(definition->createEmptySelectionFormula(RecordSelection), 0u);
            }
            definition->getSelectionFormula(RecordSelection)->setFormulaText(selection, 0);
            ASSERT_TRUE(document.OnSaveDocument(CString::FromUtf8(m_report.string())));
        }
        m_run = std::make_unique<ReportRun>();
        ASSERT_EQ(m_run->run(m_report.string(), ReportRunOptions{}), 0);
        ASSERT_NE(m_run->dataSource(), nullptr);
    }

    // The customer number of each saved record of the main report, as
    // text.
    std::vector<std::string> customersInRecordOrder() const
    {
        size_t column = 0;
        const auto fields = m_run->fields();
        for (size_t i = 0; i < fields.size(); ++i) {
            if (ReportRun::fieldName(*fields[i]) == "{customers.customer_id}")
                column = i;
        }
        std::vector<std::string> customers;
        std::vector<std::string> texts;
        for (uint32_t number = 0; number < m_run->counts().saved; ++number) {
            EXPECT_EQ(m_run->recordTexts(number, texts), 0u);
            customers.push_back(texts.at(column));
        }
        return customers;
    }

    // The data sources the subreports' managers hold.
    int32_t subreportDataSources() const
    {
        int32_t count = 0;
        RDReportDocument* document = m_run->document();
        for (int32_t i = 0; i < document->getSubDocumentCount(); ++i) {
            auto* manager
                = dynamic_cast<DSEngineDataSourceManager*>(document->getSubDocument(i)->getDataSourceManager());
            EXPECT_NE(manager, nullptr);
            count += manager ? manager->getDataSourceCount() : 0;
        }
        return count;
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    std::filesystem::path m_report = m_folder.path() / "customer-orders.rpt";
    std::unique_ptr<ReportRun> m_run;
};

TEST_F(SubreportRunTest, EveryRecordRunsTheDetailsSubreportAndTheFooterSeesTheLastRecord)
{
    runReport();
    const std::vector<std::string> customers = customersInRecordOrder();
    ASSERT_EQ(customers.size(), 120u);
    RecordingContext context(m_run->parameters());
    uint16_t wantMore = 0;
    ASSERT_EQ(m_run->dataSource()->runSubreports(context, wantMore, true, true), 0u);
    EXPECT_EQ(wantMore, 1);

    std::vector<std::string> details;
    std::vector<std::string> footer;
    for (const RecordingContext::Run& run : context.runs) {
        EXPECT_TRUE(run.read) << "every customer's orders are read once";
        (run.subreport == "Orders" ? details : footer).push_back(run.customer);
    }
    EXPECT_EQ(details, customers);
    EXPECT_EQ(footer, std::vector<std::string>{customers.back()});
    // The footer's subreport is a document of its own: it reads its
    // customer's orders again, into a data source of its own.
    EXPECT_EQ(context.prepared, 121);
    EXPECT_EQ(subreportDataSources(), 121);
    EXPECT_EQ(context.formatted, 0);

    // Once each is ready, a walk without all records reads nothing more.
    RecordingContext again(m_run->parameters());
    ASSERT_EQ(m_run->dataSource()->runSubreports(again, wantMore, true, false), 0u);
    EXPECT_EQ(wantMore, 1);
    ASSERT_EQ(again.runs.size(), 121u);
    for (const RecordingContext::Run& run : again.runs)
        EXPECT_FALSE(run.read);
    EXPECT_EQ(again.prepared, 0);
    EXPECT_EQ(subreportDataSources(), 121);
}

TEST_F(SubreportRunTest, EachSubreportReadsTheFieldsItsFieldObjectsShow)
{
    runReport();
    RecordingContext context(m_run->parameters());
    uint16_t wantMore = 0;
    ASSERT_EQ(m_run->dataSource()->runSubreports(context, wantMore, true, true), 0u);
    ASSERT_FALSE(context.runs.empty());
    const std::vector<std::string> shown = {"{orders.order_id}", "{orders.order_date}", "{orders.freight}"};
    for (const std::string& subreport : {std::string("Orders"), std::string("Last customer's orders")}) {
        SCOPED_TRACE(subreport);
        const auto run = std::find_if(context.runs.begin(), context.runs.end(),
            [&](const RecordingContext::Run& each) { return each.subreport == subreport; });
        ASSERT_NE(run, context.runs.end());
        ASSERT_NE(run->dataSource, nullptr);
        DSDataSourceReading* reading = run->dataSource->getReading();
        ASSERT_NE(reading, nullptr);
        std::vector<std::string> read;
        for (const DSReadingField& field : reading->getLayout().databaseFields)
            read.push_back(ReportRun::fieldName(field));
        for (const std::string& name : shown)
            EXPECT_NE(std::find(read.begin(), read.end(), name), read.end()) << name;
    }
}

TEST_F(SubreportRunTest, WithoutAllRecordsTheWalkStopsAtTheFirstSubreportNotReady)
{
    runReport();
    // Nothing is made without all records: a subreport without a data
    // source is passed over.
    RecordingContext fresh(m_run->parameters());
    uint16_t wantMore = 0;
    ASSERT_EQ(m_run->dataSource()->runSubreports(fresh, wantMore, true, false), 0u);
    EXPECT_EQ(wantMore, 1);
    EXPECT_TRUE(fresh.runs.empty());
    EXPECT_EQ(fresh.prepared, 0);
    EXPECT_EQ(subreportDataSources(), 0);

    // Every customer read, then the fifth one's data source no longer
    // ready: the walk runs the four before it and stops there.
    RecordingContext all(m_run->parameters());
    ASSERT_EQ(m_run->dataSource()->runSubreports(all, wantMore, true, true), 0u);
    ASSERT_GT(all.runs.size(), 5u);
    all.runs[4].dataSource->invalidate(true);
    ASSERT_FALSE(all.runs[4].dataSource->areResultsValid());
    RecordingContext partial(m_run->parameters());
    ASSERT_EQ(m_run->dataSource()->runSubreports(partial, wantMore, true, false), 0u);
    EXPECT_EQ(wantMore, 0);
    ASSERT_EQ(partial.runs.size(), 4u);
    for (size_t i = 0; i < partial.runs.size(); ++i) {
        EXPECT_EQ(partial.runs[i].customer, all.runs[i].customer);
        EXPECT_FALSE(partial.runs[i].read);
    }
    EXPECT_EQ(partial.prepared, 0);

    // Run clear does nothing at all.
    wantMore = 7;
    ASSERT_EQ(m_run->dataSource()->runSubreports(partial, wantMore, false, true), 0u);
    EXPECT_EQ(wantMore, 7);
    EXPECT_EQ(partial.runs.size(), 4u);
}

TEST_F(SubreportRunTest, RecordsReadButNoneSavedTakeTheFormattingRoute)
{
    runReport(u"{customers.customer_id} < 0");
    ASSERT_EQ(m_run->counts().saved, 0u);
    RecordingContext context(m_run->parameters());
    uint16_t wantMore = 1;
    ASSERT_EQ(m_run->dataSource()->runSubreports(context, wantMore, true, true), 0u);
    EXPECT_EQ(context.formatted, 1);
    EXPECT_TRUE(context.runs.empty());
    EXPECT_EQ(subreportDataSources(), 0);

    // Without all records the route only clears wantMore.
    RecordingContext partial(m_run->parameters());
    ASSERT_EQ(m_run->dataSource()->runSubreports(partial, wantMore, true, false), 0u);
    EXPECT_EQ(partial.formatted, 0);
    EXPECT_EQ(wantMore, 0);
}

// The orders subreport's parameter made a 32-bit integer: the link gives it
// the customer's number (a number field) as that integer, and every
// customer's data source still selects that customer's orders.
// A viewer opening the details' subreport of a record gets a view state
// whose subreport set holds that record's customer, read by the data
// source's own record context.
TEST_F(SubreportRunTest, TheDetailsSubreportsViewStateTakesTheCustomerOfItsRecord)
{
    runReport();
    const std::vector<std::string> customers = customersInRecordOrder();
    ASSERT_GT(customers.size(), 2u);
    RDReportDocument* document = m_run->document();
    RDSection* details = document->getReportDefinition()->getSection(RDAreaPairCode::DetailKind, 0, 0, true);
    ASSERT_NE(details, nullptr);
    RDSubreportObject* subreport = nullptr;
    for (int32_t i = 0; i < details->getObjectCount() && !subreport; ++i)
        subreport = dynamic_cast<RDSubreportObject*>(details->getObject(i));
    ASSERT_NE(subreport, nullptr);

    PFDataSourceInstance instance(*m_run->dataSource(), 0);
    auto* section = new PFFormattedSection(details, 0);
    section->addRef();
    std::vector<std::string> linked;
    for (const uint32_t record : {1u, 3u}) {
        PFSectionDataBinding binding;
        binding.dataSource = &instance;
        binding.records = &instance;
        binding.firstRecord = binding.currentRecord = binding.lastRecord = record;
        binding.position.currentMark = record - 1;
        section->setDataBinding(&binding);
        VSViewState* state = nullptr;
        ASSERT_EQ(section->createSubreportViewState(*subreport, *document, state), 0u) << record;
        ASSERT_NE(state, nullptr);
        const std::unique_ptr<VSViewState> owned(state);
        const auto* sets = dynamic_cast<const DSReportParameters*>(state->getReportParameters());
        ASSERT_NE(sets, nullptr);
        EXPECT_NE(sets, m_run->parameters()) << "the viewer gets its own copy";
        const DSDataSourceParameters* own = sets->find(subreport->getSubreportDocument());
        ASSERT_NE(own, nullptr);
        ASSERT_EQ(own->getNumberOfParameters(false, false), 1);
        const DSPromptingVarValue* parameter = own->getParameter(0, false, false);
        ASSERT_NE(parameter->getFieldDefinition(), nullptr);
        const DSPromptingVarValue::Value* value = parameter->getNthDiscreteValue(0);
        ASSERT_NE(value, nullptr);
        ASSERT_FALSE(value->isNull);
        const int32_t type = parameter->getFieldDefinition()->getValueType();
        std::vector<uint8_t> raw;
        CString text;
        bool made = false;
        ASSERT_EQ(FieldValueToBuffer(*value, type, raw), 0u);
        ASSERT_EQ(FormatValueText(type, raw.data(), text, made), 0u);
        ASSERT_TRUE(made);
        EXPECT_EQ(text.ToUtf8(), customers[record - 1]) << record;
        linked.push_back(text.ToUtf8());
    }
    section->release();
    EXPECT_NE(linked[0], linked[1]);
}

TEST_F(SubreportRunTest, ALinkGivesANumberToAnIntegerParameter)
{
    {
        RDReportDocument document;
        ASSERT_TRUE(document.OnOpenDocument(CString::FromUtf8(m_report.string())));
        bool changed = false;
        for (int32_t i = 0; i < document.getSubDocumentCount(); ++i) {
            RDReportDocument* orders = document.getSubDocument(i);
            if (orders->getSubreportName() != CString(u"Orders"))
                continue;
            auto* fields = dynamic_cast<RDFieldManager*>(orders->getReportDefinition()->getFieldManager());
            ASSERT_NE(fields, nullptr);
            RDPromptingVarFieldDefinition* parameter
                = fields->findPromptingVarFieldByName(CString(u"Pm-customers.customer_id"));
            ASSERT_NE(parameter, nullptr);
            ASSERT_EQ(parameter->setValueType(4), 0u);
            changed = true;
        }
        ASSERT_TRUE(changed);
        ASSERT_TRUE(document.OnSaveDocument(CString::FromUtf8(m_report.string())));
    }
    runReport();
    const std::vector<std::string> customers = customersInRecordOrder();
    RecordingContext context(m_run->parameters());
    uint16_t wantMore = 0;
    ASSERT_EQ(m_run->dataSource()->runSubreports(context, wantMore, true, true), 0u);
    std::vector<int32_t> given;
    uint32_t saved = 0;
    for (const RecordingContext::Run& run : context.runs) {
        if (run.subreport != "Orders")
            continue;
        EXPECT_EQ(run.type, 4);
        given.push_back(run.integer);
        saved += run.dataSource->getRecordsSaved();
    }
    std::vector<int32_t> expected;
    for (const std::string& customer : customers)
        expected.push_back(std::stoi(customer));
    EXPECT_EQ(given, expected);
    EXPECT_EQ(saved, 3000u) << "each customer's orders, selected through the integer";
}

TEST_F(SubreportRunTest, TheHostPrintsEachSubreportsCounts)
{
    runReport();
    std::vector<ReportSubreportCounts> counts;
    bool needsFormatting = true;
    ASSERT_EQ(m_run->runSubreports(m_report.string(), counts, needsFormatting), 0);
    EXPECT_FALSE(needsFormatting);
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0].name, "Orders");
    EXPECT_EQ(counts[0].runs, 120u);
    ASSERT_EQ(counts[0].dataSources.size(), 120u);
    uint32_t saved = 0;
    for (const ReportSubreportCounts::DataSource& source : counts[0].dataSources) {
        EXPECT_EQ(source.parameters.rfind("Pm-customers.customer_id=", 0), 0u) << source.parameters;
        EXPECT_EQ(source.selected, source.saved);
        EXPECT_LE(source.saved, source.read);
        saved += source.saved;
    }
    EXPECT_EQ(saved, 3000u) << "every order belongs to one customer";
    EXPECT_EQ(counts[1].name, "Last customer's orders");
    EXPECT_EQ(counts[1].runs, 1u);
    EXPECT_EQ(counts[1].dataSources.size(), 1u);
}

} // namespace
