#include "database/browser/DBDataBrowser.h"

#include "database/engine/QEFailures.h"
#include "database/interface/DBDataInterface.h"
#include "database/links/DBDatabaseLink.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/IQEQuery.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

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
    const auto* database = dynamic_cast<const RDDatabaseFieldDefinition*>(definition);
    if (!database || !m_owner)
        return ReportError(Status::NotSupported);
    DBDatabaseField field(m_owner);
    if (const uint32_t status = m_owner->findField(database->getTableName(), database->getFieldName(), field))
        return status;
    try {
        m_fields.push_back(field);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

uint32_t DBDataBrowser::open()
{
    close();
    if (m_fields.empty())
        return ReportError(Status::NotSupported);
    std::vector<std::pair<int32_t, int32_t>> layout;
    try {
        for (const DBDatabaseField& field : m_fields)
            layout.emplace_back(field.getValueType(), field.getLength());
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    if (const uint32_t status = m_buffer.layOut(layout, MaxBufferSize))
        return status;
    if (const uint32_t status = openConnections()) {
        close();
        return status;
    }
    if (const uint32_t status = openRows()) {
        close();
        return status;
    }
    return Status::Ok;
}

uint32_t DBDataBrowser::openConnections()
{
    for (const DBDatabaseField& field : m_fields) {
        DBDatabaseTable* table = m_owner->findTableByAlias(field.getTableAlias());
        if (!table)
            return ReportError(Status::NotSupported);
        uint16_t prompted = 0;
        const uint32_t status = m_owner->openTableConnection(true, *table, prompted, !m_allowLogonDialog, true, false);
        if (status)
            return status;
    }
    return Status::Ok;
}

uint32_t DBDataBrowser::openRows()
{
    QERef<IQEEngine> engine;
    m_owner->getEngineSession(engine);
    if (!engine)
        return ReportError(Status::NotSupported);
    QERef<IQEQuery> query;
    QERef<IQECollection> results;
    HRESULT result = engine->newQuery(query.out());
    if (SUCCEEDED(result))
        result = query->getResultFields(results.out());
    // Several fields, or a field of a table that hangs below another, need
    // the report's links to be read together.
    bool needsLinks = m_fields.size() > 1;
    for (size_t index = 0; SUCCEEDED(result) && index < m_fields.size(); ++index) {
        result = results->add(m_fields[index].get());
        CString parent;
        m_fields[index].getTableDisplayName(parent, false);
        needsLinks = needsLinks || !parent.IsEmpty();
    }
    if (SUCCEEDED(result) && needsLinks) {
        QERef<IQECollection> links;
        result = query->getLinks(links.out());
        const DBDatabaseLinkList& reportLinks = m_owner->getLinks();
        for (int32_t index = 0; SUCCEEDED(result) && index < reportLinks.getSize(); ++index)
            result = links->add(reportLinks.getLink(index)->get());
    }
    if (SUCCEEDED(result) && m_distinct)
        result = query->setDistinct(VARIANT_TRUE);
    QERef<IQERowset> rowset;
    if (SUCCEEDED(result))
        result = query->open(0, rowset.out());
    if (const uint32_t status = ReportQEFailure(result))
        return status;
    m_cursor = QERef<IQERecordCursor>::query(rowset.get(), IID_IQERecordCursor);
    if (!m_cursor)
        return ReportError(Status::NotSupported);
    return Status::Ok;
}

uint32_t DBDataBrowser::close()
{
    m_cursor.reset();
    m_buffer.release();
    m_rowCount = 0;
    return Status::Ok;
}

uint32_t DBDataBrowser::fetchNext(bool& gotRow)
{
    gotRow = false;
    if (!m_cursor)
        return Status::Ok;
    VARIANT_BOOL atEnd = VARIANT_FALSE;
    if (const uint32_t status = ReportQEFailure(m_cursor->moveNext(&atEnd)))
        return status;
    if (atEnd)
        return Status::Ok;
    m_buffer.clear();
    for (size_t index = 0; index < m_fields.size(); ++index) {
        VARIANT value;
        VariantInit(&value);
        const HRESULT result = m_cursor->getValue(static_cast<LONG>(index), &value);
        const uint32_t status = FAILED(result) ? ReportQEFailure(result) : m_buffer.store(index, value);
        VariantClear(&value);
        if (status)
            return status;
    }
    gotRow = true;
    ++m_rowCount;
    return Status::Ok;
}
