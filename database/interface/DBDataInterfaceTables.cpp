// The report's tables by alias and in order, their renaming and removal,
// the lookup of a field by its qualified name, the links between tables
// and the locating of a table in another connection.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DBDatabaseOptions.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/fields/DBDatabaseField.h"
#include "database/links/DBDatabaseLink.h"
#include "database/tables/DBDatabaseTable.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"

#include <new>
#include <string>

namespace {

// The place of `alias` among the sorted aliases: after every alias that is
// not greater, so equal aliases keep their report order.
int32_t sortedPlace(const DBDatabaseTableList& sorted, const CString& alias)
{
    int32_t low = 0;
    int32_t high = sorted.getSize();
    // With A, B, B, C sorted and another B to place, middle 2 holds B, so low becomes 3; middle 3
    // holds C, so high becomes 3. The new B lands at 3, behind its equals.
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        if (alias.Compare(sorted.getTable(middle)->getAlias()) < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

} // namespace

// The sorted answer is one member list, emptied and filled again on each sorted call, so a
// reference kept from an earlier call changes under its holder. The tables in it are those of
// m_tables, not copies. When the option is off, even a sorted request gets the report order.
const DBDatabaseTableList& DBDataInterface::getTables(bool sorted)
{
    if (!sorted || !DBDatabaseOptions::getSortTablesByAlias())
        return m_tables;
    (void)m_sortedTables.setSize(0);
    for (int32_t index = 0; index < m_tables.getSize(); ++index) {
        DBDatabaseTable* table = m_tables.getTable(index);
        // Short of memory the list holds fewer tables, never foreign ones.
        if (!m_sortedTables.insertAt(table, sortedPlace(m_sortedTables, table->getAlias())))
            break;
    }
    return m_sortedTables;
}

CString DBDataInterface::getTableAlias(int32_t index) const
{
    const DBDatabaseTable* table = GetListItemAt(m_tables, index);
    return table ? table->getAlias() : CString();
}

int32_t DBDataInterface::indexOfTable(const DBDatabaseTable* table) const
{
    return m_tables.find(table);
}

// Tries base_1, base_2 and so on until no table answers to the alias: with Orders_1 taken, Orders
// gives Orders_2. The plain base is not tried, so a caller that would accept it must test it
// first.
CString DBDataInterface::makeUniqueTableAlias(const CString& base) const
{
    for (uint32_t number = 1;; ++number) {
        std::u16string digits;
        // Digits come out lowest first and are put in front: 12 gives 2, then 1 before it.
        for (uint32_t rest = number; rest != 0; rest /= 10)
            digits.insert(digits.begin(), static_cast<char16_t>(u'0' + rest % 10));
        CString alias = base;
        alias += u"_";
        alias += digits.c_str();
        if (!findTableByAlias(alias))
            return alias;
    }
}

uint32_t DBDataInterface::renameTable(const CString& oldAlias, const CString& newAlias)
{
    // An alias that differs only in case counts as the same one, so the table keeps its old
    // spelling.
    if (oldAlias.CompareNoCase(newAlias) == 0)
        return Status::Ok;
    if (const uint32_t busy = refuseWhileBusy())
        return busy;
    DBDatabaseTable* table = findTableByAlias(oldAlias);
    if (!table)
        return ReportError(Status::TableNotFound, 0, oldAlias);
    const CString oldKey = aliasKey(oldAlias);
    const CString newKey = aliasKey(newAlias);
    // When both aliases have the same key, the lookup would find the table being renamed and
    // report it as its own rival.
    if (oldKey.Compare(newKey) != 0 && findTableByAlias(newAlias))
        return ReportError(Status::TableAliasInUse, 0, newAlias);
    // The report names the table's fields by its alias, and its texts
    // follow; they are rewritten while the old alias still names the table,
    // through which the references in them are recognised.
    auto* manager = m_reportDefinition ? dynamic_cast<RDFieldManager*>(m_reportDefinition->getFieldManager()) : nullptr;
    if (manager) {
        if (const uint32_t status = manager->renameTable(oldAlias, newAlias))
            return status;
    }
    if (const uint32_t status = table->setAlias(newAlias)) {
        // The field manager was renamed first, so a table that refuses the alias needs the manager
        // turned back, or the report's fields would name an alias no table has.
        if (manager)
            (void)manager->renameTable(newAlias, oldAlias);
        return status;
    }
    m_tablesByAlias.removeKey(oldKey);
    if (!m_tablesByAlias.setAt(newKey, table))
        return ReportError(Status::MemoryFull);
    renamePromptingVarGroup(oldAlias, newAlias);
    return Status::Ok;
}

// Takes the table out of every list that points to it before m_tables lets it go. The links go
// first because they are matched against the table, and the alias key is read while the table is
// still there. The table must be one of the report's own: a copy is not found.
uint32_t DBDataInterface::removeTable(DBDatabaseTable* table)
{
    if (const uint32_t busy = refuseWhileBusy())
        return busy;
    const int32_t index = m_tables.find(table);
    if (index < 0)
        return ReportError(Status::TableNotFound, 0, table->getAlias());
    removeLinksOfTable(*table);
    m_tablesByAlias.removeKey(aliasKey(table->getAlias()));
    m_sortedTables.remove(table, false);
    m_tables.deleteAt(index);
    return Status::Ok;
}

uint32_t DBDataInterface::removeTableByAlias(const CString& alias)
{
    if (const uint32_t busy = refuseWhileBusy())
        return busy;
    DBDatabaseTable* table = findTableByAlias(alias);
    if (!table)
        return ReportError(Status::TableNotFound, 0, alias);
    // Tables whose parent is this one go first, while the parent is still there to compare with.
    // Walking down from the end keeps the indexes still to be visited valid when a candidate is
    // deleted.
    for (int32_t index = m_tables.getSize() - 1; index >= 0; --index) {
        DBDatabaseTable* candidate = m_tables.getTable(index);
        if (candidate == table)
            continue;
        DBDatabaseTable parent(this);
        if (const uint32_t status = candidate->findParentTable(parent, true))
            return status;
        if (parent.hasTable() && parent.isSame(*table)) {
            if (const uint32_t status = removeTable(candidate))
                return status;
        }
    }
    return removeTable(table);
}

// A failure is not passed on: its error is cleared and the number collected up to then is
// returned, so the result can be lower than the true count.
int32_t DBDataInterface::countTopLevelTables() const
{
    DBDatabaseTableList tables;
    if (collectTopLevelTables(tables) != Status::Ok)
        ClearCurrentError();
    return tables.getSize();
}

// Appends copies in report order without emptying the list first. To change the report's own
// table, a caller must look it up again by alias, as verifyDatabase does. On failure the copies
// made so far stay in the list.
uint32_t DBDataInterface::collectTopLevelTables(DBDatabaseTableList& tables) const
{
    for (int32_t index = 0; index < m_tables.getSize(); ++index) {
        DBDatabaseTable* table = m_tables.getTable(index);
        DBDatabaseTable parent(const_cast<DBDataInterface*>(this));
        if (const uint32_t status = table->findParentTable(parent, false))
            return status;
        if (parent.hasTable())
            continue;
        auto* copy = new (std::nothrow) DBDatabaseTable(*table);
        if (!copy || !tables.add(copy)) {
            delete copy;
            return ReportError(Status::MemoryFull);
        }
    }
    return Status::Ok;
}

uint32_t DBDataInterface::findField(const CString& alias, const CString& name, DBDatabaseField& field) const
{
    const DBDatabaseTable* table = findTableByAlias(alias);
    // The fallback needs both the setting and exactly one table; with two or more, an unknown
    // alias could mean either.
    if (!table && m_useOnlyTableForUnknownFields && m_tables.getSize() == 1)
        table = m_tables.getTable(0);
    if (!table)
        return ReportError(Status::FieldNotFound, 0, name);
    return table->getField(name, field);
}

// Accepts the name with or without braces and splits it at the first dot. {Orders.Id} loses its
// braces, the dot is at 6, and alias Orders and field Id are looked up; a.b.c gives alias a and
// field b.c. A missing dot, or one at either end, is reported as field not found.
uint32_t DBDataInterface::findFieldByQualifiedName(const CString& qualifiedName, DBDatabaseField& field) const
{
    CString name = qualifiedName;
    if (name.GetLength() >= 2 && name[0] == u'{' && name[name.GetLength() - 1] == u'}')
        name = name.Mid(1, name.GetLength() - 2);
    const int separator = name.Find(u'.');
    if (separator <= 0 || separator == name.GetLength() - 1)
        return ReportError(Status::FieldNotFound, 0, qualifiedName);
    return findField(name.Left(separator), name.Mid(separator + 1), field);
}

// Looks the table up in the target connection, by name or, with byText, by its table text, falling
// back to the qualified name when that text is empty. The table is left as it was if the lookup
// fails.
uint32_t DBDataInterface::locateTable(DBDatabaseTable& table, const DBDatabaseConnection& target, bool byText)
{
    CString text = table.getName();
    if (byText) {
        text = table.getTableText();
        if (text.IsEmpty())
            text = table.getQualifiedName();
    }
    DBDatabaseTable found(this);
    if (const uint32_t status = target.getTable(text, found))
        return status;
    // The report keeps its alias for the table in its new place.
    const CString alias = table.getAlias();
    table.assign(found.get(), this);
    if (table.getAlias().CompareNoCase(alias) != 0)
        return table.setAlias(alias);
    return Status::Ok;
}

// The list takes over the new link only once it has been added, so a link that could not be added
// is deleted here.
uint32_t DBDataInterface::addLink(IQELink* link)
{
    auto* made = new (std::nothrow) DBDatabaseLink(this, link);
    if (!made || !m_links.add(made)) {
        delete made;
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

void DBDataInterface::removeLinksOfTable(const DBDatabaseTable& table)
{
    for (int32_t index = m_links.getSize() - 1; index >= 0; --index) {
        if (m_links.getLink(index)->involvesTable(table))
            m_links.deleteAt(index);
    }
}

void DBDataInterface::removeLinksBetween(const DBDatabaseTable& first, const DBDatabaseTable& second)
{
    // Counting down lets a link be deleted without skipping the next one, as only links already
    // looked at move.
    for (int32_t index = m_links.getSize() - 1; index >= 0; --index) {
        const DBDatabaseLink* link = m_links.getLink(index);
        if (link->involvesTable(first) && link->involvesTable(second))
            m_links.deleteAt(index);
    }
}

uint32_t DBDataInterface::replaceLinksBetween(const DBDatabaseTable& first, const DBDatabaseTable& second,
    const std::vector<ComPtr<IQELink>>& links)
{
    // The new list is made aside, so that running out of memory leaves the
    // report's links as they were.
    DBDatabaseLinkList added;
    CSObjectArray replacement(0, 0);
    CSObjectArray removed(0, 0);
    for (const ComPtr<IQELink>& link : links) {
        auto* made = new (std::nothrow) DBDatabaseLink(this, link.get());
        if (!made || !added.add(made)) {
            delete made;
            return ReportError(Status::MemoryFull);
        }
    }
    // Sorts the existing links into those to drop and those to keep; only a link that involves
    // both tables is dropped. Nothing in m_links changes until both arrays are complete, and the
    // kept links stay ahead of the new ones.
    for (int32_t index = 0; index < m_links.getSize(); ++index) {
        DBDatabaseLink* link = m_links.getLink(index);
        CSObjectArray& into = link->involvesTable(first) && link->involvesTable(second) ? removed : replacement;
        if (!into.add(link))
            return ReportError(Status::MemoryFull);
    }
    for (int32_t index = 0; index < added.getSize(); ++index)
        if (!replacement.add(added.getLink(index)))
            return ReportError(Status::MemoryFull);
    m_links.swap(replacement);
    (void)added.setSize(0);
    removed.deleteAll();
    return Status::Ok;
}

uint32_t DBDataInterface::replaceAllLinks(const std::vector<ComPtr<IQELink>>& links)
{
    DBDatabaseLinkList made;
    for (const ComPtr<IQELink>& link : links) {
        auto* each = new (std::nothrow) DBDatabaseLink(this, link.get());
        if (!each || !made.add(each)) {
            delete each;
            return ReportError(Status::MemoryFull);
        }
    }
    // The old links go with `made`.
    m_links.swap(made);
    return Status::Ok;
}

// Groups the links into joins: each link goes to the first join whose joinsSameTables accepts it,
// otherwise it starts a new one. Joins already in the array take part in the search, so a
// non-empty array is extended. The order follows the first link of each join.
uint32_t DBDataInterface::collectJoins(CSObjectArray& joins) const
{
    for (int32_t index = 0; index < m_links.getSize(); ++index) {
        const DBDatabaseLink& link = *m_links.getLink(index);
        DBDatabaseJoin* join = nullptr;
        for (int32_t known = 0; known < joins.getSize() && !join; ++known) {
            auto* candidate = static_cast<DBDatabaseJoin*>(joins.getAt(known));
            if (candidate->joinsSameTables(link))
                join = candidate;
        }
        if (join) {
            if (const uint32_t status = join->addLink(link))
                return status;
            continue;
        }
        auto* made = new (std::nothrow) DBDatabaseJoin(link);
        // A constructor returns no status, so a join that holds no link after being built from one
        // is treated as out of memory.
        if (!made || made->getLinks().isEmpty() || !joins.add(made)) {
            delete made;
            return ReportError(Status::MemoryFull);
        }
    }
    return Status::Ok;
}

// Deletes a link only when neither of its tables has a parent, so links that touch a nested table
// stay. A failure part of the way through leaves the links already deleted gone.
uint32_t DBDataInterface::removeTopLevelLinks(bool keepMemoAndBlobLinks)
{
    for (int32_t index = m_links.getSize() - 1; index >= 0; --index) {
        const DBDatabaseLink* link = m_links.getLink(index);
        DBDatabaseTable from(this);
        DBDatabaseTable to(this);
        if (const uint32_t status = link->getFromTable(from))
            return status;
        if (const uint32_t status = link->getToTable(to))
            return status;
        DBDatabaseTable fromParent(this);
        DBDatabaseTable toParent(this);
        if (const uint32_t status = from.findParentTable(fromParent, false))
            return status;
        if (const uint32_t status = to.findParentTable(toParent, false))
            return status;
        if (fromParent.hasTable() || toParent.hasTable())
            continue;
        bool memoOrBlob = false;
        // The question is asked only when such links are to be kept; otherwise memoOrBlob stays
        // false and the link is deleted whatever it joins.
        if (keepMemoAndBlobLinks) {
            if (const uint32_t status = link->joinsMemoOrBlob(memoOrBlob))
                return status;
        }
        if (memoOrBlob)
            continue;
        m_links.deleteAt(index);
    }
    return Status::Ok;
}
