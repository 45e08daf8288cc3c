#pragma once
// What `lumora query` tells of the report's query beyond its statement:
// the record selection it is given for the run, and with --explain the
// grouping analysis's reasons and the selection's field-range tree as the
// first pass's query set-up builds it, written as lines before the SQL.
#include <cstdint>
#include <string>
#include <vector>

class DBDataInterface;
class DSDataSourceParameters;
class RDReportDefinition;

// Gives the report the record selection `selection` for this run (none:
// the report's own) and compiles the selection: one that does not compile
// would restrict nothing on the server, and so let every record through.
// The compiler's failure.
[[nodiscard]] uint32_t GiveReportSelection(RDReportDefinition& definition, const std::string* selection);

// Appends the explanation to `lines`: the grouping analysis, and the
// selection's tree for the server with the data source's `parameters`
// (none: no values). The analysis's or the selection's failure.
[[nodiscard]] uint32_t ExplainReportQuery(RDReportDefinition& definition, DBDataInterface& data,
    const DSDataSourceParameters* parameters, std::vector<std::string>& lines);
