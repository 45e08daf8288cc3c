// The database tree of the field lists.
#include "fields/lists/RDFieldItemLists.h"

#include "fields/lists/FieldItemListStatus.h"
#include "fields/lists/FieldListTables.h"
#include "fields/lists/VDatabaseItem.h"
#include "foundation/containers/CSObArray.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <map>
#include <new>
#include <utility>

namespace {

// A part of a connection heading must name a server or a database: a text
// that looks like a connection string may carry a password and is not shown.
bool isShowableConnectionName(const CString& text)
{
    return !text.IsEmpty() && text.Find(u'=') < 0 && text.Find(u';') < 0;
}

// Server "S1" and database "Sales" give "S1 (Sales)". A database name that may not be shown leaves
// "S1" alone; a server name that may not be shown drops the heading, whatever the database.
CString connectionHeading(const FieldListTable& table)
{
    const CString server = table.getConnectionText();
    if (!isShowableConnectionName(server))
        return CString();
    const CString detail = table.getConnectionDetail();
    if (!isShowableConnectionName(detail))
        return server;
    return server + u" (" + detail + u")";
}

// Each table's children in table order; key none holds the top level.
using TableHierarchy = std::map<const FieldListTable*, std::vector<const FieldListTable*>>;

// Without a source every table counts as top level. Children keep the order of `tables`, so a
// sorted input gives sorted siblings.
TableHierarchy buildTableHierarchy(const FieldListTableSource* source, const std::vector<const FieldListTable*>& tables)
{
    TableHierarchy hierarchy;
    for (const FieldListTable* table : tables) {
        const FieldListTable* parent = source ? source->findParentTable(*table) : nullptr;
        hierarchy[parent].push_back(table);
    }
    return hierarchy;
}

} // namespace

uint32_t RDFieldItemLists::fillDatabaseFieldTree(CSObArray& list, bool includeMemoAndBlob, bool alwaysExpand,
    uint32_t expandValue)
{
    if (!m_tables)
        return 0;
    DatabaseTreeOptions options;
    options.includeMemoAndBlob = includeMemoAndBlob ? 1 : 0;
    options.alwaysExpand = alwaysExpand ? 1 : 0;
    options.expandValue = expandValue;
    std::vector<const FieldListTable*> tables;
    uint32_t status = 0;
    // Filling the vector can throw as well as return a status; both end up in `status`, which goes
    // back as it is, without the 28968 that fillDatabaseFieldTreeFromTables reports.
    try {
        status = m_tables->getTables(true, tables);
    } catch (const std::bad_alloc&) {
        status = Status::MemoryFull;
    }
    if (status != 0)
        return status;
    return fillDatabaseFieldTreeFromTables(list, tables, options);
}

uint32_t RDFieldItemLists::fillDatabaseFieldTreeFromTables(CSObArray& list,
    const std::vector<const FieldListTable*>& tables, const DatabaseTreeOptions& options)
{
    TableHierarchy hierarchy;
    // The walk keeps, per level, the children left to list; a stack rather
    // than recursion, as nesting is as deep as the names make it.
    struct Level {
        const FieldListTable* parent;
        // Points into `hierarchy`, which therefore must not change during the walk.
        const std::vector<const FieldListTable*>* children;
        size_t next;
    };
    std::vector<Level> walk;
    try {
        hierarchy = buildTableHierarchy(m_tables, tables);
        walk.reserve(8);
    } catch (const std::bad_alloc&) {
        return ReportError(FieldItemListStatus::DatabaseTreeFailed, Status::MemoryFull);
    }
    // With alwaysExpand off, five tables and no nesting, the hierarchy has one key, none, and the
    // tables stay closed; nest one of the five and its parent becomes a second key, so all of them
    // open.
    const bool expand = options.alwaysExpand || tables.size() <= MaxTablesExpanded || hierarchy.size() > 1;
    const auto topLevel = hierarchy.find(nullptr);
    // No table means no key at all, and the list stays as it was.
    if (topLevel == hierarchy.end())
        return 0;
    walk.push_back({nullptr, &topLevel->second, 0});
    CString lastConnection;
    while (!walk.empty()) {
        // This reference is good only until the walk grows, so the push for nested tables stays
        // the last step of the round.
        Level& level = walk.back();
        if (level.next == level.children->size()) {
            walk.pop_back();
            continue;
        }
        // `next` advances before the nested tables are pushed, so that the walk resumes at the
        // following sibling.
        const FieldListTable* table = (*level.children)[level.next++];
        const int32_t depth = static_cast<int32_t>(walk.size()) - 1;
        const CString displayName = table->getDisplayName();
        VDBTableItem* item = nullptr;
        if (options.markTable && table->getAlias().Compare(options.markedTableAlias.GetString()) == 0) {
            auto* marked = new (std::nothrow) VDBOlapTableItem(&m_manager, displayName, table,
                options.includeMemoAndBlob != 0, options.markValue);
            if (marked)
                marked->setMarked(true);
            item = marked;
        } else {
            item = new (std::nothrow) VDBTableItem(&m_manager, displayName, table, options.includeMemoAndBlob != 0, 1);
        }
        if (!item)
            return ReportError(FieldItemListStatus::DatabaseTreeFailed, Status::MemoryFull);
        // Under "Orders", the name "Orders/Lines" matches the 7 characters of "Orders/" and shows
        // as "Lines". Case is ignored; a display name that begins otherwise is kept whole.
        if (level.parent) {
            const CString prefix = level.parent->getDisplayName() + u"/";
            if (displayName.Left(prefix.GetLength()).CompareNoCase(prefix.GetString()) == 0)
                item->setText(displayName.Mid(prefix.GetLength()));
        }
        if (depth == 0) {
            const CString connection = table->getConnectionText();
            // Headings go before top-level tables only, and just the previous top-level table's
            // connection is compared: servers A, B, A in turn give three headings. While the
            // connection is empty the test succeeds for each table, but connectionHeading then
            // gives nothing to show.
            if (lastConnection.IsEmpty() || connection.CompareNoCase(lastConnection.GetString()) != 0) {
                lastConnection = connection;
                const CString heading = connectionHeading(*table);
                // A heading that cannot be made is left out.
                if (!heading.IsEmpty()) {
                    auto* source = new (std::nothrow) VDBSourceItem(&m_manager, heading);
                    if (source && !list.add(source))
                        delete source;
                }
            }
        }
        item->setIndentLevel(item->getIndentLevel() + depth);
        if (!list.add(item)) {
            delete item;
            return ReportError(FieldItemListStatus::DatabaseTreeFailed, Status::MemoryFull);
        }
        if (expand) {
            int32_t count = 0;
            // The item is the last in the list, hence the index; its fields must be in place
            // before its nested tables are appended. On failure the item stays in the list, which
            // already owns it.
            if (const uint32_t status = item->expand(list, count, list.getSize() - 1, options.expandValue))
                return ReportError(FieldItemListStatus::DatabaseTreeFailed, status);
        }
        const auto nested = hierarchy.find(table);
        if (nested != hierarchy.end()) {
            try {
                walk.push_back({table, &nested->second, 0});
            } catch (const std::bad_alloc&) {
                return ReportError(FieldItemListStatus::DatabaseTreeFailed, Status::MemoryFull);
            }
        }
    }
    return 0;
}
