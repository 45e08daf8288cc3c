/*
 * Presents the fields of a database table, or only those at one end of a table link, as a
 * collection of report field definitions counted from 1. Each access starts in findTable, which
 * finds the table's present position, fills m_fields when needed and has the link load its
 * snapshot. countFields and fieldPosition rely on that having succeeded. getItem then turns an
 * index into a column and finds or creates the report's definition for it; GetItemByName searches
 * by calling getItem in turn.
 */
#include "automation/database/CMDatabaseFieldDefinitions.h"

#include "automation/database/CMDatabaseTable.h"
#include "automation/database/CMTableLink.h"
#include "database/fields/DBDatabaseField.h"
#include "database/interface/DBDataInterface.h"
#include "database/tables/DBDatabaseTable.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/strings/TextComparison.h"
#include "platform/com/ComPtr.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "typelib/Lumora/IDatabaseFieldDefinition.h"
#include "typelib/Lumora/IDatabaseTable.h"
#include "typelib/Lumora/ITableLink.h"

#include <new>
#include <string>

IMPLEMENT_DYNAMIC(CMDatabaseFieldDefinitions, CSCollection)

namespace {

// "Invalid Name.": GetItemByName found no field of that name.
constexpr uint32_t InvalidNameString = 31410;

// The report's definition of the field, the first whose table and field
// names collate equal to these (case counting); none when it has none.
RDDatabaseFieldDefinition* findUsedDefinition(const RDFieldManager& manager, const CString& tableName,
    const CString& fieldName)
{
    for (int32_t index = 0; index < manager.getNDatabaseFields(); ++index) {
        // An entry of another class gives null here and is passed over.
        auto* field = dynamic_cast<RDDatabaseFieldDefinition*>(manager.getDatabaseField(index));
        if (field && CollateCString(field->getTableName(), tableName) == 0
            && CollateCString(field->getFieldName(), fieldName) == 0)
            return field;
    }
    return nullptr;
}

} // namespace

// `link` may be null, which means all of the table's fields; `table` must not be null, as it is
// referenced without a test. The destructor gives both references back.
CMDatabaseFieldDefinitions::CMDatabaseFieldDefinitions(CSDoc* document, IDatabaseTable* table, ITableLink* link)
    : CSCollection(document), m_table(table), m_link(link), m_hasLink(link ? 1 : 0)
{
    m_table->AddRef();
    if (m_link)
        m_link->AddRef();
}

CMDatabaseFieldDefinitions::~CMDatabaseFieldDefinitions()
{
    if (m_link)
        m_link->Release();
    m_table->Release();
}

void* CMDatabaseFieldDefinitions::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IDatabaseFieldDefinitions || iid == IID_IDispatch)
        return static_cast<IDatabaseFieldDefinitions*>(&m_xFieldDefinitions);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSCollection::GetInterfaceHook(iid);
}

// The caller gets the clone with one reference added and the document locked, or null when memory
// runs out.
CSCollection* CMDatabaseFieldDefinitions::createClone()
{
    auto* clone = new (std::nothrow) CMDatabaseFieldDefinitions(m_document, m_table);
    if (clone)
        clone->addRefAndLock();
    return clone;
}

int32_t CMDatabaseFieldDefinitions::getCount()
{
    LONG count = 0;
    // The return type has no room for a failure, so it becomes 0; get_Count hands the failure
    // itself to the host.
    return SUCCEEDED(countFields(count)) ? count : 0;
}

IDispatch* CMDatabaseFieldDefinitions::getItemDispatch(int32_t position)
{
    IDatabaseFieldDefinition* field = nullptr;
    // The pointer carries the reference that getItem obtained, which passes to the caller.
    return SUCCEEDED(getItem(position, &field)) ? field : nullptr;
}

// Must succeed before m_fields or the link's snapshot is used. `position` receives the table's
// position, which is later compared with the two ends of the link; it stays -1 when m_table is not
// one of our table objects.
HRESULT CMDatabaseFieldDefinitions::findTable(CMDatabaseTable*& table, int32_t& position)
{
    table = nullptr;
    position = -1;
    CSDualObject* dual = CSDualObject::fromInterface(m_table);
    if (!dual || !dual->IsKindOf(RUNTIME_CLASS(CMDatabaseTable)))
        return E_POINTER;
    table = static_cast<CMDatabaseTable*>(dual);
    DBDataInterface* data = nullptr;
    DBDatabaseTable* found = nullptr;
    if (const HRESULT result = table->findTable(data, position, found); FAILED(result))
        return result;
    if (m_needsLoad) {
        // A read that failed half-way leaves nothing behind for the next try.
        m_fields.deleteAll();
        // A status of 0 means success. m_needsLoad is cleared only after that, so a failed read is
        // tried again on the next access, while a complete list is kept.
        if (const uint32_t status = found->getFields(m_fields)) {
            m_fields.deleteAll();
            return SetAutomationErrorFromStatus(IID_IDatabaseFieldDefinitions, status);
        }
        m_needsLoad = 0;
    }
    if (!m_hasLink)
        return S_OK;
    CSDualObject* link = CSDualObject::fromInterface(m_link);
    if (!link || !link->IsKindOf(RUNTIME_CLASS(CMTableLink)))
        return E_POINTER;
    // Called on each access with a link, so that getSnapshot() is read only after a successful
    // load.
    return static_cast<CMTableLink*>(link)->loadSnapshot();
}

HRESULT CMDatabaseFieldDefinitions::countFields(LONG& count)
{
    count = 0;
    CMDatabaseTable* table = nullptr;
    int32_t position = -1;
    if (const HRESULT result = findTable(table, position); FAILED(result))
        return result;
    if (!m_hasLink) {
        count = m_fields.getSize();
        return S_OK;
    }
    // The cast needs no test of its own: findTable has just checked the link's class.
    const TableLinkSnapshot& link = static_cast<CMTableLink*>(CSDualObject::fromInterface(m_link))->getSnapshot();
    // The table's position picks the end of the link. With sourceTable 0 and destinationTable 2, a
    // table at 2 counts the destination fields, and one at 1 gets DISP_E_MEMBERNOTFOUND. If both
    // ends name the same table, the source end is taken, here and in fieldPosition alike.
    if (position == link.sourceTable)
        count = link.sourceFieldCount;
    else if (position == link.destinationTable)
        count = link.destinationFieldCount;
    else
        return DISP_E_MEMBERNOTFOUND;
    return S_OK;
}

// Turns an index counted from 0 into a position in m_fields. Without a link they are the same;
// with source fields at 4 and 1, index 1 gives position 1. The caller must have checked `index`
// against countFields, since the snapshot's lists are read without a bounds test.
HRESULT CMDatabaseFieldDefinitions::fieldPosition(int32_t tablePosition, LONG index, int32_t& position)
{
    position = index;
    if (m_hasLink) {
        const TableLinkSnapshot& link = static_cast<CMTableLink*>(CSDualObject::fromInterface(m_link))->getSnapshot();
        if (tablePosition == link.sourceTable)
            position = link.sourceFields[index];
        else if (tablePosition == link.destinationTable)
            position = link.destinationFields[index];
        else
            return DISP_E_MEMBERNOTFOUND;
    }
    // The link's fields were read from the table's list as it was then.
    return position < m_fields.getSize() ? S_OK : DISP_E_BADINDEX;
}

// `field` must not be null; the interface methods check it before they call.
HRESULT CMDatabaseFieldDefinitions::getItem(LONG index, IDatabaseFieldDefinition** field)
{
    *field = nullptr;
    LONG count = 0;
    if (const HRESULT counted = countFields(count); FAILED(counted))
        return counted;
    // With 3 fields, 1 to 3 are accepted, and 0 and 4 answer DISP_E_BADINDEX. This also guards the
    // snapshot access in fieldPosition.
    if (index < 1 || index > count)
        return DISP_E_BADINDEX;
    CMDatabaseTable* table = nullptr;
    int32_t tablePosition = -1;
    // countFields keeps the table's position to itself, so it is asked for again here.
    if (const HRESULT found = findTable(table, tablePosition); FAILED(found))
        return found;
    int32_t position = -1;
    if (const HRESULT placed = fieldPosition(tablePosition, index - 1, position); FAILED(placed))
        return placed;
    const DBDatabaseField& column = *m_fields.getField(position);
    // The alias, not another name of the table, goes into both the search and the creation, so a
    // definition made here is looked up under the same pair of names later.
    const CString tableName = column.getTableAlias();
    const CString fieldName = column.getName();

    auto* document = dynamic_cast<RDReportDocument*>(m_document);
    RDReportDefinition* definition = document ? document->getReportDefinition() : nullptr;
    auto* manager = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    if (!manager)
        return E_POINTER;
    RDDatabaseFieldDefinition* used = findUsedDefinition(*manager, tableName, fieldName);
    // A new definition is made only when the report has none for this field, so repeated requests
    // do not pile up duplicates.
    if (!used)
        if (const uint32_t status = manager->createDatabaseField(tableName, fieldName, used))
            return SetAutomationErrorFromStatus(IID_IDatabaseFieldDefinitions, status);
    if (const HRESULT result = used->queryProxyInterface(IID_IDatabaseFieldDefinition, reinterpret_cast<void**>(field));
        FAILED(result))
        return result;
    // A field nobody used yet tells the hosts of its first use and its
    // release.
    used->addUse();
    used->releaseUse();
    return S_OK;
}

HRESULT CMDatabaseFieldDefinitions::XFieldDefinitions::get__NewEnum(IUnknown** enumerator)
{
    const AutomationLock lock;
    return outer()->newEnumerator(enumerator);
}

HRESULT CMDatabaseFieldDefinitions::XFieldDefinitions::get_Item(LONG index, IDatabaseFieldDefinition** field)
{
    const AutomationLock lock;
    if (!field)
        return E_POINTER;
    return outer()->getItem(index, field);
}

HRESULT CMDatabaseFieldDefinitions::XFieldDefinitions::get_Count(LONG* count)
{
    const AutomationLock lock;
    if (!count)
        return E_POINTER;
    return outer()->countFields(*count);
}

HRESULT CMDatabaseFieldDefinitions::XFieldDefinitions::get_Parent(IDatabaseTable** table)
{
    const AutomationLock lock;
    if (!table)
        return E_POINTER;
    *table = nullptr;
    // QueryInterface adds the reference that the host has to release.
    return outer()->m_table->QueryInterface(IID_IDatabaseTable, reinterpret_cast<void**>(table));
}

// An empty or null name answers S_OK with a null field, whereas an unknown name is an error. Each
// field looked at goes through getItem, which may create its definition: if the third of five
// matches, the first three are fetched and the last two are not.
HRESULT CMDatabaseFieldDefinitions::XFieldDefinitions::GetItemByName(BSTR Name, IDatabaseFieldDefinition** field)
{
    const AutomationLock lock;
    if (!field)
        return E_POINTER;
    *field = nullptr;
    const uint32_t length = Name ? SysStringLen(Name) : 0;
    if (length == 0)
        return S_OK;
    LONG count = 0;
    if (const HRESULT counted = outer()->countFields(count); FAILED(counted))
        return counted;
    for (LONG index = 1; index <= count; ++index) {
        ComPtr<IDatabaseFieldDefinition> item;
        if (const HRESULT result = outer()->getItem(index, item.out()); FAILED(result))
            return result;
        BSTR own = nullptr;
        if (const HRESULT result = item->get_DatabaseFieldName(&own); FAILED(result))
            return result;
        const uint32_t ownLength = own ? SysStringLen(own) : 0;
        // Lengths are compared first, so compare() reads no further than either text reaches. The
        // match is exact, code unit by code unit: "Id" does not find "ID", nor "Name" find
        // "Name2".
        const bool same = ownLength == length && std::char_traits<char16_t>::compare(own, Name, length) == 0;
        // Freed only now, as the comparison above still reads it; both results needed below are
        // already plain values.
        SysFreeString(own);
        // A field without a name ends the search.
        if (ownLength == 0)
            break;
        // handOut passes the item's reference to the host; items that do not match are released at
        // the end of their round.
        if (same) {
            *field = item.handOut();
            return S_OK;
        }
    }
    return SetAutomationErrorFromStringId(IID_IDatabaseFieldDefinitions, InvalidNameString);
}
