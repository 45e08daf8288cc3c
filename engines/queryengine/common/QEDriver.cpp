/*
 * Keeps one entry for each column, whatever the case of its name, with the largest mark given: 1
 * and 2 in either order leave 2.
 */
#include "engines/queryengine/common/QEDriver.h"

#include "engines/queryengine/common/QEObject.h"

#include <algorithm>

void MarkColumnKey(std::vector<QEColumnKey>& keys, const std::u16string& column, LONG mark)
{
    const auto found = std::find_if(
        keys.begin(), keys.end(), [&](const QEColumnKey& key) { return SameNameIgnoringCase(key.column, column); });
    if (found == keys.end())
        keys.push_back({column, mark});
    else
        found->mark = std::max(found->mark, mark);
}
