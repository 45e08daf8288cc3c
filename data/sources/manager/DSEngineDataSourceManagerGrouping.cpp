// The data-source manager's side of the grouping analysis: the formulas it
// compiles first, the SQL expressions it resolves, what it answers of the
// document, the database and the record selection, and the data sets the
// analysis's ranges reach.
#include "data/sources/manager/DSEngineDataSourceManager.h"

#include "data/query/DSQuerySetUp.h"
#include "data/ranges/DataInterfaceSelections.h"
#include "database/connections/DBDatabaseConnection.h"
#include "database/interface/DBDataInterface.h"
#include "fields/formulas/RDFormulaFieldDefinitionBase.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/EngineClock.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/alerts/RDReportAlert.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldManagerInterface.h"

#include <memory>
#include <vector>

namespace {

// The failure of the compilation that the analysis needs, with its cause.
constexpr uint32_t FormulaCheckFailed = 29706;
constexpr int32_t CanPushDownGroupingCapability = 2;

DBDataInterface* databaseOf(const RDReportDefinition* definition)
{
    return definition ? dynamic_cast<DBDataInterface*>(definition->getDataInterface()) : nullptr;
}

bool hasText(const RDFieldDefinitionInterface* formula)
{
    return formula && !formula->getFormulaText().IsEmpty();
}

// A formula in use whose compile only checked its text (the compile of a
// condition while the report loaded reaches the formulas it names before
// the document can run formulas) has no program to run the records with.
bool lacksProgram(const RDFieldDefinitionInterface* formula)
{
    const auto* base = dynamic_cast<const RDFormulaFieldDefinitionBase*>(formula);
    return base && base->hasCode() && !base->getCode() && hasText(formula);
}

// A formula compiled already is compiled again only when every formula is
// to be checked and it has text to compile, or when it lacks its program;
// an unused one not at all.
uint32_t compileOne(RDFieldDefinitionInterface* formula, bool all)
{
    if (!formula || formula->getUseCount() == 0)
        return Status::Ok;
    if (formula->isCompiled() && !(all && hasText(formula)) && !lacksProgram(formula))
        return Status::Ok;
    return formula->compile();
}

const uint32_t SelectionKinds[] = {RDFieldDefinitionInterface::RecordSelection,
    RDFieldDefinitionInterface::GroupSelection, RDFieldDefinitionInterface::ViewTimeSelection};

} // namespace

RDReportDefinition* DSEngineDataSourceManager::getDefinition() const
{
    return definition();
}

bool DSEngineDataSourceManager::isSubreportDocument() const
{
    return !isMainReport();
}

// A report without a data interface has no database to read and shows
// made-up values.
bool DSEngineDataSourceManager::usesDummyValues() const
{
    const RDReportDefinition* report = definition();
    return !report || !report->getDataInterface();
}

// The formula fields keep no mark of a server-grouping analysis of the
// selection; only the data sets' reset asks for one.
bool DSEngineDataSourceManager::isSelectionMarkedForServerGrouping() const
{
    return false;
}

void DSEngineDataSourceManager::fixPrintDateAndTime()
{
    RDReportDocument* document = getDocument();
    if (!document)
        return;
    const EngineClockReading now = EngineClock::now();
    const bool fixed = document->isPrintDateFixed();
    if (document->getPrintDate() == -1)
        document->setPrintDate(DateToDayNumber(now.year, now.month, now.day), fixed);
    if (document->getPrintTime() == -1)
        document->setPrintTime(static_cast<int32_t>(now.hours) * 3600 + now.minutes * 60 + now.seconds, fixed);
}

uint32_t DSEngineDataSourceManager::checkFormulas(bool all)
{
    m_checkAllFormulas = all ? 1 : 0;
    const uint32_t status = [&]() -> uint32_t {
        RDReportDefinition* report = definition();
        if (!report)
            return ReportError(Status::NotSupported);
        const RDFieldManagerInterface* fields = report->getFieldManager();
        if (fields) {
            const int32_t functions = fields->getNFields(RDFieldDefinitionInterface::CustomFunctionKind);
            for (int32_t i = 0; i < functions; ++i) {
                RDFieldDefinitionInterface* function = fields->getField(RDFieldDefinitionInterface::CustomFunctionKind, i);
                if (!function)
                    return ReportError(Status::NotSupported);
                // A function's callers compile against its new code.
                if (all && function->isCompiled() && hasText(function))
                    if (auto* base = dynamic_cast<RDFormulaFieldDefinitionBase*>(function))
                        base->invalidateCode();
                if (const uint32_t failed = compileOne(function, false))
                    return failed;
            }
        }
        for (const uint32_t kind : SelectionKinds)
            if (const uint32_t failed = compileOne(report->getSelectionFormula(kind), all))
                return failed;
        if (fields) {
            for (int32_t i = 0; i < fields->getNFormulaFields(false); ++i) {
                RDFieldDefinitionInterface* formula = fields->getFormulaField(i, false);
                if (!formula)
                    return ReportError(Status::NotSupported);
                const uint32_t kind = formula->getUseKind();
                // The alerts compile theirs below, each with its partner.
                if (kind == RDFieldDefinitionInterface::AlertCondition
                    || kind == RDFieldDefinitionInterface::AlertMessage)
                    continue;
                if (const uint32_t failed = compileOne(formula, all))
                    return failed;
            }
        }
        for (int32_t i = 0; i < report->getNReportAlerts(false); ++i) {
            const RDReportAlert* alert = report->getReportAlert(i, false);
            if (!alert)
                continue;
            if (const uint32_t failed = compileOne(alert->getConditionFormula(), all))
                return failed;
            if (const uint32_t failed = compileOne(alert->getMessageFormula(), all))
                return failed;
        }
        for (int32_t i = 0; i < subreportCount(); ++i) {
            const DSEngineDataSourceManager* subreport = subreportManager(i);
            const RDReportDefinition* subDefinition = subreport ? subreport->definition() : nullptr;
            if (!subDefinition)
                continue;
            for (const uint32_t kind : SelectionKinds)
                if (const uint32_t failed = compileOne(subDefinition->getSelectionFormula(kind), all))
                    return failed;
        }
        return Status::Ok;
    }();
    m_checkAllFormulas = 0;
    return status ? ReportError(FormulaCheckFailed, status) : Status::Ok;
}

uint32_t DSEngineDataSourceManager::resolveSqlExpressions()
{
    const RDReportDefinition* report = definition();
    const RDFieldManagerInterface* fields = report ? report->getFieldManager() : nullptr;
    if (!fields)
        return Status::Ok;
    for (int32_t i = 0; i < fields->getNFields(RDFieldDefinitionInterface::SQLExpressionKind); ++i) {
        auto* expression = dynamic_cast<RDSQLExpressionFieldDefinition*>(
            fields->getField(RDFieldDefinitionInterface::SQLExpressionKind, i));
        if (!expression || expression->getUseCount() == 0)
            continue;
        if (const uint32_t status = expression->compileWithDatabase())
            return status;
    }
    return Status::Ok;
}

// Whether the report's first table reaches a server through a connection
// of its own, which is what can be asked to group.
uint32_t DSEngineDataSourceManager::testConnectionKind(bool& answer)
{
    answer = false;
    const DBDataInterface* data = databaseOf(definition());
    if (!data || data->getNumberOfTables() == 0)
        return Status::Ok;
    DBDatabaseConnection connection;
    answer = data->getFirstTableConnection(connection);
    return Status::Ok;
}

uint32_t DSEngineDataSourceManager::canPushDownSelection(bool& whole)
{
    whole = false;
    RDReportDefinition* report = definition();
    DBDataInterface* data = databaseOf(report);
    if (!report || !data)
        return Status::Ok;
    const bool selects = hasText(report->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection))
        || hasText(report->getSelectionFormula(RDFieldDefinitionInterface::ViewTimeSelection));
    // Without the database's indexes nothing of the selection goes to the
    // server.
    if (report->getReportOptions().getUseIndexForSpeed() == 0) {
        whole = !selects;
        return Status::Ok;
    }
    DataInterfaceCapabilities server(*data);
    DataInterfaceSelectionFactory factory(*data);
    const uint16_t details = static_cast<uint16_t>(groupCount() + 1);
    DSQuerySetUp setUp(*report, 0, details, getGroupLevelRangeCount(), server, factory);
    DatabaseFieldRangeTree tree;
    if (const uint32_t status = setUp.buildServerFieldRanges(tree))
        return status;
    whole = !setUp.isSelectionIncomplete();
    return Status::Ok;
}

bool DSEngineDataSourceManager::canPushDownGrouping() const
{
    if (usesDummyValues())
        return false;
    DBDataInterface* data = databaseOf(definition());
    uint16_t flag = 0;
    return data && data->getServerCapability(CanPushDownGroupingCapability, flag, false) == Status::Ok && flag != 0;
}

bool DSEngineDataSourceManager::readsDatabase() const
{
    return databaseOf(definition()) != nullptr;
}

uint32_t DSEngineDataSourceManager::mustReadAsOneRange(bool& oneRange)
{
    oneRange = false;
    const RDReportDefinition* report = definition();
    if (!report || report->getPerformGroupingOnServer() == 0 || usesDummyValues() || canPushDownGrouping())
        return Status::Ok;
    return testConnectionKind(oneRange);
}

void DSEngineDataSourceManager::setOnlyDataSetLevels(uint16_t first, uint16_t last)
{
    if (m_dataSets.size() == 1)
        m_dataSets.front()->setLevelRange(first, last);
}

uint32_t DSEngineDataSourceManager::analyzeGrouping()
{
    m_groupByTrace = DSGroupByTrace();
    if (const uint32_t status = AnalyzeGrouping(*this, m_groupByTrace))
        return status;
    // A set whose range is gone, and whose data sources went with it, reads
    // nothing any more.
    std::vector<std::unique_ptr<DSDataSet>> kept;
    for (auto& set : m_dataSets) {
        bool listed = set->getRootNodeCount() > 0;
        for (int32_t i = 0; i < m_dataSetRanges.getSize() && !listed; ++i)
            listed = m_dataSetRanges.getFirstLevel(i) == set->getFirstLevel()
                && m_dataSetRanges.getLastLevel(i) == set->getLastLevel();
        if (listed)
            kept.push_back(std::move(set));
    }
    m_dataSets = std::move(kept);
    return Status::Ok;
}

uint16_t DSEngineDataSourceManager::getFormattingLevel(uint16_t objectLevel) const
{
    return GetFormattingLevel(m_formattingRanges, objectLevel, groupCount());
}
