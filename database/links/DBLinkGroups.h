#pragma once
// How the report's tables fall into groups that links join, and the reads
// of a link's two tables and of a table's alias that the link ordering
// (DBLinkOrdering.h) shares. Only reads: no link or table is changed.
// Tables are told apart by their aliases, compared exactly (case counts).
#include "engines/queryengine/IQELink.h"
#include "engines/queryengine/IQETable.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

// The alias of `table`; empty without a table or when the engine fails.
CString getTableAlias(IQETable* table);

// The table of the link's from-field (to-field): 14596 without a link; a
// failing engine call, or a field that is no engine field, is reported
// through GetErrorInfoText and its status returned.
[[nodiscard]] uint32_t getLinkFromTable(IQELink* link, ComPtr<IQETable>& table);
[[nodiscard]] uint32_t getLinkToTable(IQELink* link, ComPtr<IQETable>& table);

// Whether one of `links` joins `first` to `second` (either may be null,
// which any table matches; both null: no). Without `directedOnly` a link
// from `second` to `first` joins them too. A link whose ends cannot be read
// neither joins nor separates; its failure is cleared.
bool tablesAreLinked(IQETable* first, IQETable* second, uint16_t directedOnly,
    const std::vector<ComPtr<IQELink>>& links);

// The number of groups `tables` fall into, two tables being in one group
// when links join them in either direction, directly or through others. An
// empty entry of `tables` is a group of its own; no tables are 0 groups.
// 14594 when memory runs out (the count is then left alone).
[[nodiscard]] uint32_t countLinkGroups(const std::vector<ComPtr<IQETable>>& tables,
    const std::vector<ComPtr<IQELink>>& links, uint32_t& groupCount);
