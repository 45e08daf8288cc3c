#pragma once
// Where the database tree of the group sheets takes its tables. The host
// that reads the report's database installs a maker of its tables with
// every field the engine gives; without one, or when it makes none, the
// sheets show the tables the report's database fields name.
#include "fields/lists/FieldListTables.h"

#include <cstdint>
#include <memory>

class RDReportDefinition;

// The tables of the report's database; none when it has none to give.
using GroupSheetTablesMaker = std::unique_ptr<FieldListTableSource> (*)(RDReportDefinition& definition);
// Installs the maker (none: the report's own tables); returns the one before.
GroupSheetTablesMaker SetGroupSheetTablesMaker(GroupSheetTablesMaker maker);
// The installed maker's tables; none without one.
std::unique_ptr<FieldListTableSource> MakeGroupSheetTables(RDReportDefinition& definition);
