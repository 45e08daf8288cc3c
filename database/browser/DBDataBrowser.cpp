/*
 * Runs a query over a list of fields and reads its rows one at a time into a single record buffer.
 * addField() collects the fields, open() lays out the buffer and executes the query, and
 * fetchNext() replaces the buffer's content with the next row. A field's position in m_fields is
 * also its result column and its buffer index, so the three must stay in step: fields have to be
 * added before open(). close() drops rows and buffer but keeps the fields, so the browser can be
 * opened again.
 */
#include "database/browser/DBDataBrowser.h"

#include "database/interface/DBDataInterface.h"
#include "database/links/DBDatabaseLink.h"
#include "database/query/DBDatabaseQuery.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>
#include <utility>

DBDataBrowser::DBDataBrowser(DBDataInterface* owner, bool distinct, bool allowLogonDialog)
    : m_owner(owner), m_distinct(distinct), m_allowLogonDialog(allowLogonDialog)
{
}

DBDataBrowser::~DBDataBrowser()
{
    close();
}

uint32_t DBDataBrowser::addField(const RDFieldDefinition* definition)
{
    if (!definition || !m_owner)
        return ReportError(Status::NotSupported);
    // The value type and length start at 0 and are filled in below from the column or the compiled
    // expression; the item joins m_fields only after that, so a refused field leaves the list
    // unchanged.
    Item item{definition, 0, 0, DBDatabaseField(m_owner)};
    if (const auto* database = dynamic_cast<const RDDatabaseFieldDefinition*>(definition)) {
        if (const uint32_t status =
                m_owner->findField(database->getTableName(), database->getFieldName(), item.column))
            return status;
        item.valueType = item.column.getValueType();
        item.length = item.column.getLength();
    } else if (const auto* expression = dynamic_cast<const RDSQLExpressionFieldDefinition*>(definition)) {
        if (!expression->isCompiled())
            return ReportError(Status::NotSupported, 0, expression->getFormulaName());
        item.valueType = expression->getValueType();
        item.length = static_cast<int32_t>(expression->getValueLength());
    } else {
        return ReportError(Status::NotSupported);
    }
    try {
        m_fields.push_back(std::move(item));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

uint32_t DBDataBrowser::open()
{
    // Opening again starts over, with the row count back at 0.
    close();
    if (m_fields.empty())
        return ReportError(Status::NotSupported);
    std::vector<std::pair<int32_t, int32_t>> layout;
    try {
        for (const Item& item : m_fields)
            layout.emplace_back(item.valueType, item.length);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    // The buffer comes before the query, so a record over the size limit fails before a connection
    // is opened.
    if (const uint32_t status = m_buffer.layOut(layout, MaxBufferSize))
        return status;
    // A failure here closes again, so that no laid-out buffer remains without rows.
    if (const uint32_t status = openRows()) {
        close();
        return status;
    }
    return Status::Ok;
}

// Several fields may come from different tables, so they ask for the links without a closer look;
// the loop below therefore sees one field at most.
bool DBDataBrowser::needsLinks() const
{
    if (m_fields.size() > 1)
        return true;
    for (const Item& item : m_fields) {
        // An SQL expression has no column to take a table from, so alone it needs no links.
        if (!item.column.hasField())
            continue;
        CString parent;
        item.column.getTableDisplayName(parent, false);
        if (!parent.IsEmpty())
            return true;
    }
    return false;
}

uint32_t DBDataBrowser::openRows()
{
    // The query lives only for this call; what fetchNext() needs later stays in m_rowset.
    DBDatabaseQuery query(m_owner);
    if (const uint32_t status = query.prepare(!m_allowLogonDialog))
        return status;
    // Adds the fields in m_fields order, which is what lets fetchNext() read column `index` for
    // field `index`.
    for (const Item& item : m_fields)
        if (const uint32_t status = query.addResultField(*item.definition))
            return status;
    if (needsLinks()) {
        // In the order the engine is to join them.
        std::vector<ComPtr<IQELink>> links;
        if (const uint32_t status = m_owner->getOrderedLinks(links))
            return status;
        for (const ComPtr<IQELink>& link : links)
            if (const uint32_t status = query.addLink(DBDatabaseLink(m_owner, link.get())))
                return status;
    }
    if (const uint32_t status = handParameterValues(query))
        return status;
    if (m_distinct)
        if (const uint32_t status = query.setDistinct(true))
            return status;
    return query.execute(m_rowset, false, false);
}

uint32_t DBDataBrowser::close()
{
    m_rowset.release();
    m_buffer.release();
    m_rowCount = 0;
    return Status::Ok;
}

uint32_t DBDataBrowser::fetchNext(bool& gotRow)
{
    // Set before anything can return, so `gotRow` is false on every path but the last.
    gotRow = false;
    if (!m_rowset.isOpen())
        return Status::Ok;
    bool atEnd = false;
    if (const uint32_t status = m_rowset.moveNext(atEnd))
        return status;
    if (atEnd)
        return Status::Ok;
    // Needed before each row, since store() leaves an item untouched when the database value is
    // null.
    m_buffer.clear();
    for (size_t index = 0; index < m_fields.size(); ++index) {
        VARIANT value;
        VariantInit(&value);
        uint32_t status = m_rowset.getValue(static_cast<int32_t>(index), value);
        if (!status)
            status = m_buffer.store(index, value);
        // Freed before the status is tested, so a failed store() does not leak the value.
        VariantClear(&value);
        if (status)
            return status;
    }
    // Reached only when each field is stored. A failure halfway leaves a partly filled buffer,
    // with `gotRow` false and the row not counted.
    gotRow = true;
    ++m_rowCount;
    return Status::Ok;
}
