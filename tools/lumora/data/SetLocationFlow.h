#pragma once
// `lumora set-location`'s work, as the set datasource location dialog does
// it: every connection of the report and its subreports replaced by the
// target connection (a connection by a connection), or, with a table's
// alias, that table alone moved to it (tables to a connection).
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDReportDefinition;
struct IQEConnection;

struct RelocationOutcome {
    bool changed = false;
    // Some table found no counterpart of its name in the target.
    bool someUnmatched = false;
};

// 31812 when `onlyAlias` names no table of the report.
[[nodiscard]] uint32_t RelocateReportTables(RDReportDefinition& definition, IQEConnection* target,
    const CString& onlyAlias, RelocationOutcome& outcome);
