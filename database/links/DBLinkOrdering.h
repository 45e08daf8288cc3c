#pragma once
// The order in which the report's links go to the query engine, which is
// the order in which it joins their tables. Links that share tables stay
// together and a link goes next to the links that lead into or out of its
// tables; three options of the connection (DBConnectionOptions.h) reshape
// the result: inner joins first, links sorted by join type, or a
// breadth-first regrouping by level. Only reads: the links are unchanged
// and the result holds the same link objects.
#include "engines/queryengine/IQELink.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

// The aliases of the tables at the link's two ends: 14596 without a link,
// else the status of getLinkFromTable or getLinkToTable (DBLinkGroups.h).
[[nodiscard]] uint32_t getLinkTableAliases(IQELink* link, CString& fromAlias, CString& toAlias);

// `links` (no empty entry) in the order the engine is to join them, into
// `ordered`, which is emptied first and stays empty on every failure:
// 14596 when both sort options are set, 14594 when memory runs out, the
// status of a failing read of a link's ends, join type or comparison.
[[nodiscard]] uint32_t orderLinks(const std::vector<ComPtr<IQELink>>& links, std::vector<ComPtr<IQELink>>& ordered,
    uint16_t applyInnerJoinsFirst, uint16_t sortByJoinType, uint16_t sortByLevel);
