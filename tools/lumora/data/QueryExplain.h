#pragma once
// What `lumora query` asks of the server beyond the fields: the report's
// record selection as the engine's condition, and with --explain the
// grouping analysis's reasons and the selection's field-range tree,
// written as lines before the SQL.
#include <cstdint>
#include <string>
#include <vector>

class DBDataInterface;
class DBDatabaseQuery;
class RDReportDefinition;

// Gives the report the record selection `selection` for this run (none:
// the report's own), hands the selection's condition to `query` (nothing
// when the selection restricts nothing on the server) and, with
// `explain`, appends the explanation to `lines`. The selection's or the
// engine's failure.
[[nodiscard]] uint32_t RestrictReportQuery(RDReportDefinition& definition, DBDataInterface& data,
    DBDatabaseQuery& query, const std::string* selection, bool explain, std::vector<std::string>& lines);
