#pragma once
// Where the database tree of the group sheets takes its tables. The host
// that reads the report's database installs a maker of its tables with
// every field the engine gives; without one, or when it makes none, the
// sheets show the tables the report's database fields name.
#include "fields/lists/FieldListTables.h"
#include "fields/lists/RDFieldItemLists.h"
#include "fields/lists/ReportFieldListTables.h"

#include <cstdint>
#include <memory>

class CSObArray;
class RDFieldManager;
class RDReportDefinition;

// The tables of the report's database; none when it has none to give.
using GroupSheetTablesMaker = std::unique_ptr<FieldListTableSource> (*)(RDReportDefinition& definition);
// Installs the maker (none: the report's own tables); returns the one before.
GroupSheetTablesMaker SetGroupSheetTablesMaker(GroupSheetTablesMaker maker);
// The installed maker's tables; none without one.
std::unique_ptr<FieldListTableSource> MakeGroupSheetTables(RDReportDefinition& definition);

// The tables an expert's field list shows, held for the life of its items.
class GroupSheetFieldSource {
public:
    // Empties `list`, then fills it with the report's field items as
    // `options` choose them and the database tree of the installed maker's
    // tables, else of the tables the report's fields name; memos and blobs
    // in the tree only with `memoAndBlob`. The list is emptied again on a
    // failure, which is returned.
    [[nodiscard]] uint32_t fill(RDReportDefinition& definition, RDFieldManager& manager,
        const FieldCollectOptions& options, bool memoAndBlob, CSObArray& list);

private:
    std::unique_ptr<FieldListTableSource> m_databaseTables;
    ReportFieldListTables m_reportTables;
};
