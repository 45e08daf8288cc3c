#include "tools/lumora/data/ReportRun.h"

#include "analysis/chart/RDChartInstanceHost.h"
#include "analysis/map/RDMapInstanceAdapters.h"
#include "analysis/olap/object/RDOlapGridObjectView.h"
#include "chartbridge/chart/DSChartBridge.h"
#include "chartbridge/map/DSMapBridge.h"
#include "data/definition/DSReportDefinitionInterface.h"
#include "data/parameters/DSDataSourceParameters.h"
#include "data/parameters/DSReportParameters.h"
#include "data/query/DSQueryCheckServices.h"
#include "data/query/DSQuerySetUp.h"
#include "data/query/DatabaseQueryDefinition.h"
#include "data/ranges/DataInterfaceSelections.h"
#include "data/records/DSMemoValue.h"
#include "data/records/DSRecurringRecord.h"
#include "data/sources/manager/DSDataSet.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/reading/DSReportReading.h"
#include "data/sources/source/DSDataSource.h"
#include "data/sources/subreports/DSSubreportRunner.h"
#include "data/state/DSReportState.h"
#include "data/values/DSDataValue.h"
#include "data/values/DSValueTextServices.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/interface/DBDataInterface.h"
#include "database/query/DBDatabaseQuery.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "formatting/pictures/PFFormattedChartObject.h"
#include "formatting/pictures/PFFormattedMapObject.h"
#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/views/VSViewState.h"
#include "report/views/VSViewStateController.h"
#include "tools/lumora/data/NoFieldPlacedNotice.h"
#include "tools/lumora/data/ParameterCommands.h"
#include "tools/lumora/data/ReadingProgress.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/OutputFiles.h"
#include "tools/lumora/host/ProgressLines.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"
#include "totals/spilled/DSSpilledDataSourceTotaller.h"
#include "totals/tree/DSDataSourceTotallerAdapter.h"

#include <chrono>
#include <climits>
#include <new>

namespace {

bool isLongValueType(int32_t type)
{
    return type == DSValueType::TransientMemo || type == DSValueType::PersistentMemo || type == DSValueType::Blob;
}

// The set's check of the report state with the record selection's own
// test before it, as the state asks.
class RunCheckServices final : public DSDataSetCheckServices {
public:
    uint32_t checkReport(DSReportState& state, uint16_t checkArgument, DSStateChange& change) override
    {
        bool selectionChanged = false;
        if (const uint32_t status = state.recordSelectionTest(selectionChanged))
            return status;
        return state.checkForChanges(nullptr, change, checkArgument, selectionChanged);
    }
};

// Opens the connections of `data`, asking the logon dialog for one that
// needs a logon. When the dialog has nothing to give, the failure is the
// connection's own, the driver's reason with it, as without the dialog.
uint32_t logOnToDatabases(DBDataInterface& data)
{
    uint16_t prompted = 0;
    const uint32_t unasked = data.openDatabaseConnections(false, prompted, true, false);
    if (unasked != Status::LogonFailed)
        return unasked;
    const CSErrorInfoRef reason = GetCurrentError();
    (void)ClearCurrentError();
    const uint32_t status = data.openDatabaseConnections(false, prompted, false, false);
    if (status != Status::UserCancelled)
        return status;
    (void)SetCurrentError(reason);
    return unasked;
}

// The reading of the run, which knows whether the query it configured
// sorts the records on the server.
class RunReading final : public DSReportReading {
public:
    RunReading(DSReportState& state, DBDataInterface* data, DSTempStreamMgr* streams, QueryConfiguration configure,
        std::shared_ptr<bool> sortedOnServer, std::shared_ptr<DSReportState*> configuredState)
        : DSReportReading(state, data, streams, std::move(configure)), m_data(data),
          m_sortedOnServer(std::move(sortedOnServer)), m_configuredState(std::move(configuredState))
    {
    }
    bool isSortedOnServer() override { return *m_sortedOnServer; }
    // The query is configured by the state the data source reads with.
    void useReportState(DSReportState& state) override
    {
        DSReportReading::useReportState(state);
        *m_configuredState = &state;
    }
    // The pass opens the connections without a logon dialog, as a pass in
    // the background must; the command's dialog (its credentials) is asked
    // first, as a viewer logs on before it refreshes.
    uint32_t openQuery(std::unique_ptr<DSDataSourceRowset>& rowset) override
    {
        const uint32_t status = m_data ? logOnToDatabases(*m_data) : Status::Ok;
        return status ? status : DSReportReading::openQuery(rowset);
    }

private:
    DBDataInterface* m_data;
    // Written by the configuration of each query.
    std::shared_ptr<bool> m_sortedOnServer;
    // Read by it.
    std::shared_ptr<DSReportState*> m_configuredState;
};

// The report's query as the data source's query set-up fills it (fields,
// sorts, the selection's condition, tables and links, distinct, top N);
// the report state, whose check for changes decided it, says whether the
// server sorts the records and whether it applies the whole selection.
uint32_t configureReportQuery(DSReportState& state, DBDataInterface& data, const DSDataSourceParameters* parameters,
    DBDatabaseQuery& query, bool& sortedOnServer, bool& selectionOnServer)
{
    sortedOnServer = false;
    selectionOnServer = false;
    RDReportDefinition* definition = state.getDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    DataInterfaceCapabilities server(data);
    DataInterfaceSelectionFactory factory(data);
    DSQuerySetUp setUp(*definition, state.getFirstGroupLevel(), state.getLastGroupLevel(),
        DSQueryCheckServices::groupLevelRangeCountOf(*definition), server, factory);
    setUp.setParameterValues(parameters);
    if (const uint32_t status = setUp.refreshServerLists())
        return status;
    DatabaseQueryDefinition target(data, query);
    bool nothingRequested = false;
    bool neverTrue = false;
    if (const uint32_t status = setUp.setUpQuery(target, nothingRequested, neverTrue))
        return status;
    sortedOnServer = state.getSortingOnServer() != 0;
    selectionOnServer = state.getSelectionOnServer() != 0;
    return Status::Ok;
}

} // namespace

void InstallReportDataServices()
{
    InstallDataSourceTotaller();
    InstallSpilledDataSourceTotaller();
    // The charts and maps the pages format take their instances and value
    // grids from the totaller, and draw through their bridges; the OLAP
    // grids keep theirs in the document's OLAP grid manager.
    InstallChartBridge();
    InstallMapBridge();
    InstallChartInstanceHost();
    InstallOlapGridManager();
    static_cast<void>(SetFormattedChartKeyFinder(&FindChartInstanceKey));
    static_cast<void>(SetFormattedMapInstanceFinder(&FindMapInstance));
}

namespace {

// The reading of `dataSource` in `set` as a run reads: the report's query
// (none with `dummy` or without tables: the report's dummy values). 14596
// for a set without state or view or a data source without document.
uint32_t makeRunReading(DSDataSource& dataSource, DSDataSet& set, bool dummy,
    std::unique_ptr<DSDataSourceReading>& made)
{
    // A set whose data was let go makes its state again on first need.
    if (!set.getReportState())
        if (const uint32_t status = set.prepare())
            return status;
    DSReportState* state = set.getReportState();
    DSReportDefinitionInterface* view = set.getDefinitionInterface();
    RDReportDocument* document = dataSource.getDocument();
    if (!state || !view || !document)
        return ReportError(Status::NotSupported);

    DBDataInterface* data = DSQueryCheckServices::databaseInterfaceOf(document->getReportDefinition());
    if (dummy || (data && data->getNumberOfTables() == 0))
        data = nullptr;
    // What the configuration of the query tells the reading.
    try {
        auto sorted = std::make_shared<bool>(false);
        auto configured = std::make_shared<DSReportState*>(state);
        DSReportReading::QueryConfiguration configure;
        // The data source's parameter values (a subreport's link values
        // among them) go to the server with its selection.
        const DSDataSourceParameters* parameters = dataSource.getParameters();
        if (data)
            configure = [configured, data, parameters, sorted](DBDatabaseQuery& query, bool& selectionOnServer) {
                return configureReportQuery(**configured, *data, parameters, query, *sorted, selectionOnServer);
            };
        made = std::make_unique<RunReading>(*state, data, view->getTempStreamMgr(), std::move(configure), sorted,
            configured);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

// The engine's maker of readings: a data source it cannot give one reads
// nothing, which its first read reports.
std::unique_ptr<DSDataSourceReading> queryReadingOf(DSDataSource& dataSource, DSDataSet& set)
{
    std::unique_ptr<DSDataSourceReading> made;
    if (makeRunReading(dataSource, set, false, made))
        (void)ClearCurrentError();
    return made;
}

} // namespace

void InstallQueryReadings()
{
    InstallReadingDataSources(&queryReadingOf);
}

uint32_t ReportRun::prepareReading(DSEngineDataSourceManager& manager, DSDataSource& dataSource, bool dummy)
{
    DSDataSet* set = nullptr;
    if (const uint32_t status = manager.findDataSetForDataSource(dataSource, set))
        return status;
    RunCheckServices services;
    if (const uint32_t status = set->checkForDataSourceChanges(0, false, services))
        return status;
    std::unique_ptr<DSDataSourceReading> reading;
    if (const uint32_t status = makeRunReading(dataSource, *set, dummy, reading))
        return status;
    dataSource.setReading(std::move(reading));
    return Status::Ok;
}

ReportRun::ReportRun() : m_host(std::make_unique<ReportHost>()) {}

ReportRun::~ReportRun()
{
    if (m_dataSource)
        m_dataSource->releaseUse();
    m_dataSource = nullptr;
    if (m_document)
        m_document->setReportParameters(nullptr);
    m_parameters.reset();
    m_document.reset();
}

int ReportRun::fail(const std::string& file, uint32_t status)
{
    ReportHostFailure(file, status);
    return 1;
}

int ReportRun::prepare(const std::string& file, const ReportRunOptions& options)
{
    if (m_document) {
        ReportCommandError("a run runs once");
        return 1;
    }
    // The totallers the data sources make from now on, spilled as the
    // setting says.
    InstallReportDataServices();
    DSTotaller::setSpilling(GetSpillingSetting());
    m_document = MakeHostDocument();
    const uint32_t opened = m_document->openDocument(CString::FromUtf8(file),
        options.forSaving ? CSDoc::OpenReadWrite : CSDoc::OpenReadOnlyDenyWrite, FALSE);
    if (opened) {
        ReportOpenFailure(file, opened);
        return 1;
    }
    if (!m_document->getReportDefinition()) {
        ReportCommandError("%s: the file holds no report definition", TerminalSafe(file).c_str());
        return 1;
    }
    if (!CheckOutputIsNoDatabaseOf(*m_document))
        return 1;
    m_manager = dynamic_cast<DSEngineDataSourceManager*>(m_document->getDataSourceManager());
    if (!m_manager) {
        ReportCommandError("%s: the report has no data engine", TerminalSafe(file).c_str());
        return 1;
    }

    // The report as the caller changes it is the one whose parameters are
    // asked for: a selection given for the run may use others.
    if (options.beforePass)
        if (const uint32_t status = options.beforePass(*m_document))
            return fail(file, status);
    std::string problem;
    if (!SupplyParameterAnswers(*m_document, options.parameters, m_answers, problem))
        return ReportUsageError(problem);
    m_parameters.reset(new (std::nothrow) DSReportParameters(m_document.get()));
    if (!m_parameters)
        return fail(file, ReportError(Status::MemoryFull));
    m_document->setReportParameters(m_parameters.get());
    {
        IDSParameterPromptDialog* previous =
            SetParameterPromptDialog(options.prompt ? options.prompt : &m_answers);
        const uint32_t status = m_parameters->promptForValues(true, false, nullptr, nullptr);
        SetParameterPromptDialog(previous);
        if (status == Status::UserCancelled) {
            (void)ClearCurrentError();
            for (const HeadlessParameterPromptDialog::Asked& entry : m_answers.asked().empty()
                     ? std::vector<HeadlessParameterPromptDialog::Asked>{}
                     : m_answers.asked().back()) {
                if (entry.source == HeadlessParameterPromptDialog::Source::None) {
                    ReportCommandError("%s: the parameter %s has no value given, remembered or default",
                        TerminalSafe(file).c_str(), TerminalSafe(entry.name.ToUtf8()).c_str());
                    return 1;
                }
            }
            ReportCommandError("%s: the parameters were not answered", TerminalSafe(file).c_str());
            return 1;
        }
        if (status)
            return fail(file, status);
    }

    // A run reads afresh: what the file saved of its data goes first. Only
    // the records of a converted older report, kept nowhere else, are read
    // instead of the database.
    DSDataSourceParameters mainReport(m_document.get(), nullptr);
    const DSDataSource* older = m_manager->findReadingDataSource(mainReport);
    if (!older || !older->hasOldSavedData())
        m_manager->deleteAllDataSources();
    if (const uint32_t status = m_manager->checkFormulas(false))
        return fail(file, status);
    DSDataSourceParameters none(m_document.get(), nullptr);
    const DSDataSourceParameters* given = m_parameters->find(m_document.get());
    DSDataSource* made = nullptr;
    if (const uint32_t status = m_manager->getOrCreateDataSource(given ? *given : none, made))
        return fail(file, status);
    made->addUse();
    m_dataSource = made;

    m_dummy = options.dummy;
    if (const uint32_t status = prepareReading(*m_manager, *m_dataSource, options.dummy))
        return fail(file, status);
    return 0;
}

int ReportRun::run(const std::string& file, const ReportRunOptions& options)
{
    if (const int code = prepare(file, options))
        return code;

    // The pass tells its progress to the data source's sink, as often as
    // the lines take it; the sink it had comes back afterwards.
    CSStatusSink* ownSink = nullptr;
    if (options.progress) {
        auto* progress = new (std::nothrow) ReadingProgressSink(*options.progress, *m_dataSource);
        if (!progress)
            return fail(file, ReportError(Status::MemoryFull));
        ownSink = m_dataSource->getStatusSink();
        if (ownSink)
            ownSink->addRef();
        m_dataSource->setStatusSink(progress);
        m_dataSource->setStatusInterval(options.progress->interval());
    }
    const auto started = std::chrono::steady_clock::now();
    const uint32_t status = m_dataSource->startBackgroundProcessing();
    m_counts.milliseconds
        = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (options.progress) {
        m_dataSource->setStatusSink(ownSink);
        if (ownSink)
            ownSink->release();
    }
    m_counts.read = m_dataSource->getRecordsRead();
    m_counts.selected = m_dataSource->getRecordsSelected();
    m_counts.saved = m_dataSource->getRecordsSaved();
    if (status) {
        if (options.progress)
            options.progress->finish();
        return fail(file, status);
    }
    // The last count read is shown as the pass ends, not when the command
    // shows what comes next.
    if (options.progress)
        options.progress->showHeldCount();
    if (!m_dummy)
        NoticeNoFieldPlaced(*m_document, m_counts.read);
    return 0;
}

int ReportRun::openSaved(const std::string& file)
{
    if (m_document) {
        ReportCommandError("a run runs once");
        return 1;
    }
    InstallReportDataServices();
    m_document = MakeHostDocument();
    if (const uint32_t opened
        = m_document->openDocument(CString::FromUtf8(file), CSDoc::OpenReadOnlyDenyWrite, FALSE)) {
        ReportOpenFailure(file, opened);
        return 1;
    }
    m_manager = dynamic_cast<DSEngineDataSourceManager*>(m_document->getDataSourceManager());
    if (!m_document->getReportDefinition() || !m_manager) {
        ReportCommandError("%s: the file holds no report with a data engine", TerminalSafe(file).c_str());
        return 1;
    }
    DSDataSourceParameters none(m_document.get(), nullptr);
    DSDataSource* found = m_manager->findReadingDataSource(none);
    if (!found || !found->hasData(false)) {
        ReportCommandError("%s: the report was not saved with its data", TerminalSafe(file).c_str());
        return 1;
    }
    found->addUse();
    m_dataSource = found;
    // What the file brought reads the report through its data set, as a
    // data source made for reading does: its state and its view of the
    // report (the groups its paths are named by).
    if (!m_dataSource->getReportState() || !m_dataSource->getDefinition()) {
        DSDataSet* set = nullptr;
        if (const uint32_t status = m_manager->findDataSetForDataSource(*m_dataSource, set))
            return fail(file, status);
        if (!m_dataSource->getReportState())
            m_dataSource->setReportState(set->getReportState());
        if (!m_dataSource->getDefinition())
            m_dataSource->setDefinition(set->getDefinitionInterface());
    }
    m_counts.saved = m_dataSource->getRecordsSaved();
    m_counts.selected = m_counts.saved;
    return 0;
}

int ReportRun::runSaved(const std::string& file)
{
    if (const int code = openSaved(file))
        return code;
    if (const uint32_t status = m_manager->checkFormulas(false))
        return fail(file, status);
    if (const uint32_t status = prepareReading(*m_manager, *m_dataSource, false))
        return fail(file, status);
    if (const uint32_t status = m_dataSource->startBackgroundProcessing())
        return fail(file, status);
    if (!m_dataSource->isComplete()) {
        ReportCommandError("%s: the data the report was saved with cannot be formatted without its database",
            TerminalSafe(file).c_str());
        return 1;
    }
    m_counts.saved = m_dataSource->getRecordsSaved();
    m_counts.selected = m_dataSource->getRecordsSelected();
    return 0;
}

namespace {

// The view of the run's parameter values that the document's save asks
// whether its data is complete; the run keeps the values.
class RunViewState final : public VSViewState {
public:
    RunViewState(CSDoc* document, ReportParameterSet* parameters, DSDataSource& dataSource)
        : m_document(document), m_parameters(parameters), m_dataSource(dataSource)
    {
    }
    CSDoc* getDocument() const override { return m_document; }
    ReportParameterSet* getReportParameters() const override { return m_parameters; }
    bool isComplete() const override { return m_dataSource.isComplete(); }
    bool hasData() const override { return m_dataSource.hasData(false); }
    bool ensureDataSource() override { return true; }
    bool isInUse() const override { return false; }
    bool isHeldByPageGenerator() const override { return false; }

private:
    CSDoc* m_document;
    ReportParameterSet* m_parameters;
    DSDataSource& m_dataSource;
};

} // namespace

int ReportRun::saveWithData(const std::string& file)
{
    if (!m_document || !m_dataSource || !m_parameters) {
        ReportCommandError("%s: nothing was read to be saved", TerminalSafe(file).c_str());
        return 1;
    }
    // The manager keeps with the report only the data read without
    // parameter values; data read with values would be dropped by the
    // save, which must not say it kept them.
    const DSDataSourceParameters* given = m_dataSource->getParameters();
    if (given && given->getNumberOfParameters(true, false) != 0) {
        ReportCommandError("%s: data read with parameter values cannot be saved with the report yet; nothing was saved",
            TerminalSafe(file).c_str());
        return 1;
    }
    VSViewStateController* states = m_document->getViewStateController();
    auto* state = new (std::nothrow) RunViewState(m_document.get(), m_parameters.get(), *m_dataSource);
    if (!states || !state || !states->addViewState(state)) {
        delete state;
        return fail(file, ReportError(Status::MemoryFull));
    }
    m_document->setSaveDataWithReport(true);
    const BOOL saved = m_document->OnSaveDocument(CString::FromUtf8(file));
    (void)states->removeViewState(state);
    if (!saved) {
        ReportWriteFailure(file, m_document->getLastOpenOrSaveStatus(), NothingSaved);
        return 1;
    }
    return 0;
}

std::vector<const DSReadingField*> ReportRun::fields() const
{
    std::vector<const DSReadingField*> fields;
    DSDataSourceReading* reading = m_dataSource ? m_dataSource->getReading() : nullptr;
    if (!reading)
        return fields;
    const DSReadingLayout& layout = reading->getLayout();
    for (const DSReadingField& field : layout.databaseFields)
        fields.push_back(&field);
    for (const DSReadingField& field : layout.formulaFields)
        fields.push_back(&field);
    return fields;
}

std::string ReportRun::fieldName(const DSReadingField& field)
{
    return field.definition ? TerminalSafe(field.definition->getFormulaForm().ToUtf8())
                            : "#" + std::to_string(field.fieldNumber);
}

namespace {

// Reads saved record `number` into `record`; 14596 past the last.
uint32_t readSaved(DSDataSource& dataSource, uint32_t number, DSRecurringRecord& record)
{
    uint32_t position = number;
    bool pastEnd = true;
    if (const uint32_t status = dataSource.readRecord(position, record, pastEnd, nullptr, true, UINT32_MAX, true))
        return status;
    if (pastEnd || position != number)
        return ReportError(Status::NotSupported);
    return Status::Ok;
}

// The memo value of `field` in `record`: the data source keys them by the
// field's number.
DSMemoValue* memoOf(DSRecurringRecord& record, const DSReadingField& field)
{
    DSMemoValCollection& memos = record.getMemoList();
    for (int32_t i = 0; i < memos.getSize(); ++i) {
        DSMemoValue* memo = memos.getAt(i);
        if (memo && memo->getMemoIndex() == static_cast<int16_t>(field.fieldNumber))
            return memo;
    }
    return nullptr;
}

// Whether the value-present bit of `field` is set in the record's
// database part.
bool isPresent(const DSRecurringRecord& record, const DSReadingField& field)
{
    const uint32_t byte = field.fieldNumber / 8u;
    return record.getRowBuffer() && byte < record.getRowSize()
        && (record.getRowBuffer()[byte] & (1u << (field.fieldNumber % 8u))) != 0;
}

std::string longValueText(DSRecurringRecord& record, const DSReadingField& field)
{
    DSMemoValue* memo = memoOf(record, field);
    if (!memo || !isPresent(record, field))
        return "(null)";
    if (field.valueType == DSValueType::Blob)
        return "(" + std::to_string(memo->getValueSize()) + " bytes)";
    if (memo->getValueSize() == 0)
        return "";
    if (memo->loadValue() != Status::Ok) {
        (void)ClearCurrentError();
        return "?";
    }
    void* value = nullptr;
    memo->getValue(value);
    if (!value)
        return "?";
    const auto* text = static_cast<const char16_t*>(value);
    return TerminalSafe(CString(std::u16string_view(text, memo->getValueSize() / sizeof(char16_t))).ToUtf8());
}

std::string valueText(DSRecurringRecord& record, const DSReadingField& field)
{
    if (isLongValueType(field.valueType))
        return longValueText(record, field);
    DSFieldDataValue* value = nullptr;
    if (record.getFieldValue(field.definition, value) != Status::Ok) {
        (void)ClearCurrentError();
        return "?";
    }
    const void* bytes = nullptr;
    if (!value || value->getValuePointer(bytes) != Status::Ok || !bytes) {
        (void)ClearCurrentError();
        return "(null)";
    }
    CString text;
    bool made = false;
    if (FormatValueText(field.valueType, bytes, text, made) != Status::Ok) {
        (void)ClearCurrentError();
        return "?";
    }
    return made ? TerminalSafe(text.ToUtf8()) : "(null)";
}

} // namespace

uint32_t ReportRun::recordTexts(uint32_t number, std::vector<std::string>& texts) const
{
    texts.clear();
    if (!m_dataSource)
        return ReportError(Status::NotSupported);
    DSRecurringRecord record;
    if (const uint32_t status = readSaved(*m_dataSource, number, record))
        return status;
    const uint32_t status = recordTexts(record, texts);
    record.reset();
    return status;
}

uint32_t ReportRun::recordTexts(DSRecurringRecord& record, std::vector<std::string>& texts) const
{
    texts.clear();
    try {
        for (const DSReadingField* field : fields())
            texts.push_back(valueText(record, *field));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

uint32_t ReportRun::longValueSize(uint32_t number, const DSReadingField& field, uint32_t& size, bool& isNull) const
{
    size = 0;
    isNull = true;
    if (!m_dataSource || !isLongValueType(field.valueType))
        return ReportError(Status::NotSupported);
    DSRecurringRecord record;
    if (const uint32_t status = readSaved(*m_dataSource, number, record))
        return status;
    if (const DSMemoValue* memo = memoOf(record, field); memo && isPresent(record, field)) {
        size = memo->getValueSize();
        isNull = false;
    }
    record.reset();
    return Status::Ok;
}
