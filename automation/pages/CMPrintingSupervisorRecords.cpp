// The printing supervisor's data requests: reading every record, letting
// the saved data go, the rows of field values and the SQL text of the
// report's query.
#include "automation/pages/CMPrintingSupervisor.h"

#include "automation/pages/FieldValueToVariant.h"

#include "data/records/DSDataContext.h"
#include "data/sources/source/DSDataSource.h"
#include "data/values/DSDataValue.h"
#include "data/values/DataValueTypes.h"
#include "database/interface/DBDataInterface.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/com/SafeArray.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"

#include <memory>
#include <new>

namespace {

// The internal value type of a field without one.
constexpr int32_t RowsNoValueType = 255;

// A report formula gets a column when a report object uses it and its value
// has a VARIANT form.
bool qualifiesForRows(const RDFieldDefinition& formula)
{
    const int32_t type = formula.getValueType();
    return !formula.isMemoField() && type != DSValueType::Blob && type != RowsNoValueType
        && (type < DSValueType::Bitmap || type > DSValueType::Chart) && formula.getUseCount() != 0;
}

std::vector<RDFieldDefinition*> qualifyingFormulas(const RDReportDefinition& definition)
{
    std::vector<RDFieldDefinition*> formulas;
    const RDFieldManagerInterface* manager = definition.getFieldManager();
    if (!manager)
        return formulas;
    for (int32_t index = 0; index < manager->getNFormulaFields(true); ++index) {
        auto* formula = dynamic_cast<RDFieldDefinition*>(manager->getFormulaField(index, true));
        if (formula && qualifiesForRows(*formula))
            formulas.push_back(formula);
    }
    return formulas;
}

// Puts the value of `field` in the context's current record at `at`; the
// value is let go at once.
HRESULT putRowValue(DSDataContext& context, RDFieldDefinition& field, SAFEARRAY* rows, const LONG* at)
{
    DSFieldDataValue* value = nullptr;
    bool owned = false;
    if (context.getFieldValue(&field, value, DSDataContext::CurrentRecord, owned))
        return E_FAIL;
    VARIANT cell;
    VariantInit(&cell);
    const HRESULT converted = FieldValueToVariant(field, value, cell);
    if (value && owned)
        value->release();
    if (FAILED(converted))
        return E_FAIL;
    const HRESULT put = SafeArrayPutElement(rows, at, &cell);
    VariantClear(&cell);
    return put;
}

// Fills row `row` from the context's current record: the caller's fields
// the report uses, then the qualifying formulas after them.
HRESULT fillRow(DSDataContext& context, const std::vector<RDFieldDefinition*>& fields,
    const std::vector<RDFieldDefinition*>& formulas, SAFEARRAY* rows, LONG row)
{
    for (size_t index = 0; index < fields.size(); ++index) {
        if (!fields[index] || fields[index]->getUseCount() == 0)
            continue;
        const LONG at[] = {row, static_cast<LONG>(index)};
        if (const HRESULT result = putRowValue(context, *fields[index], rows, at); FAILED(result))
            return result;
    }
    for (size_t index = 0; index < formulas.size(); ++index) {
        const LONG at[] = {row, static_cast<LONG>(fields.size() + index)};
        if (const HRESULT result = putRowValue(context, *formulas[index], rows, at); FAILED(result))
            return result;
    }
    return S_OK;
}

} // namespace

void CMPrintingSupervisor::discardSavedData()
{
    (void)setViewState(nullptr);
    m_document->invalidateAllDataSources(false);
    if (RDReportDefinition* definition = m_document->getReportDefinition())
        if (RDDataInterfaceBase* data = definition->getDataInterface())
            data->removeAllPromptingVarGroups();
    m_document->getTopLevelReportDocument()->discardViewState();
    m_parametersPending = 1;
}

HRESULT CMPrintingSupervisor::readRecords(REFIID iid, uint16_t discardFirst)
{
    if (discardFirst)
        discardSavedData();
    setProgress(lmPrintingInProgress);
    DSReportParameters* parameters = nullptr;
    DSDataSourceBase* dataSource = nullptr;
    if (const uint32_t status = runReport(parameters, dataSource))
        return fail(iid, status);
    auto* reading = dynamic_cast<DSDataSource*>(dataSource);
    if (reading) {
        if (const uint32_t status = reading->startBackgroundProcessing())
            return fail(iid, status);
    }
    if (!reading || !reading->isComplete())
        return failWithMessage(iid, FirstPassNotFinishedMessage);
    setProgress(lmPrintingCompleted);
    m_recordsRead = reading->getRecordsRead();
    m_recordsSelected = reading->getRecordsSelected();
    m_recordsPrinted = 0;
    return S_OK;
}

HRESULT CMPrintingSupervisor::getNextRows(int32_t startRow, int32_t* rowCount, VARIANT* rows,
    const std::vector<RDFieldDefinition*>& fields)
{
    if (!rows)
        return E_POINTER;
    VariantInit(rows);
    if (!rowCount)
        return E_POINTER;
    const RDReportDefinition* definition = m_document->getReportDefinition();
    if (!definition)
        return E_POINTER;
    const int32_t requested = *rowCount;
    const std::vector<RDFieldDefinition*> formulas = qualifyingFormulas(*definition);
    const uint64_t columns = fields.size() + formulas.size();
    if (requested < 0 || static_cast<uint64_t>(requested) * columns > MaxRowCells || columns > MaxRowCells)
        return E_INVALIDARG;
    *rowCount = 0;

    setProgress(lmPrintingInProgress);
    DSReportParameters* parameters = nullptr;
    DSDataSourceBase* prepared = nullptr;
    if (prepareDataSource(parameters, prepared, nullptr, 1)) {
        setProgress(lmPrintingFailed);
        return E_FAIL;
    }
    std::unique_ptr<DSDataContext> context(new (std::nothrow) DSDataContext(dynamic_cast<DSDataSource*>(prepared)));
    if (!context) {
        setProgress(lmPrintingFailed);
        return E_OUTOFMEMORY;
    }
    // Records are counted from 1 here and from 0 by the data source.
    const uint32_t current = startRow > 1 ? static_cast<uint32_t>(startRow) - 1 : 0;
    DSRecordMarks marks;
    ClearRecordMarks(marks);
    if (current > 0)
        marks.previous.index = current - 1;
    marks.current.index = current;
    marks.next.index = current + 1;
    marks.position = current;
    if (context->moveToRecord(marks, nullptr, false, false, 0, false)) {
        setProgress(lmPrintingFailed);
        return E_FAIL;
    }

    const SAFEARRAYBOUND bounds[] = {{static_cast<ULONG>(requested), 0}, {static_cast<ULONG>(columns), 0}};
    SAFEARRAY* table = SafeArrayCreate(VT_VARIANT, 2, bounds);
    if (!table) {
        setProgress(lmPrintingFailed);
        return E_OUTOFMEMORY;
    }
    rows->vt = VT_ARRAY | VT_VARIANT;
    rows->parray = table;
    // A record past the end fills no row: a request beyond the last record
    // (or of a report without records) counts none.
    for (int32_t row = 0; row < requested && !context->isAtEnd(); ++row) {
        ++*rowCount;
        if (const HRESULT result = fillRow(*context, fields, formulas, table, row); FAILED(result)) {
            setProgress(lmPrintingFailed);
            return result;
        }
        if (context->isLastRecord())
            break;
        if (context->readNextRecord()) {
            setProgress(lmPrintingFailed);
            return E_FAIL;
        }
    }
    setProgress(lmPrintingCompleted);
    return S_OK;
}

HRESULT CMPrintingSupervisor::sqlQueryString(REFIID iid, CString& text)
{
    DSReportParameters* parameters = nullptr;
    DSDataSourceBase* prepared = nullptr;
    if (const uint32_t status = prepareDataSource(parameters, prepared, nullptr, 0))
        return SetAutomationErrorFromStatus(iid, status);
    CString current;
    if (auto* reading = dynamic_cast<DSDataSource*>(prepared)) {
        if (const uint32_t status = reading->getSqlQueryText(current))
            return SetAutomationErrorFromStatus(iid, status);
    }
    if (text.IsEmpty()) {
        text = current;
        return S_OK;
    }
    if (text == current)
        return S_OK;
    RDReportDefinition* definition = m_document->getReportDefinition();
    if (!definition)
        return E_POINTER;
    if (auto* data = dynamic_cast<DBDataInterface*>(definition->getDataInterface()))
        data->overrideSQLClauses(text, current);
    // The text the host gave selects the records now.
    if (RDFieldDefinitionInterface* selection
        = definition->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection))
        selection->setFormulaText(CString(), selection->getSyntax());
    if (DSDataSourceManager* manager = m_document->getDataSourceManager())
        manager->invalidateAllDataSources(false);
    m_document->setModified(TRUE, FALSE);
    return S_OK;
}
