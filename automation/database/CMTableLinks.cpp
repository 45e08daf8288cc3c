/*
 * Serves a database's links as a collection: counts them, hands them out by number, adds and
 * deletes them. No list is kept between calls; each operation collects the joins afresh from the
 * data interface, so numbers refer to the list as it stands at that moment. Add finds both tables
 * by name, pairs their fields, has an engine link made for each pair, and swaps these in for the
 * links the two tables had. Enumeration, Item and Add all end in handOutLink, which makes the
 * CMTableLink object.
 */
#include "automation/database/CMTableLinks.h"

#include "automation/database/CMTableLink.h"
#include "automation/database/DatabaseAutomation.h"
#include "automation/database/TableLinkFieldList.h"
#include "automation/database/TableLinkSnapshot.h"
#include "database/engine/QEValueTypes.h"
#include "database/fields/DBDatabaseField.h"
#include "database/interface/DBDataInterface.h"
#include "database/links/DBDatabaseLink.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQELink.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/strings/TextComparison.h"
#include "platform/com/ComPtr.h"
#include "report/document/RDReportDocument.h"
#include "typelib/Lumora/IDatabase.h"
#include "typelib/Lumora/IDatabaseTable.h"
#include "typelib/Lumora/ITableLink.h"

#include <algorithm>
#include <new>
#include <vector>

IMPLEMENT_DYNAMIC(CMTableLinks, CSCollection)

namespace {

// The position in the report's table list of the first table whose alias
// is the Name of `table`, case ignored.
HRESULT positionOfNamedTable(const DBDataInterface& data, IDatabaseTable* table, int32_t& position)
{
    // Stays -1 on every failure, so a position may be used only after success.
    position = -1;
    BSTR name = nullptr;
    if (const HRESULT result = table->get_Name(&name); FAILED(result))
        return result;
    // The text is copied so that the BSTR, which belongs to this caller, can be freed before the
    // search. A null BSTR counts as an empty name.
    const CString wanted(name ? name : u"");
    SysFreeString(name);
    const DBDatabaseTableList& tables = data.getTables();
    // The match is by alias alone, not by object identity: a table object named "Orders" selects
    // the first table whose alias is "orders" in any case.
    for (int32_t index = 0; index < tables.getSize(); ++index)
        if (CompareStringsNoCase(tables.getTable(index)->getAlias().GetString(), wanted.GetString()) == 0) {
            position = index;
            return S_OK;
        }
    return DISP_E_PARAMNOTFOUND;
}

// The engine's comparison and link type of a join type; a look-up link
// compares for equality and takes its link type from the look-up type.
void engineLinkOf(int32_t joinType, int32_t lookupType, int32_t& comparison, int32_t& linkType)
{
    // Runs first for every join type. For lmJTAdvance both results are then overwritten, and for
    // any other type lookupType has no effect.
    JoinTypeToEngineLink(joinType, comparison, linkType);
    if (joinType == lmJTAdvance) {
        comparison = QELinkEqual;
        linkType = LookupTypeToEngineLinkType(lookupType);
    }
}

} // namespace

CMTableLinks::CMTableLinks(RDReportDocument* document, IDatabase* database)
    : CSCollection(document), m_database(database)
{
    // Held until the destructor, so the collection can outlive the caller's own reference to the
    // database.
    m_database->AddRef();
}

CMTableLinks::~CMTableLinks()
{
    m_database->Release();
}

RDReportDocument* CMTableLinks::getReportDocument() const
{
    return static_cast<RDReportDocument*>(m_document);
}

void* CMTableLinks::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_ITableLinks || iid == IID_IDispatch)
        return static_cast<ITableLinks*>(&m_xTableLinks);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSCollection::GetInterfaceHook(iid);
}

// A clone needs only the document and the database, since the collection holds no list or position
// of its own here. It is returned with one reference already taken, or as null when memory runs
// out.
CSCollection* CMTableLinks::createClone()
{
    auto* clone = new (std::nothrow) CMTableLinks(getReportDocument(), m_database);
    if (clone)
        clone->addRefAndLock();
    return clone;
}

int32_t CMTableLinks::getCount()
{
    DBDataInterface* data = DataInterfaceOfDatabase(m_database);
    DBDatabaseJoinList joins;
    // This signature can't report a failure, so a failed read counts as no links. The recorded
    // error is cleared so that it isn't left behind for a later call; get_Count reports the same
    // failure instead.
    if (!data || data->collectJoins(joins) != 0) {
        ClearCurrentError();
        return 0;
    }
    return joins.getSize();
}

// The position is passed on unchanged, so it counts from 1 like Item. The result carries the
// reference taken in handOutLink; any failure becomes null and its HRESULT is dropped.
IDispatch* CMTableLinks::getItemDispatch(int32_t position)
{
    ITableLink* link = nullptr;
    return SUCCEEDED(handOutLink(position, &link)) ? link : nullptr;
}

// Expects a valid link pointer, which the callers check or supply. The result is null unless the
// call succeeds.
HRESULT CMTableLinks::handOutLink(LONG index, ITableLink** link)
{
    *link = nullptr;
    DBDataInterface* data = DataInterfaceOfDatabase(m_database);
    if (!data)
        return E_POINTER;
    DBDatabaseJoinList joins;
    if (const uint32_t status = data->collectJoins(joins))
        return SetAutomationErrorFromStatus(IID_ITableLinks, status);
    // Checked against the current list: with three links, 1 to 3 are accepted and 0 or 4 give
    // DISP_E_BADINDEX. The link object gets only the number and reads its values later, on its
    // own.
    if (index < 1 || index > joins.getSize())
        return DISP_E_BADINDEX;
    auto* made = new (std::nothrow) CMTableLink(getReportDocument(), m_database, index);
    if (!made)
        return E_OUTOFMEMORY;
    made->addRefAndLock();
    *link = made->getTableLink();
    return S_OK;
}

HRESULT CMTableLinks::XTableLinks::get__NewEnum(IUnknown** enumerator)
{
    const AutomationLock lock;
    return outer()->newEnumerator(enumerator);
}

HRESULT CMTableLinks::XTableLinks::get_Count(LONG* count)
{
    const AutomationLock lock;
    if (!count)
        return E_POINTER;
    *count = 0;
    // An orphaned database gives E_POINTER here, where getCount answers 0.
    DBDataInterface* data = DataInterfaceOfDatabase(outer()->m_database);
    if (!data)
        return E_POINTER;
    DBDatabaseJoinList joins;
    if (const uint32_t status = data->collectJoins(joins))
        return SetAutomationErrorFromStatus(IID_ITableLinks, status);
    *count = joins.getSize();
    return S_OK;
}

HRESULT CMTableLinks::XTableLinks::get_Item(LONG index, ITableLink** link)
{
    const AutomationLock lock;
    if (!link)
        return E_POINTER;
    return outer()->handOutLink(index, link);
}

HRESULT CMTableLinks::XTableLinks::get_Parent(IDatabase** database)
{
    const AutomationLock lock;
    return HandOutParentDatabase(outer()->m_database, database);
}

// Works in two stages: everything that can be refused (names, fields, pairs, engine links) is
// settled first, and only then are the report's links changed. The caller must have checked data,
// both tables and link for null, and must catch std::bad_alloc, which the vectors can throw.
HRESULT CMTableLinks::addLink(DBDataInterface* data, IDatabaseTable* psrcTable, IDatabaseTable* pDestTable,
    const VARIANT& srcFields, const VARIANT& destFields, int32_t joinType, int32_t lookupType, ITableLink** link)
{
    int32_t source = -1;
    int32_t destination = -1;
    if (const HRESULT found = positionOfNamedTable(*data, psrcTable, source); FAILED(found))
        return found;
    if (const HRESULT found = positionOfNamedTable(*data, pDestTable, destination); FAILED(found))
        return found;
    // Both positions were just found in this same list, so getTable needs no further range test.
    DBDatabaseTable& sourceTable = *data->getTables().getTable(source);
    DBDatabaseTable& destinationTable = *data->getTables().getTable(destination);
    DBDatabaseFieldList sourceList;
    DBDatabaseFieldList destinationList;
    if (const uint32_t status = sourceTable.getFields(sourceList))
        return SetAutomationErrorFromStatus(IID_ITableLinks, status);
    if (const uint32_t status = destinationTable.getFields(destinationList))
        return SetAutomationErrorFromStatus(IID_ITableLinks, status);

    RDReportDocument* document = getReportDocument();
    std::vector<int32_t> sourcePositions;
    std::vector<int32_t> destinationPositions;
    // The entries are resolved to positions in the field list of their own table, which is why
    // both lists are fetched beforehand. MaxFieldPairs limits each side separately.
    if (const HRESULT read = ReadTableLinkFieldList(document, srcFields, sourceTable.getAlias(), sourceList,
            TableLinkSnapshot::MaxFieldPairs, sourcePositions);
        FAILED(read))
        return read;
    if (const HRESULT read = ReadTableLinkFieldList(document, destFields, destinationTable.getAlias(),
            destinationList, TableLinkSnapshot::MaxFieldPairs, destinationPositions);
        FAILED(read))
        return read;
    // Surplus entries of the longer list are not used; a link of no pairs
    // would only take the tables' links away.
    const size_t pairs = std::min(sourcePositions.size(), destinationPositions.size());
    if (pairs == 0)
        return E_INVALIDARG;

    int32_t comparison = QELinkEqual;
    int32_t linkType = QELinkInner;
    engineLinkOf(joinType, lookupType, comparison, linkType);
    std::vector<ComPtr<IQELink>> made;
    made.reserve(pairs);
    for (size_t pair = 0; pair < pairs; ++pair) {
        // Positions count from 0, so in a list of five fields 4 is the last usable one and 5 is
        // refused before getField is called.
        if (sourcePositions[pair] >= sourceList.getSize() || destinationPositions[pair] >= destinationList.getSize())
            return SetAutomationErrorFromStatus(IID_ITableLinks, ReportError(TableLinkNotMadeStatus));
        ComPtr<IQELink> engineLink;
        if (const uint32_t status = data->makeLinkBetweenFields(*sourceList.getField(sourcePositions[pair]),
                *destinationList.getField(destinationPositions[pair]), comparison, linkType, engineLink))
            return SetAutomationErrorFromStatus(IID_ITableLinks, ReportError(TableLinkNotMadeStatus, status));
        // Links are gathered here and not yet put in the report. If the second of three pairs
        // fails, the first is released with the vector and the tables keep the links they had.
        made.push_back(engineLink);
    }
    // Replaces rather than appends: adding a link between two tables that are already linked drops
    // their former links.
    if (const uint32_t status = data->replaceLinksBetween(sourceTable, destinationTable, made))
        return SetAutomationErrorFromStatus(IID_ITableLinks, status);
    // The new link is the last: the two tables had no other links left.
    DBDatabaseJoinList joins;
    if (const uint32_t status = data->collectJoins(joins))
        return SetAutomationErrorFromStatus(IID_ITableLinks, status);
    // handOutLink counts from 1, so the size of the list is the number of its last link: with four
    // links, number 4 is list position 3.
    return handOutLink(joins.getSize(), link);
}

// The two unnamed arguments are accepted because the interface has them, and they have no effect
// on the link made.
HRESULT CMTableLinks::XTableLinks::Add(IDatabaseTable* psrcTable, IDatabaseTable* pDestTable, VARIANT srcFields,
    VARIANT destFields, LMLinkJoinType JoinType, LMLinkLookUpType LookupType, VARIANT_BOOL, short, ITableLink** link)
{
    const AutomationLock lock;
    if (!link)
        return E_POINTER;
    *link = nullptr;
    DBDataInterface* data = DataInterfaceOfDatabase(outer()->m_database);
    if (!data)
        return E_POINTER;
    if (!psrcTable || !pDestTable)
        return E_INVALIDARG;
    // Callers reach this through COM, where a C++ exception must not cross the interface, so
    // running out of memory is turned into an HRESULT.
    try {
        return outer()->addLink(data, psrcTable, pDestTable, srcFields, destFields, JoinType, LookupType, link);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

// The index only selects a pair of tables: both ends of that join are looked up and all links
// between them are removed, whatever number of field pairs they join.
HRESULT CMTableLinks::XTableLinks::Delete(LONG index)
{
    const AutomationLock lock;
    DBDataInterface* data = DataInterfaceOfDatabase(outer()->m_database);
    if (!data)
        return E_POINTER;
    DBDatabaseJoinList joins;
    if (const uint32_t status = data->collectJoins(joins))
        return SetAutomationErrorFromStatus(IID_ITableLinks, status);
    if (index < 1 || index > joins.getSize())
        return DISP_E_BADINDEX;
    const DBDatabaseJoin& join = *joins.getJoin(index - 1);
    // Filled in by getFromTable and getToTable below. Both ends must be resolved before anything
    // is removed, so a failure here leaves the links as they were.
    DBDatabaseTable source(data);
    DBDatabaseTable destination(data);
    if (const uint32_t status = join.getFromTable(source))
        return SetAutomationErrorFromStatus(IID_ITableLinks, status);
    if (const uint32_t status = join.getToTable(destination))
        return SetAutomationErrorFromStatus(IID_ITableLinks, status);
    data->removeLinksBetween(source, destination);
    return S_OK;
}
