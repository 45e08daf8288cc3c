// The IReport members that read the report's data through its printing
// supervisor: GetNextRows, ReadRecords, DiscardSavedData and SQLQueryString.
#include "automation/report/CMReportFace.h"

#include "automation/pages/CMPrintingSupervisor.h"

#include "data/values/DataValueTypes.h"
#include "database/fields/DBDatabaseField.h"
#include "database/interface/DBDataInterface.h"
#include "database/lists/DBDefinitionLists.h"
#include "database/tables/DBDatabaseTable.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "platform/com/Bstr.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <new>
#include <vector>

namespace {

constexpr int32_t ReportRowsNoValueType = 255;

// A database field gets a column when the report uses it and its value has
// a VARIANT form.
bool deliversRows(const RDFieldDefinition& field)
{
    const int32_t type = field.getValueType();
    // The types from Bitmap to Chart, both ends included, are turned away as a range, so a type
    // numbered between them is excluded too. A field with a use count of 0 gets no column.
    return field.getUseCount() != 0 && !field.isMemoField() && type != DSValueType::Blob
        && type != ReportRowsNoValueType && (type < DSValueType::Bitmap || type > DSValueType::Chart);
}

// The report's database fields to deliver, table by table in the tables'
// order and each table's fields in the engine's order. A status.
uint32_t collectRowFields(const RDReportDefinition& definition, std::vector<RDFieldDefinition*>& fields)
{
    auto* data = dynamic_cast<DBDataInterface*>(definition.getDataInterface());
    auto* manager = dynamic_cast<RDFieldManager*>(definition.getFieldManager());
    // Without either interface the list stays empty and the status is still 0, so the caller goes
    // on with no columns.
    if (!data || !manager)
        return 0;
    const DBDatabaseTableList& tables = data->getTables();
    for (int32_t t = 0; t < tables.getSize(); ++t) {
        const DBDatabaseTable* table = tables.getTable(t);
        if (!table)
            continue;
        DBDatabaseFieldList columns;
        // A failing table ends the collection. Fields of earlier tables are then already in the
        // list, so a caller must not use it after a nonzero status.
        if (const uint32_t status = table->getFields(columns))
            return status;
        for (int32_t c = 0; c < columns.getSize(); ++c) {
            const DBDatabaseField* column = columns.getField(c);
            // The lookup goes by the table's alias, so one table present under two aliases yields
            // separate fields. If table A has x and y, table B has z, and y is unused, the columns
            // are x and z.
            RDDatabaseFieldDefinition* field
                = column ? manager->findDatabaseField(table->getAlias(), column->getName()) : nullptr;
            if (field && deliversRows(*field))
                fields.push_back(field);
        }
    }
    return 0;
}

} // namespace

HRESULT CMReportFace::XReport::GetNextRows(LONG startRowN, LONG* pRowN, VARIANT* pRowset)
{
    const AutomationLock lock;
    // Done before the checks, so that the host finds an empty VARIANT after any failure.
    // VariantInit does not release earlier contents, which suits a pure output argument.
    if (pRowset)
        VariantInit(pRowset);
    RDReportDefinition* definition = outer()->definition();
    if (!definition || !pRowN || !pRowset)
        return E_POINTER;
    std::vector<RDFieldDefinition*> fields;
    // Growing the list can throw, and a C++ exception must not leave a COM method.
    try {
        if (const uint32_t status = collectRowFields(*definition, fields))
            return SetAutomationErrorFromStatus(IID_IReport, status);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    CMPrintingSupervisor* supervisor = nullptr;
    if (const HRESULT made = outer()->m_document.getPrintingSupervisor(&supervisor); FAILED(made))
        return made;
    // The count goes in and out through a local of the type the supervisor takes. It is written
    // back even when the call fails, so the host should look at the result first.
    int32_t count = *pRowN;
    const HRESULT result = supervisor->getNextRows(startRowN, &count, pRowset, fields);
    *pRowN = count;
    return result;
}

HRESULT CMReportFace::XReport::ReadRecords()
{
    const AutomationLock lock;
    CMPrintingSupervisor* supervisor = nullptr;
    // A refusal ends the call before any reading starts.
    if (const HRESULT found = outer()->changingSupervisor(supervisor); FAILED(found))
        return found;
    return supervisor->readRecords(IID_IReport, 0);
}

HRESULT CMReportFace::XReport::DiscardSavedData()
{
    const AutomationLock lock;
    CMPrintingSupervisor* supervisor = nullptr;
    if (const HRESULT found = outer()->changingSupervisor(supervisor); FAILED(found))
        return found;
    // Gives no result to pass on, so once the supervisor is found the answer is S_OK.
    supervisor->discardSavedData();
    return S_OK;
}

// Reading needs a definition but no edit right, so the supervisor is asked for directly and not
// through changingSupervisor.
HRESULT CMReportFace::XReport::get_SQLQueryString(BSTR* text)
{
    const AutomationLock lock;
    if (!outer()->definition() || !text)
        return E_POINTER;
    *text = nullptr;
    CMPrintingSupervisor* supervisor = nullptr;
    if (const HRESULT made = outer()->m_document.getPrintingSupervisor(&supervisor); FAILED(made))
        return made;
    CString current;
    // The same supervisor member serves reading and writing through its one string argument: here
    // it fills `current`, and in put_SQLQueryString it receives the new text.
    if (const HRESULT result = supervisor->sqlQueryString(IID_IReport, current); FAILED(result))
        return result;
    return ReturnBstr(text, current);
}

HRESULT CMReportFace::XReport::put_SQLQueryString(BSTR text)
{
    const AutomationLock lock;
    CMPrintingSupervisor* supervisor = nullptr;
    if (const HRESULT found = outer()->changingSupervisor(supervisor); FAILED(found))
        return found;
    // Comes before the query is touched: if the undo stack cannot be cleaned, the old query stays.
    if (const HRESULT cleaned = outer()->m_document.cleanUndoStack(IID_IReport); FAILED(cleaned))
        return cleaned;
    // SysStringLen gives 0 for a null BSTR, which pairs with the empty literal. Taking the length
    // from the BSTR also keeps characters after an embedded null.
    CString given(std::u16string_view(text ? text : u"", SysStringLen(text)));
    return supervisor->sqlQueryString(IID_IReport, given);
}
