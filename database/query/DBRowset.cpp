/*
 * Holds one open engine rowset, steps through its records, reads their values and finds the rowset
 * column that belongs to a report field. hold() must succeed before records or columns can be
 * read; release() returns the object to its empty state. Column searches start in findColumn(),
 * which picks a search by the kind of definition, and bindColumns() runs that for a list of items.
 * The done flag and the cancelled mark are shared between hold(), cancel() and moveNext(), which
 * uses them to tell a requested stop from an engine error.
 */
#include "database/query/DBRowset.h"

#include "database/connections/DBConnectionsBusy.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEFailures.h"
#include "database/engine/QETexts.h"
#include "database/engine/QEValueTypes.h"
#include "database/fields/DBDatabaseField.h"
#include "database/fields/DBExpressionField.h"
#include "database/processing/DBProcessingDone.h"
#include "database/query/EngineFieldForDefinition.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEField.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/Variant.h"

#include <new>

IMPLEMENT_DYNAMIC(DBRowset, CSObject)

namespace {

// A key VARIANT that owns nothing: the caller keeps the object alive while
// it is used.
VARIANT columnKeyOfObject(IDispatch* object)
{
    VARIANT key;
    VariantInit(&key);
    // No reference is added for the pointer, so this key must not go through VariantClear, which
    // would release one that was never taken.
    key.vt = VT_DISPATCH;
    key.pdispVal = object;
    return key;
}

// The column the collection gives for `key`; E_NOINTERFACE for an item
// that is no column.
HRESULT lookUpRowsetColumn(IQECollection& columns, const VARIANT& key, ComPtr<IQERowsetColumn>& column)
{
    // Emptied first, so a failed lookup never leaves the column of an earlier try in `column`.
    column.reset();
    ComPtr<IDispatch> item;
    if (const HRESULT result = columns.getItem(key, item.out()); FAILED(result))
        return result;
    column = ComPtr<IQERowsetColumn>::query(item.get(), IID_IQERowsetColumn);
    return column ? S_OK : E_NOINTERFACE;
}

// The column the collection gives for the text `name`.
HRESULT lookUpRowsetColumnByName(IQECollection& columns, const CString& name, ComPtr<IQERowsetColumn>& column)
{
    ScopedVariant key;
    key.get() = NameKey(name);
    // A null text is taken as a failed allocation. The column is emptied here because
    // lookUpRowsetColumn, which otherwise does it, is not reached.
    if (!key.get().bstrVal) {
        column.reset();
        return E_OUTOFMEMORY;
    }
    return lookUpRowsetColumn(columns, key.get(), column);
}

} // namespace

DBRowset::DBRowset(DBDataInterface* owner) : m_owner(owner)
{
    // If this allocation fails, m_busy stays empty and construction goes on. Without an owner
    // there is no m_busy either, and the searches for database and expression columns answer
    // NotSupported.
    if (owner)
        m_busy.reset(new (std::nothrow) DBConnectionsBusy(owner));
}

DBRowset::~DBRowset()
{
    // Reset by hand so that it goes before the rowset does, whatever order the members are
    // declared in.
    m_busy.reset();
    release();
}

uint32_t DBRowset::hold(IQERowset* rowset, std::shared_ptr<DBProcessingDone> done)
{
    // The old rowset goes before the new one is checked, so a failed hold() leaves the object
    // empty. The caller needs its own reference to `rowset`, as this may drop the one held here.
    release();
    auto cursor = ComPtr<IQERecordCursor>::query(rowset, IID_IQERecordCursor);
    if (!cursor)
        return ReportError(Status::NotSupported);
    LONG count = 0;
    if (const uint32_t status = GetErrorInfoText(cursor->getValueCount(&count)))
        return status;
    if (count < 0)
        return ReportError(Status::NotSupported);
    // Members are set only from here on, once the cursor and a count of zero or more are certain.
    m_rowset = ComPtr<IQERowset>(rowset);
    m_cursor = std::move(cursor);
    // This interface is optional: when the rowset lacks it, the pointer stays null and readTyped()
    // lends nothing.
    m_typedCursor = ComPtr<IQETypedRecordCursor>::query(rowset, IID_IQETypedRecordCursor);
    m_done = std::move(done);
    m_cancelled = false;
    m_valueCount = static_cast<int32_t>(count);
    return Status::Ok;
}

void DBRowset::release()
{
    m_typedCursor.reset();
    m_cursor.reset();
    m_rowset.reset();
    m_done.reset();
    // Cleared so that a cancel of this rowset is not taken for a cancel of the next one.
    m_cancelled = false;
    m_valueCount = 0;
}

uint32_t DBRowset::moveNext(bool& atEnd)
{
    // Set before anything can fail, so a loop that looks only at `atEnd` also stops on an error.
    atEnd = true;
    if (!m_cursor)
        return ReportError(Status::NotSupported);
    VARIANT_BOOL end = VARIANT_TRUE;
    // Lives until the function returns and so spans the engine call. The pointer is null when
    // hold() was given no done flag.
    const DBProcessingCancelScope cancelScope(m_done.get());
    const HRESULT result = m_cursor->moveNext(&end);
    // A stop the host asked for is a cancel; any other is the engine's own
    // (its statement time-out), reported in the engine's words.
    if (result == E_ABORT && (m_cancelled || !m_done || m_done->isSet()))
        return ReportError(Status::UserCancelled);
    // E_ABORT also arrives here when a done flag exists but is not set and cancel() was not
    // called.
    if (const uint32_t status = GetErrorInfoText(result))
        return status;
    atEnd = end != VARIANT_FALSE;
    return Status::Ok;
}

uint32_t DBRowset::getRecordCount(int32_t& count) const
{
    count = 0;
    if (!m_rowset)
        return ReportError(Status::NotSupported);
    LONG counted = 0;
    if (const uint32_t status = GetErrorInfoText(m_rowset->getRecordCount(&counted)))
        return status;
    // A negative answer such as -1 becomes 0, so 0 does not prove that the rowset is empty.
    count = counted < 0 ? 0 : static_cast<int32_t>(counted);
    return Status::Ok;
}

uint32_t DBRowset::getValue(int32_t index, VARIANT& value) const
{
    // VariantInit frees nothing, so `value` must not own anything on entry.
    VariantInit(&value);
    if (!m_cursor)
        return ReportError(Status::NotSupported);
    return GetErrorInfoText(m_cursor->getValue(index, &value));
}

uint32_t DBRowset::readTyped(int32_t index, int32_t count, QETypedValue* values, bool& lent) const
{
    // Ok with `lent` false means that `values` was not filled because there is no typed cursor;
    // callers must test `lent` as well as the status.
    lent = false;
    if (!m_typedCursor)
        return Status::Ok;
    if (const uint32_t status = GetErrorInfoText(m_typedCursor->readTyped(index, count, values)))
        return status;
    lent = true;
    return Status::Ok;
}

uint32_t DBRowset::cancel()
{
    if (!m_rowset)
        return Status::Ok;
    // Marked before the engine is told, so a moveNext() that this call ends with E_ABORT finds the
    // mark. It stays set until hold() or release().
    m_cancelled = true;
    return GetErrorInfoText(m_rowset->cancel());
}

uint32_t DBRowset::rewind()
{
    if (!m_rowset)
        return ReportError(Status::NotSupported);
    const DBProcessingCancelScope cancelScope(m_done.get());
    return GetErrorInfoText(m_rowset->rewind());
}

uint32_t DBRowset::getColumns(ComPtr<IQECollection>& columns) const
{
    columns.reset();
    if (!m_rowset)
        return ReportError(Status::NotSupported);
    return GetErrorInfoText(m_rowset->getColumns(columns.out()));
}

uint32_t DBRowset::findColumn(const RDFieldDefinition* definition, ComPtr<IQERowsetColumn>& column) const
{
    // A null definition returns before `column` is emptied and without going through ReportError.
    if (!definition)
        return Status::NotSupported;
    column.reset();
    // An SQL expression is asked first: it reads database fields, but is
    // none.
    if (const auto* expression = dynamic_cast<const RDSQLExpressionFieldDefinition*>(definition))
        return findExpressionColumn(*expression, column);
    if (dynamic_cast<const RDDatabaseFieldDefinition*>(definition))
        return findDatabaseColumn(*definition, column);
    if (const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(definition))
        return findSummaryColumn(*summary, column);
    return ReportError(Status::NotSupported);
}

uint32_t DBRowset::findDatabaseColumn(const RDFieldDefinition& definition, ComPtr<IQERowsetColumn>& column) const
{
    if (!m_owner)
        return ReportError(Status::NotSupported);
    DBDatabaseField field(m_owner);
    if (const uint32_t status = MakeEngineFieldForDefinition(*m_owner, definition, field))
        return status;
    ComPtr<IQECollection> columns;
    if (const uint32_t status = getColumns(columns))
        return status;
    // Three tries in turn: the field object itself, its alternate name, then its name. Failures of
    // the first two are dropped; only the last one is reported. `field` must stay alive during the
    // first, since the key merely borrows its object.
    if (SUCCEEDED(lookUpRowsetColumn(*columns, columnKeyOfObject(field.get()), column)))
        return Status::Ok;
    if (SUCCEEDED(lookUpRowsetColumnByName(*columns, field.getAlternateName(), column)))
        return Status::Ok;
    return GetErrorInfoText(lookUpRowsetColumnByName(*columns, field.getName(), column));
}

uint32_t DBRowset::findExpressionColumn(const RDSQLExpressionFieldDefinition& definition,
    ComPtr<IQERowsetColumn>& column) const
{
    if (!m_owner)
        return ReportError(Status::NotSupported);
    DBDatabaseField field(m_owner);
    if (const uint32_t status = MakeEngineFieldForDefinition(*m_owner, definition, field))
        return status;
    ComPtr<IQECollection> columns;
    if (const uint32_t status = getColumns(columns))
        return status;
    if (SUCCEEDED(lookUpRowsetColumn(*columns, columnKeyOfObject(field.get()), column)))
        return Status::Ok;
    // The engine's expression object answers for its name; a field that is
    // none answers as the column it stands for.
    CString alternateName;
    if (const auto expression = ComPtr<IQEExpressionField>::query(field.get(), IID_IQEExpressionField))
        alternateName = DBExpressionField(m_owner, expression.get()).getAlternateName();
    else
        alternateName = field.getAlternateName();
    return GetErrorInfoText(lookUpRowsetColumnByName(*columns, alternateName, column));
}

uint32_t DBRowset::findSummaryColumn(const RDSummaryFieldDefinition& definition, ComPtr<IQERowsetColumn>& column) const
{
    const RDFieldDefinition* summarized = definition.getSummarizedField();
    CString wantedName;
    // This name is compared with the engine's alternate name below, and an SQL expression is
    // matched by its plain name where other fields use their formula name.
    if (summarized)
        wantedName = dynamic_cast<const RDSQLExpressionFieldDefinition*>(summarized) ? summarized->getName()
                                                                                    : summarized->getFormulaName();
    const int32_t wantedOperation = definition.getOperation();
    ComPtr<IQECollection> columns;
    if (const uint32_t status = getColumns(columns))
        return status;
    LONG count = 0;
    // A failed count is treated as no columns and ends in RowsetColumnNotFound, as does a summary
    // without a summarized field, for which the loop never runs.
    if (FAILED(columns->getCount(&count)))
        count = 0;
    for (LONG index = 0; summarized && index < count; ++index) {
        ComPtr<IQERowsetColumn> candidate;
        if (const HRESULT result = lookUpRowsetColumn(*columns, IndexKey(index), candidate); FAILED(result))
            return GetErrorInfoText(result);
        ComPtr<IDispatch> field;
        if (FAILED(candidate->getField(field.out())))
            continue;
        // Columns that are not summaries are passed over.
        const auto summary = ComPtr<IQESummaryField>::query(field.get(), IID_IQESummaryField);
        if (!summary)
            continue;
        LONG aggregate = 0;
        if (FAILED(summary->getAggregate(&aggregate)))
            continue;
        ComPtr<IQEFieldBase> summarizedField;
        if (const HRESULT result = summary->getSummarizedField(summarizedField.out()); FAILED(result))
            return GetErrorInfoText(result);
        if (!summarizedField)
            continue;
        const CString summarizedName
            = ReadEngineText([&](BSTR* text) { return summarizedField->getAlternateName(text); });
        // Both parts must match: a sum (aggregate 0) and a count (6) of the same field have equal
        // names and differ only in the operation. The engine's aggregate is translated first, as
        // the definition uses summary types. The first match wins.
        if (EngineAggregateToSummaryType(aggregate) == wantedOperation && summarizedName == wantedName) {
            column = std::move(candidate);
            return Status::Ok;
        }
    }
    return ReportError(Status::RowsetColumnNotFound);
}

uint32_t DBRowset::bindColumns(const std::vector<DBColumnBinding*>& items) const
{
    // Binding is all or nothing for the list. If the second of three items fails, the first loses
    // the column it just got, the third is never looked up, and all three end with a null column.
    // Null items and items without a definition are skipped.
    for (DBColumnBinding* item : items) {
        const RDFieldDefinition* definition = item ? item->getBindingDefinition() : nullptr;
        if (!definition)
            continue;
        ComPtr<IQERowsetColumn> column;
        if (const uint32_t status = findColumn(definition, column)) {
            unbindColumns(items);
            return ReportError(Status::FieldNotFound, status, definition->getFormulaName());
        }
        // The local reference ends with this pass of the loop, so the item cannot rely on it to
        // keep the column alive.
        item->setColumn(column.get());
        VARIANT_BOOL nullable = VARIANT_FALSE;
        // When the engine cannot tell, the item keeps its earlier nullable setting and still
        // counts as bound.
        if (SUCCEEDED(column->isNullable(&nullable)))
            item->setNullable(nullable != VARIANT_FALSE ? 1 : 0);
    }
    return Status::Ok;
}

void DBRowset::unbindColumns(const std::vector<DBColumnBinding*>& items)
{
    // Only the column is taken back; a nullable setting made by bindColumns() remains.
    for (DBColumnBinding* item : items)
        if (item)
            item->setColumn(nullptr);
}
