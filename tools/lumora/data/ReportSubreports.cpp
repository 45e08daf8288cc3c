// The subreports of a run: the main report's data source walks its records
// and runs each subreport for the link values there; this host's side of
// that walk makes and sets up the subreports' data sources as the run did
// the main report's, and counts what each subreport read.
#include "data/parameters/DSDataSourceParameters.h"
#include "data/parameters/DSPromptingVarValue.h"
#include "data/parameters/DSReportParameters.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/source/DSDataSource.h"
#include "data/sources/subreports/DSSubreportRunner.h"
#include "data/values/DSValueTextServices.h"
#include "database/parameters/DBParameterValueConversions.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDSubreportObject.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/TerminalText.h"

#include <algorithm>
#include <map>
#include <new>

namespace {

// The text of a parameter's first value: "(null)" without one.
std::string parameterValueText(const DSPromptingVarValue& parameter)
{
    // The count is checked before the first value is fetched, so a parameter without values is
    // never indexed.
    const DSPromptingVarValue::Value* value
        = parameter.getNumberOfValues() > 0 ? parameter.getNthDiscreteValue(0) : nullptr;
    const RDPromptingVarFieldDefinition* field = parameter.getFieldDefinition();
    if (!value || value->isNull || !field)
        return "(null)";
    std::vector<uint8_t> raw;
    CString text;
    bool made = false;
    // Two steps make the text: the value becomes the raw bytes of the field's value type, then
    // those bytes are formatted. If either step fails, the label is "?" and the error is cleared,
    // so a value that can't be shown neither stops the counting nor stays behind as the current
    // error.
    if (FieldValueToBuffer(*value, field->getValueType(), raw) != Status::Ok
        || FormatValueText(field->getValueType(), raw.data(), text, made) != Status::Ok) {
        (void)ClearCurrentError();
        return "?";
    }
    return made ? TerminalSafe(text.ToUtf8()) : "(null)";
}

// Joins the parameters as "NAME=VALUE" pairs, for example "Region=West, Year=2021". Null
// `parameters` give an empty text. The count and the lookup pass the same two flags, so that the
// index runs over the list that was counted.
std::string parametersText(const DSDataSourceParameters* parameters)
{
    std::string text;
    const int32_t count = parameters ? parameters->getNumberOfParameters(false, false) : 0;
    for (int32_t i = 0; i < count; ++i) {
        const DSPromptingVarValue* parameter = parameters->getParameter(i, false, false);
        if (!parameter)
            continue;
        if (!text.empty())
            text += ", ";
        text += TerminalSafe(parameter->getParameterFieldName().ToUtf8()) + "=" + parameterValueText(*parameter);
    }
    return text;
}

// The callbacks the data source makes while it walks the records: it gets parameter values and a
// prepared data source here, and reports each run through subreportRan. The parameters and the
// counts are borrowed, so both must outlive the context.
class RunSubreportContext final : public DSSubreportRunContext {
public:
    RunSubreportContext(const DSReportParameters* parameters, bool dummy, std::vector<ReportSubreportCounts>& counts)
        : m_parameters(parameters), m_dummy(dummy), m_counts(counts)
    {
    }

    const DSDataSourceParameters* getParameterSource(RDReportDocument* document) override
    {
        return m_parameters ? m_parameters->find(document) : nullptr;
    }
    uint32_t prepareDataSource(DSEngineDataSourceManager& manager, DSDataSource& dataSource) override
    {
        // The formulas are checked before the reading is set up. A failure here returns its status
        // and leaves the data source unprepared.
        if (const uint32_t status = manager.checkFormulas(false))
            return status;
        return ReportRun::prepareReading(manager, dataSource, m_dummy);
    }
    // The host formats no pages for a run: the subreports that need it
    // are reported as not run.
    uint32_t formatToLastPage(DSDataSource& dataSource) override
    {
        (void)dataSource;
        // Ok is returned although nothing was formatted; the flag alone tells the caller, who must
        // ask needsFormatting() after the walk.
        m_needsFormatting = true;
        return Status::Ok;
    }
    void subreportRan(const RDSubreportObject& subreport, DSDataSource& dataSource, bool read) override
    {
        // Entries are found by the subreport object's address, not its name, so two subreports
        // with the same name keep separate counts. The map holds an index into m_counts rather
        // than a pointer, because push_back may move the entries.
        auto found = m_entries.find(&subreport);
        if (found == m_entries.end()) {
            ReportSubreportCounts entry;
            entry.name = TerminalSafe(subreport.getSubreportName().ToUtf8());
            m_counts.push_back(std::move(entry));
            found = m_entries.emplace(&subreport, m_counts.size() - 1).first;
        }
        ReportSubreportCounts& entry = m_counts[found->second];
        ++entry.runs;
        // A run that read nothing new still counts as a run but adds no data source: five runs of
        // which two read give runs == 5 and two entries in dataSources.
        if (read) {
            ReportSubreportCounts::DataSource source;
            source.parameters = parametersText(dataSource.getParameters());
            source.read = dataSource.getRecordsRead();
            source.selected = dataSource.getRecordsSelected();
            source.saved = dataSource.getRecordsSaved();
            source.indexed = dataSource.getBurstingIndexManager(false) != nullptr;
            entry.dataSources.push_back(std::move(source));
        }
    }
    bool needsFormatting() const { return m_needsFormatting; }

private:
    const DSReportParameters* m_parameters;
    bool m_dummy;
    std::vector<ReportSubreportCounts>& m_counts;
    std::map<const RDSubreportObject*, size_t> m_entries;
    bool m_needsFormatting = false;
};

} // namespace

// Makes the context on the first call and returns the same one afterwards. It takes the parameters
// pointer and the dummy setting as they are at that moment, so the first call belongs after the
// run has set them. Returns null when memory runs out. Its counts go to m_formattingCounts, apart
// from those of runSubreports.
DSSubreportRunContext* ReportRun::formattingContext()
{
    if (!m_formattingContext)
        m_formattingContext.reset(
            new (std::nothrow) RunSubreportContext(m_parameters.get(), m_dummy, m_formattingCounts));
    return m_formattingContext.get();
}

int ReportRun::runSubreports(const std::string& file, std::vector<ReportSubreportCounts>& counts,
    bool& needsFormatting)
{
    counts.clear();
    needsFormatting = false;
    if (!m_dataSource) {
        ReportCommandError("%s: the report was not read", TerminalSafe(file).c_str());
        return 1;
    }
    RunSubreportContext context(m_parameters.get(), m_dummy, counts);
    uint16_t wantMore = 1;
    uint32_t status = Status::Ok;
    // The callbacks grow strings, the map and the counts, which can throw bad_alloc; it is turned
    // into a status here so that it is reported like other failures.
    try {
        status = m_dataSource->runSubreports(context, wantMore, true, true);
    } catch (const std::bad_alloc&) {
        status = ReportError(Status::MemoryFull);
    }
    // Set before the status is looked at, so the caller gets the flag on failure too.
    needsFormatting = context.needsFormatting();
    if (status)
        return fail(file, status);
    return 0;
}
