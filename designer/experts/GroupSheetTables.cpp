/*
 * Chooses the tables for the database tree of the group sheets and fills their field list. One
 * maker function is kept for the whole process; fill asks it for tables and falls back to those
 * collected from the report's own fields.
 */
#include "designer/experts/GroupSheetTables.h"

#include "foundation/containers/CSObArray.h"

namespace {

GroupSheetTablesMaker& groupSheetTablesMaker()
{
    // A static inside the function is ready at the first call, even one made while other static
    // objects are being set up.
    static GroupSheetTablesMaker maker = nullptr;
    return maker;
}

} // namespace

GroupSheetTablesMaker SetGroupSheetTablesMaker(GroupSheetTablesMaker maker)
{
    const GroupSheetTablesMaker previous = groupSheetTablesMaker();
    groupSheetTablesMaker() = maker;
    return previous;
}

std::unique_ptr<FieldListTableSource> MakeGroupSheetTables(RDReportDefinition& definition)
{
    const GroupSheetTablesMaker maker = groupSheetTablesMaker();
    return maker ? maker(definition) : nullptr;
}

uint32_t GroupSheetFieldSource::fill(RDReportDefinition& definition, RDFieldManager& manager,
    const FieldCollectOptions& options, bool memoAndBlob, CSObArray& list)
{
    // The old items go first, because the next line replaces the tables they were made from.
    list.deleteAll();
    m_databaseTables = MakeGroupSheetTables(definition);
    uint32_t status = m_databaseTables ? 0 : m_reportTables.collect(manager);
    const FieldListTableSource* tables = m_databaseTables ? m_databaseTables.get() : &m_reportTables;
    RDFieldItemLists lists(manager, tables);
    // Each step runs if the ones before it succeeded, so the first failure is the status returned.
    if (!status)
        status = lists.fillReportFieldItemList(list, options);
    if (!status)
        status = lists.fillDatabaseFieldTree(list, memoAndBlob, true, 0);
    if (status)
        list.deleteAll();
    return status;
}
