/*
 * Builds a query in the data engine from a report's fields, links and conditions, then opens it
 * and hands the rowset to a DBRowset. prepare comes first: it opens the connections, creates
 * m_query and copies the report's options, and without m_query there is nothing to fill or open.
 * Field definitions are translated into engine fields and appended to the engine's collections.
 * execute opens the query, logs on again once if the engine asks for it, and waits until the
 * rowset is ready; executeWithRecord first binds values from a record and then goes through
 * execute. Engine results pass through GetErrorInfoText, and a non-zero status ends the operation.
 */
#include "database/query/DBDatabaseQuery.h"

#include "database/engine/DBStatementObserver.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEDebugSwitches.h"
#include "database/engine/QEDiagnosticDumps.h"
#include "database/engine/QEFailures.h"
#include "database/engine/QEValueTypes.h"
#include "database/fields/DBDatabaseField.h"
#include "database/interface/DBDataInterface.h"
#include "database/links/DBDatabaseLink.h"
#include "database/parameters/DBParameter.h"
#include "database/processing/DBProcessingDone.h"
#include "database/processing/QueryProcessingController.h"
#include "database/query/DBRowset.h"
#include "database/query/EngineFieldForDefinition.h"
#include "database/query/SQLClauseSplit.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/IQEField.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinitionBase.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/Bstr.h"
#include "platform/com/SafeArray.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(DBDatabaseQuery, CSObject)

namespace {

// The open options: forward-only or scrollable, and whether the engine is
// handed the controller.
constexpr LONG ForwardOnlyOpen = 4;
constexpr LONG ScrollableOpen = 0x104;
constexpr LONG ControlledOpen = 1;

VARIANT_BOOL asVariantBool(bool flag)
{
    return flag ? VARIANT_TRUE : VARIANT_FALSE;
}

// Each of the override's entries: its flag and its two texts.
struct LogonEntrySetters {
    // These are pointers to members, so copyOptions can fill the three entries with one loop
    // although the interface has separate setters for each.
    HRESULT (IQELogonOverride::*flag)(LONG);
    HRESULT (IQELogonOverride::*first)(LPCOLESTR);
    HRESULT (IQELogonOverride::*second)(LPCOLESTR);
};

// The position in the table is the index passed to getLegacyLogonInfo, so the rows must keep their
// order.
constexpr LogonEntrySetters LogonEntries[3] = {
    {&IQELogonOverride::setEntry1Flag, &IQELogonOverride::setEntry1FirstText, &IQELogonOverride::setEntry1SecondText},
    {&IQELogonOverride::setEntry2Flag, &IQELogonOverride::setEntry2FirstText, &IQELogonOverride::setEntry2SecondText},
    {&IQELogonOverride::setEntry3Flag, &IQELogonOverride::setEntry3FirstText, &IQELogonOverride::setEntry3SecondText},
};

uint32_t openFailure(uint32_t cause)
{
    return ReportError(Status::FailedToOpenRowset, cause);
}

} // namespace

DBDatabaseQuery::DBDatabaseQuery(DBDataInterface* owner) : m_owner(owner) {}

DBDatabaseQuery::~DBDatabaseQuery() = default;

uint32_t DBDatabaseQuery::prepare(bool noLogonDialog)
{
    m_noLogonDialog = noLogonDialog;
    if (!m_owner)
        return ReportError(Status::NotSupported);
    uint16_t prompted = 0;
    if (const uint32_t status = m_owner->openDatabaseConnections(false, prompted, noLogonDialog, false))
        return status;
    // What the user typed into the logon dialog is kept with the report.
    if (prompted) {
        RDReportDefinition* definition = m_owner->getReportDefinition();
        if (RDReportDocument* document = definition ? definition->getDocument() : nullptr)
            document->setModified(TRUE, FALSE);
    }
    ComPtr<IQEEngine> engine;
    m_owner->getEngineSession(engine);
    if (!engine)
        return ReportError(Status::NotSupported);
    // A failure before this point leaves an earlier query in place; from here on the old one is
    // gone.
    m_query.reset();
    if (const uint32_t status = GetErrorInfoText(engine->newQuery(m_query.out())))
        return status;
    // A query with only part of its options is dropped, so the null checks in the other methods
    // turn later calls away instead of working on it.
    if (const uint32_t status = copyOptions()) {
        m_query.reset();
        return status;
    }
    return Status::Ok;
}

uint32_t DBDatabaseQuery::copyOptions()
{
    ComPtr<IQEQueryOptions> options;
    ComPtr<IQELogonOverride> override;
    HRESULT result = m_query->getOptions(options.out());
    // A call that succeeds but gives no object is turned into a failure. The steps after it then
    // need to test only the result before they use the pointer; the same pattern recurs in the
    // methods below.
    if (SUCCEEDED(result) && !options)
        result = E_UNEXPECTED;
    if (SUCCEEDED(result))
        result = options->getLogonOverride(override.out());
    if (SUCCEEDED(result) && !override)
        result = E_UNEXPECTED;
    // The first failure ends the loop and is carried through the rest of the method, where each
    // step is skipped, to the single return at the end. An index without logon information is
    // passed over.
    for (int32_t index = 0; SUCCEEDED(result) && index < 3; ++index) {
        int16_t flag = 0;
        CString first;
        CString second;
        if (!m_owner->getLegacyLogonInfo(index, flag, first, second))
            continue;
        const LogonEntrySetters& entry = LogonEntries[index];
        // Only what is present is written: a zero flag or an empty text leaves the override's own
        // setting alone.
        if (flag)
            result = (override.get()->*entry.flag)(VARIANT_TRUE);
        if (SUCCEEDED(result) && !first.IsEmpty())
            result = (override.get()->*entry.first)(first);
        if (SUCCEEDED(result) && !second.IsEmpty())
            result = (override.get()->*entry.second)(second);
    }
    const RDReportDefinition* definition = m_owner->getReportDefinition();
    // Stands in when the owner has no report definition. It is declared before the reference
    // because the reference may be bound to it for the rest of the method.
    const RDReportOptions defaults;
    const RDReportOptions& reportOptions = definition ? definition->getReportOptions() : defaults;
    if (SUCCEEDED(result))
        result = options->setFirstReportSwitch(asVariantBool(reportOptions.getCaseSensitiveSQLData() != 0));
    if (SUCCEEDED(result))
        result = options->setSecondReportSwitch(asVariantBool(reportOptions.getEnableSelectDistinctRecords() != 0));
    if (SUCCEEDED(result))
        result = options->setLegacySwitch(asVariantBool(m_owner->getLegacyValue() != 0));
    if (SUCCEEDED(result)) {
        // The controller's second value when there is one, else the report's
        // asynchronous-query option.
        IQueryProcessingController* controller = m_owner->getProcessingController(false);
        VARIANT value;
        VariantInit(&value);
        // A VT_I4 owns no memory, so this variant needs no VariantClear, unlike the string variant
        // in setClauseOverrides.
        value.vt = VT_I4;
        value.lVal = controller ? controller->getOption2() : reportOptions.getEnableAsyncQuery();
        result = options->setProcessingOption(ProcessingOptionId, value);
    }
    return GetErrorInfoText(result);
}

uint32_t DBDatabaseQuery::appendField(FieldList list, IDispatch* field, bool descending)
{
    if (!m_query)
        return ReportError(Status::NotSupported);
    ComPtr<IQECollection> fields;
    // Starts as a failure, so a list value that matches no case is reported instead of reaching
    // add with an empty pointer.
    HRESULT result = E_UNEXPECTED;
    switch (list) {
    case FieldList::Result:
        result = m_query->getResultFields(fields.out());
        break;
    case FieldList::Group:
        result = m_query->getGroupFields(fields.out());
        break;
    case FieldList::Sort:
        result = m_query->getSortFields(fields.out());
        break;
    }
    if (SUCCEEDED(result) && !fields)
        result = E_UNEXPECTED;
    if (SUCCEEDED(result))
        result = fields->add(field, asVariantBool(descending));
    return GetErrorInfoText(result);
}

uint32_t DBDatabaseQuery::appendDefinition(FieldList list, const RDFieldDefinition& field, bool descending)
{
    if (!m_query)
        return ReportError(Status::NotSupported);
    // The engine field is made anew for each call, so one definition used as result, group and
    // sort field is translated three times. If the translation fails, nothing is appended.
    DBDatabaseField column(m_owner);
    if (const uint32_t status = MakeEngineFieldForDefinition(*m_owner, field, column))
        return status;
    return appendField(list, column.get(), descending);
}

uint32_t DBDatabaseQuery::addResultField(const RDFieldDefinition& field)
{
    try {
        // Room is made before the engine is touched. The push_back below then cannot throw, and a
        // field the engine has accepted is sure to be recorded as well.
        m_resultDefinitions.reserve(m_resultDefinitions.size() + 1);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    if (const uint32_t status = appendDefinition(FieldList::Result, field, false))
        return status;
    // The address is kept, not a copy, so the definition must stay where it is for as long as
    // returnsField may be asked about it.
    m_resultDefinitions.push_back(&field);
    return Status::Ok;
}

bool DBDatabaseQuery::returnsField(const RDFieldDefinition& field) const
{
    // Compares addresses: an equal definition in another object is not found. Fields added as a
    // DBDatabaseField or as a summary are not recorded, so they are not found either.
    return std::find(m_resultDefinitions.begin(), m_resultDefinitions.end(), &field) != m_resultDefinitions.end();
}

uint32_t DBDatabaseQuery::addGroupField(const RDFieldDefinition& field)
{
    return appendDefinition(FieldList::Group, field, false);
}

uint32_t DBDatabaseQuery::addSortField(const RDFieldDefinition& field, bool descending)
{
    return appendDefinition(FieldList::Sort, field, descending);
}

// Takes a field that already has its engine object, so there is no translation and no definition
// to record for returnsField.
uint32_t DBDatabaseQuery::addResultField(const DBDatabaseField& field)
{
    if (!field.hasField())
        return ReportError(Status::NotSupported);
    return appendField(FieldList::Result, field.get(), false);
}

uint32_t DBDatabaseQuery::addResultSummary(const RDFieldDefinition& summarized, LONG aggregate)
{
    if (!m_query)
        return ReportError(Status::NotSupported);
    DBDatabaseField column(m_owner);
    // The summarized field is only wrapped by the summary; it is not itself appended to the result
    // fields here.
    if (const uint32_t status = MakeEngineFieldForDefinition(*m_owner, summarized, column))
        return status;
    ComPtr<IQEEngine> engine;
    m_owner->getEngineSession(engine);
    if (!engine)
        return ReportError(Status::NotSupported);
    ComPtr<IQESummaryField> summary;
    HRESULT result = engine->newSummaryField(summary.out());
    if (SUCCEEDED(result) && !summary)
        result = E_UNEXPECTED;
    if (SUCCEEDED(result))
        result = summary->setAggregate(aggregate);
    if (SUCCEEDED(result))
        result = summary->setSummarizedField(column.get());
    if (const uint32_t status = GetErrorInfoText(result))
        return status;
    return appendField(FieldList::Result, summary.get(), false);
}

uint32_t DBDatabaseQuery::addLink(const DBDatabaseLink& link)
{
    if (!m_query || !link.get())
        return ReportError(Status::NotSupported);
    ComPtr<IQECollection> links;
    HRESULT result = m_query->getLinks(links.out());
    if (SUCCEEDED(result) && !links)
        result = E_UNEXPECTED;
    if (SUCCEEDED(result))
        result = links->add(link.get());
    return GetErrorInfoText(result);
}

uint32_t DBDatabaseQuery::setOption(LONG option, const VARIANT& value)
{
    if (!m_query)
        return ReportError(Status::NotSupported);
    return GetErrorInfoText(m_query->setOption(option, value));
}

uint32_t DBDatabaseQuery::setClauseOverrides(const SQLClauseOverrides& overrides)
{
    // The entries refer to the texts inside the overrides and copy nothing, which is fine because
    // the array does not outlive the call.
    const struct {
        int32_t changed;
        const CString& text;
        LONG option;
    } clauses[] = {
        {overrides.fromChanged, overrides.fromClause, QueryOptionFromClause},
        {overrides.whereChanged, overrides.whereClause, QueryOptionWhereClause},
        {overrides.orderByChanged, overrides.orderByClause, QueryOptionOrderByClause},
    };
    // The clauses are set one by one, so when one fails those before it remain set in the query.
    for (const auto& clause : clauses) {
        if (!clause.changed)
            continue;
        VARIANT value;
        VariantInit(&value);
        value.vt = VT_BSTR;
        // The changed flag alone decides, not the text: a clause changed to empty is sent as an
        // empty string. SysAllocStringLen gives a non-null string for length 0, so null here means
        // that memory ran out.
        value.bstrVal = SysAllocStringLen(clause.text.GetString(), static_cast<UINT>(clause.text.GetLength()));
        if (!value.bstrVal)
            return ReportError(Status::MemoryFull);
        const uint32_t status = setOption(clause.option, value);
        // Cleared before the status is looked at, so the string is freed on the failing path too.
        VariantClear(&value);
        if (status)
            return status;
    }
    return Status::Ok;
}

uint32_t DBDatabaseQuery::setDistinct(bool distinct)
{
    if (!m_query)
        return ReportError(Status::NotSupported);
    return GetErrorInfoText(m_query->setDistinct(asVariantBool(distinct)));
}

uint32_t DBDatabaseQuery::addRestriction(IDispatch* restriction)
{
    if (!m_query)
        return ReportError(Status::NotSupported);
    ComPtr<IQECollection> restrictions;
    HRESULT result = m_query->getRestrictions(restrictions.out());
    if (SUCCEEDED(result) && !restrictions)
        result = E_UNEXPECTED;
    if (SUCCEEDED(result))
        result = restrictions->add(restriction);
    return GetErrorInfoText(result);
}

uint32_t DBDatabaseQuery::addLinkedCondition(const LinkedCondition& condition)
{
    if (!m_query || !condition.firstField)
        return ReportError(Status::NotSupported);
    DBDatabaseField first(m_owner);
    if (const uint32_t status = MakeEngineFieldForDefinition(*m_owner, *condition.firstField, first))
        return status;
    DBDatabaseField second(m_owner);
    // A missing second field is no error: `second` stays as constructed, and what its get() gives
    // is still passed to the condition below.
    if (condition.secondField) {
        if (const uint32_t status = MakeEngineFieldForDefinition(*m_owner, *condition.secondField, second))
            return status;
    }
    ComPtr<IQEEngine> engine;
    m_owner->getEngineSession(engine);
    if (!engine)
        return ReportError(Status::NotSupported);
    ComPtr<IQECondition> made;
    ComPtr<IQECollection> conditions;
    HRESULT result = engine->newCondition(made.out());
    if (SUCCEEDED(result) && !made)
        result = E_UNEXPECTED;
    // The condition is filled completely before it is added at the end, so a setter that fails
    // leaves the query's conditions as they were.
    if (SUCCEEDED(result))
        result = made->setFirstField(first.get());
    if (SUCCEEDED(result))
        result = made->setSecondField(second.get());
    if (SUCCEEDED(result))
        result = made->setFirstFlag(asVariantBool(condition.firstFlag));
    if (SUCCEEDED(result))
        result = made->setNumber(condition.number);
    if (SUCCEEDED(result))
        result = made->setSecondFlag(condition.secondFlag ? 1 : 0);
    if (SUCCEEDED(result))
        result = made->setThirdFlag(condition.thirdFlag ? 1 : 0);
    if (SUCCEEDED(result))
        result = m_query->getConditions(conditions.out());
    if (SUCCEEDED(result) && !conditions)
        result = E_UNEXPECTED;
    if (SUCCEEDED(result))
        result = conditions->add(made.get());
    return GetErrorInfoText(result);
}

uint32_t DBDatabaseQuery::setParameterValues(const CString& parameterName, const VARIANT& values)
{
    if (!m_query)
        return ReportError(Status::NotSupported);
    ComPtr<IQECollection> parameters;
    HRESULT result = m_query->getParameters(parameters.out());
    if (SUCCEEDED(result) && !parameters)
        result = E_UNEXPECTED;
    if (const uint32_t status = GetErrorInfoText(result))
        return status;
    // The engine wants the parameter object and not its name, so the owner first collects the
    // parameters that go with the name.
    DBParameterList tableParameters;
    if (const uint32_t status = m_owner->collectTableParameters(parameterName, tableParameters))
        return status;
    // Each collected parameter gets the same values. With none collected the answer is Ok and
    // nothing is set; a failure midway leaves the earlier ones set.
    for (int32_t index = 0; index < tableParameters.getSize(); ++index) {
        if (const uint32_t status =
                GetErrorInfoText(parameters->setItemValue(tableParameters.getParameter(index)->get(), values)))
            return status;
    }
    return Status::Ok;
}

bool DBDatabaseQuery::hasNoResultFields() const
{
    // True is also the answer when the fields cannot be asked for, so false means that the engine
    // did report a non-zero count.
    if (!m_query || m_noFieldsSwitch)
        return true;
    ComPtr<IQECollection> fields;
    LONG count = 0;
    if (FAILED(m_query->getResultFields(fields.out())) || !fields || FAILED(fields->getCount(&count)))
        return true;
    return count == 0;
}

uint32_t DBDatabaseQuery::getSqlTexts(CStringArray& texts) const
{
    return sqlTexts(-1, texts);
}

uint32_t DBDatabaseQuery::getSqlTextsWithValues(CStringArray& texts) const
{
    return sqlTexts(SqlTextWithValues, texts);
}

uint32_t DBDatabaseQuery::sqlTexts(LONG which, CStringArray& texts) const
{
    if (!m_query)
        return ReportError(Status::NotSupported);
    BSTR text = nullptr;
    if (const uint32_t status = GetErrorInfoText(m_query->getSqlText(which, &text)))
        return status;
    // One entry is appended per successful call, an empty one when the engine gives a null text.
    // CString takes its own copy, so the engine's string can be freed right after.
    texts.Add(CString(text ? text : u""));
    SysFreeString(text);
    return Status::Ok;
}

HRESULT DBDatabaseQuery::openOnce(LONG options, ComPtr<IQERowset>& rowset)
{
    HRESULT result = S_OK;
    if (m_boundValues.empty()) {
        result = m_query->open(options, rowset.out());
    } else {
        // The array is built anew on every open, so the second try in execute can pass the same
        // bound values again.
        SAFEARRAY* array = SafeArrayCreateVector(VT_UNKNOWN, 0, static_cast<ULONG>(m_boundValues.size()));
        if (!array)
            return E_OUTOFMEMORY;
        VARIANT values;
        VariantInit(&values);
        values.vt = VT_ARRAY | VT_UNKNOWN;
        values.parray = array;
        // SafeArrayPutElement adds a reference of its own to each object, so m_boundValues keeps
        // its references when the array goes.
        for (LONG index = 0; SUCCEEDED(result) && index < static_cast<LONG>(m_boundValues.size()); ++index)
            result = SafeArrayPutElement(array, &index, m_boundValues[static_cast<size_t>(index)].get());
        if (SUCCEEDED(result))
            result = m_query->openWithValues(values, options, rowset.out());
        // Destroys the array together with the references it holds, and is reached as well when
        // filling it or opening has failed.
        VariantClear(&values);
    }
    if (SUCCEEDED(result) && !rowset)
        result = E_UNEXPECTED;
    return result;
}

uint32_t DBDatabaseQuery::execute(DBRowset& holder, bool scrollable, bool useController)
{
    if (!m_query)
        return openFailure(ReportError(Status::NotSupported));
    const QEDebugSwitches& switches = GetQueryEngineDebugSwitches();
    if (switches.writeQueryInfoToXml) {
        ComPtr<IQEEngine> engine;
        m_owner->getEngineSession(engine);
        DumpQueryInfoToXml(engine.get(), m_query.get());
    }
    // Only an observer costs the texts; a text the engine cannot give is
    // not told, and the open goes on.
    if (DBStatementObserver* observer = GetStatementObserver()) {
        CStringArray plain;
        CStringArray valued;
        if (getSqlTexts(plain) == Status::Ok && getSqlTextsWithValues(valued) == Status::Ok) {
            for (int32_t i = 0; i < plain.GetSize() && i < valued.GetSize(); ++i)
                observer->statementSent(plain.GetAt(i), valued.GetAt(i));
        } else {
            (void)ClearCurrentError();
        }
    }
    // Must come before the cancel scope and the open: a flag left set by an earlier job would make
    // the checks stop this statement as well.
    m_owner->clearProcessingDone();
    // The engine may run the statement as it opens, waits or dumps it.
    const DBProcessingCancelScope cancelScope(m_owner->getProcessingDone().get());
    // A controller that cannot be had is not an error: the open goes on without one, and
    // waitUntilReady then expects a rowset that is ready at the first look.
    if (useController && !m_owner->getProcessingController(true))
        useController = false;
    // Forward-only gives 4, or 5 with the controller; scrollable gives 0x104, or 0x105 with it.
    const LONG options = (scrollable ? ScrollableOpen : ForwardOnlyOpen) | (useController ? ControlledOpen : 0);
    ComPtr<IQERowset> rowset;
    HRESULT result = openOnce(options, rowset);
    if (result == QE_E_LOGON_REQUIRED) {
        // The engine lost the logon of a connection: the connections are
        // logged on again once, and the open is tried once more.
        uint16_t prompted = 0;
        if (const uint32_t reopened = m_owner->openDatabaseConnections(false, prompted, false, false))
            return reopened;
        // The result of this second open is final: another request for a logon is not answered
        // again but falls through to the checks below.
        result = openOnce(options, rowset);
    }
    // This case and the memory case are picked out before the general test, which would report
    // them as a rowset that failed to open.
    if (result == QE_E_FIELDS_MISSING)
        return ReportError(Status::FieldsMissingFromResultSet, GetErrorInfoText(result));
    if (result == E_OUTOFMEMORY)
        return ReportError(Status::MemoryFull);
    if (FAILED(result))
        return openFailure(GetErrorInfoText(result));
    // The holder gets the rowset only once it is ready, so an open that fails or is cancelled
    // during the wait does not reach it.
    if (const uint32_t waited = waitUntilReady(rowset.get(), useController))
        return waited;
    if (const uint32_t held = holder.hold(rowset.get(), m_owner->getProcessingDone()))
        return held;
    if (switches.writeRowsetToXml)
        DumpRowsetToXml(rowset.get());
    return Status::Ok;
}

uint32_t DBDatabaseQuery::waitUntilReady(IQERowset* rowset, bool useController)
{
    IQueryProcessingController* controller = useController ? m_owner->getProcessingController(false) : nullptr;
    // Messages handled during the wait may give the report another
    // controller; this one stays until the wait is over.
    if (controller)
        controller->addRef();
    // Makes sure the state goes to 1 once, at the first real wait, and back to 0 only if it did. A
    // rowset that is ready at the first look leaves the state untouched.
    bool waited = false;
    uint32_t status = Status::Ok;
    for (;;) {
        VARIANT_BOOL ready = VARIANT_FALSE;
        if (const uint32_t failed = GetErrorInfoText(rowset->isReady(&ready))) {
            status = openFailure(failed);
            break;
        }
        if (ready != VARIANT_FALSE)
            break;
        // Without a controller there is nothing to wait with, so a rowset that is not ready fails
        // here instead of being polled in a tight loop.
        if (!controller) {
            status = openFailure(ReportError(Status::NotSupported));
            break;
        }
        if (!waited) {
            controller->setState(1);
            waited = true;
        }
        // Both must hold for a cancel. A wait that answers 0, or one that ends without the done
        // flag set, goes round again and asks the rowset whether it is ready.
        if (m_owner->waitForProcessing() != 0 && m_owner->isProcessingDone()) {
            (void)rowset->cancel();
            // Reported without the failed-to-open wrapping, so callers can tell a cancel from an
            // error.
            status = ReportError(Status::UserCancelled);
            break;
        }
    }
    if (waited)
        controller->setState(0);
    // Comes after the last setState, because this may be the last reference and then deletes the
    // controller.
    if (controller)
        controller->release();
    return status;
}

uint32_t DBDatabaseQuery::executeWithRecord(const std::vector<RecordItem>& items, uint8_t* record,
    size_t recordSize, DBRowset& holder, bool scrollable, bool useController)
{
    // Earlier bindings go first, so a failure further down cannot leave them behind for a later
    // execute.
    m_boundValues.clear();
    if (!m_query)
        return openFailure(ReportError(Status::NotSupported));
    // Entries without a field and summary fields are left out. The count and the loop below use
    // the same test, so the room reserved is enough for every push_back and none of them has to
    // allocate.
    const auto bindable = [](const RecordItem& item) {
        return item.field && !item.field->IsKindOf(RUNTIME_CLASS(RDSummaryFieldDefinitionBase));
    };
    const auto count = static_cast<size_t>(std::count_if(items.begin(), items.end(), bindable));
    std::vector<ComPtr<IQEValue>> bound;
    try {
        bound.reserve(count);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    ComPtr<IQEEngine> engine;
    m_owner->getEngineSession(engine);
    if (!engine)
        return openFailure(ReportError(Status::NotSupported));
    for (const RecordItem& item : items) {
        if (!bindable(item))
            continue;
        // The whole value is bound: a linked text cut short would match
        // other records than the one it was read from. The slot must lie
        // inside the record: a record of another layout is refused, never
        // read past.
        const uint32_t length = item.field->getValueLength();
        // The offset is tested first, so the subtraction cannot wrap, as adding offset and length
        // might. With a record of 100 bytes, an offset of 96 and a length of 8, only 4 bytes
        // remain and the item is refused.
        if (!record || item.offset > recordSize || recordSize - item.offset < length)
            return openFailure(ReportError(Status::InvalidArgument));
        // The engine reads the slot when the rowset opens.
        uint8_t* slot = record + item.offset;
        const CString name = item.field->getFormulaName();
        ComPtr<IQEValue> value;
        // The engine is given the address inside the record and not a copy, so the record must
        // stay alive and in place through the open, including the second try after a new logon.
        HRESULT result = engine->newBoundValue(slot, static_cast<LONG>(length), name, value.out());
        if (SUCCEEDED(result) && !value)
            result = E_UNEXPECTED;
        if (SUCCEEDED(result))
            result = value->setValueType(ValueTypeToEngineType(item.field->getValueType()));
        if (FAILED(result))
            return openFailure(GetErrorInfoText(result));
        bound.push_back(std::move(value));
    }
    // Taken over only when every item has been bound, so an open never sees part of a record. The
    // values stay after the call, and a later plain execute opens with them too.
    m_boundValues = std::move(bound);
    return execute(holder, scrollable, useController);
}
