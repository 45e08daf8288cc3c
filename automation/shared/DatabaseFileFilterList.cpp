/*
 * Builds the dialogs' filter list from the user's own filter followed by pairs of string table
 * entries, ending at the first incomplete pair, with the count taken from the finished list.
 */
#include "automation/shared/DatabaseFileFilterList.h"

#include "automation/shared/DBManagerOptions.h"
#include "foundation/strings/CSString.h"

namespace {

constexpr uint32_t UserDefaultFilterId = 16869;
constexpr uint32_t FirstFilterId = 26008;
constexpr uint32_t LastFilterId = 26044;

// The string, or none when it is missing or a single blank.
bool filterText(uint32_t id, CString& text)
{
    CSString loaded;
    if (!loaded.loadStringSafe(id) || loaded == u" ")
        return false;
    text = loaded;
    return true;
}

} // namespace

int32_t BuildDatabaseFileFilterList(std::vector<DatabaseFileFilter>& list, int32_t& count)
{
    list.clear();
    count = 0;
    CSString userDefault;
    if (!userDefault.loadStringSafe(UserDefaultFilterId))
        return 0;
    const DBManagerOptions* options = DBManagerOptions::getInstance();
    list.push_back({userDefault, options ? options->databaseSelector : CString()});
    // Each step covers a description and the pattern at the next id, so the last round reads 26044
    // and 26045 and at most 19 pairs are added.
    for (uint32_t id = FirstFilterId; id <= LastFilterId; id += 2) {
        DatabaseFileFilter filter;
        if (!filterText(id, filter.description) || !filterText(id + 1, filter.pattern))
            break;
        list.push_back(filter);
    }
    count = static_cast<int32_t>(list.size());
    return 1;
}

void FreeDatabaseFileFilterList(std::vector<DatabaseFileFilter>& list, int32_t& count)
{
    list.clear();
    // Clearing alone keeps the vector's storage; this asks for it to be given back.
    list.shrink_to_fit();
    count = 0;
}
