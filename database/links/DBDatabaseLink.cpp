/*
 * Wraps an engine link so that its fields, tables and numbers can be read, and gathers such links
 * into joins. Field reads go to the engine and bind the result to the link's owner; table reads go
 * through the field at the same end, so a failure there surfaces as the table's failure. A join
 * holds its own copies of the links and answers for its tables and type from the first one, which
 * makes the order of adding matter. Methods that return a status pass errors on, while those that
 * return a plain bool clear them and answer false.
 */
#include "database/links/DBDatabaseLink.h"

#include "database/engine/QEFailures.h"
#include "database/engine/QEObjectIdentity.h"
#include "database/fields/DBDatabaseField.h"
#include "database/tables/DBDatabaseTable.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "typelib/Lumora/LMFieldValueType.h"

#include <new>

IMPLEMENT_DYNAMIC(DBDatabaseLink, CSObject)
IMPLEMENT_DYNAMIC(DBDatabaseJoin, CSObject)

namespace {

constexpr int32_t UnansweredOperator = 0x1000;
constexpr int32_t UnansweredLinkType = 0;
constexpr int32_t UnansweredLinkOption = 1;

// One reader serves the three numeric getters through a pointer to the engine method. A missing
// link and a failed call both give the fallback, so the caller cannot tell them from an engine
// that answered with that same number.
int32_t numberOf(IQELink* link, HRESULT (IQELink::*read)(LONG*), int32_t unanswered)
{
    LONG number = 0;
    if (!link || FAILED((link->*read)(&number)))
        return unanswered;
    return number;
}

} // namespace

DBDatabaseLink::DBDatabaseLink(DBDataInterface* owner, IQELink* link) : m_link(link), m_owner(owner) {}

// The copy wraps the same engine link, not a duplicate of it, so both objects read the same fields
// and operator. The owner is a plain pointer that is copied along and not owned.
DBDatabaseLink::DBDatabaseLink(const DBDatabaseLink& other) : CSObject(), m_link(other.m_link), m_owner(other.m_owner)
{
}

DBDatabaseLink& DBDatabaseLink::operator=(const DBDatabaseLink& other)
{
    m_link = other.m_link;
    m_owner = other.m_owner;
    return *this;
}

DBDatabaseLink::~DBDatabaseLink() = default;

BOOL DBDatabaseLink::isEqual(const CSObject* other) const
{
    const auto* link = dynamic_cast<const DBDatabaseLink*>(other);
    // A null argument or an object of another class fails the cast and compares unequal. The
    // owners play no part.
    return link && SameCOMObject(m_link.get(), link->m_link.get());
}

uint32_t DBDatabaseLink::getFromField(DBDatabaseField& field) const
{
    ComPtr<IDispatch> column;
    // Without an engine link the result is E_POINTER, so that case takes the same error path as a
    // failed call and leaves the caller's field unassigned.
    const HRESULT result = m_link ? m_link->getFromField(column.out()) : E_POINTER;
    if (FAILED(result))
        return GetErrorInfoText(result);
    field.assign(column.get(), m_owner);
    return Status::Ok;
}

uint32_t DBDatabaseLink::getToField(DBDatabaseField& field) const
{
    ComPtr<IDispatch> column;
    const HRESULT result = m_link ? m_link->getToField(column.out()) : E_POINTER;
    if (FAILED(result))
        return GetErrorInfoText(result);
    field.assign(column.get(), m_owner);
    return Status::Ok;
}

bool DBDatabaseLink::isMemoOrBlobType(int32_t valueType)
{
    return valueType == lmTransientMemoField || valueType == lmPersistentMemoField;
}

uint32_t DBDatabaseLink::joinsMemoOrBlob(bool& joins) const
{
    // Set before the reads, so a failure leaves the answer false instead of whatever the caller
    // had there.
    joins = false;
    DBDatabaseField from;
    DBDatabaseField to;
    if (const uint32_t status = getFromField(from))
        return status;
    if (const uint32_t status = getToField(to))
        return status;
    joins = isMemoOrBlobType(from.getValueType()) || isMemoOrBlobType(to.getValueType());
    return Status::Ok;
}

namespace {

// Takes the status of the preceding field read, so that both table getters can hand it over
// unchecked; the field is used only when that status is zero.
uint32_t tableOfField(const DBDatabaseField& field, uint32_t fieldStatus, DBDatabaseTable& table)
{
    if (fieldStatus)
        return fieldStatus;
    ComPtr<IQETable> engineTable;
    if (const uint32_t status = field.getTable(engineTable))
        return status;
    table.assign(engineTable.get(), field.getOwner());
    return Status::Ok;
}

} // namespace

uint32_t DBDatabaseLink::getFromTable(DBDatabaseTable& table) const
{
    DBDatabaseField field(m_owner);
    const uint32_t status = getFromField(field);
    return tableOfField(field, status, table);
}

uint32_t DBDatabaseLink::getToTable(DBDatabaseTable& table) const
{
    DBDatabaseField field(m_owner);
    const uint32_t status = getToField(field);
    return tableOfField(field, status, table);
}

int32_t DBDatabaseLink::getOperator() const
{
    return numberOf(m_link.get(), &IQELink::getOperator, UnansweredOperator);
}

int32_t DBDatabaseLink::getLinkType() const
{
    return numberOf(m_link.get(), &IQELink::getLinkType, UnansweredLinkType);
}

int32_t DBDatabaseLink::getLinkOption() const
{
    return numberOf(m_link.get(), &IQELink::getLinkOption, UnansweredLinkOption);
}

bool DBDatabaseLink::isExtendedLinkType() const
{
    const int32_t type = getLinkType();
    return type == 64 || type == 128 || type == 256;
}

bool DBDatabaseLink::involvesTable(const DBDatabaseTable& table) const
{
    DBDatabaseTable from(m_owner);
    DBDatabaseTable to(m_owner);
    // Both ends must be readable even if the first alone would match. The error is cleared because
    // the bool result gives the caller no status to act on.
    if (getFromTable(from) != Status::Ok || getToTable(to) != Status::Ok) {
        ClearCurrentError();
        return false;
    }
    return from.isSame(table) || to.isSame(table);
}

DBDatabaseJoin::DBDatabaseJoin(const DBDatabaseLink& link)
{
    // A constructor has no status to return, so a failed copy leaves an empty join and no pending
    // error.
    if (addLink(link))
        ClearCurrentError();
}

uint32_t DBDatabaseJoin::addLink(const DBDatabaseLink& link)
{
    auto* copy = new (std::nothrow) DBDatabaseLink(link);
    // Until the list accepts the copy it belongs to this method, so a refused copy is deleted
    // here. After a failed allocation the pointer is null and the delete does nothing.
    if (!copy || !m_links.add(copy)) {
        delete copy;
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

LMLinkJoinType DBDatabaseJoin::getJoinType() const
{
    if (m_links.isEmpty())
        return EngineLinkToJoinType(QELinkEqual, QELinkInner);
    const int32_t comparison = m_links.getLink(0)->getOperator();
    // Starts at 1 because link 0 supplies the operator to compare with. Three links with operators
    // equal, equal and greater give lmJTAdvance at index 2. Only operators are compared; the link
    // type comes from the first link.
    for (int32_t index = 1; index < m_links.getSize(); ++index)
        if (m_links.getLink(index)->getOperator() != comparison)
            return lmJTAdvance;
    return EngineLinkToJoinType(comparison, m_links.getLink(0)->getLinkType());
}

uint32_t DBDatabaseJoin::getFromTable(DBDatabaseTable& table) const
{
    if (m_links.isEmpty())
        return ReportError(Status::NotSupported);
    return m_links.getLink(0)->getFromTable(table);
}

uint32_t DBDatabaseJoin::getToTable(DBDatabaseTable& table) const
{
    if (m_links.isEmpty())
        return ReportError(Status::NotSupported);
    return m_links.getLink(0)->getToTable(table);
}

bool DBDatabaseJoin::joinsSameTables(const DBDatabaseLink& link) const
{
    if (m_links.isEmpty())
        return false;
    DBDatabaseTable from(nullptr);
    DBDatabaseTable to(nullptr);
    if (link.getToTable(to) != Status::Ok || link.getFromTable(from) != Status::Ok) {
        ClearCurrentError();
        return false;
    }
    const DBDatabaseLink& first = *m_links.getLink(0);
    // Each table may sit at either end, so a join whose first link runs from A to B also accepts a
    // link from B to A.
    return first.involvesTable(to) && first.involvesTable(from);
}
