#pragma once
// The filters the database file dialogs offer: the user's default filter
// (the "DatabaseSelector" of the database options) and then the file kinds
// of the string table.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

struct DatabaseFileFilter {
    CString description;
    CString pattern;
};

// Fills `list` (emptied first) and `count`: entry 0 is "User Default " with
// the database options' filter (empty when the group cannot be had), then
// the pairs of strings 26008 and 26009, 26010 and 26011 and so on while both
// exist and neither is a single blank, up to 26044 and 26045. 1, or 0 with
// nothing listed when the first description cannot be loaded.
int32_t BuildDatabaseFileFilterList(std::vector<DatabaseFileFilter>& list, int32_t& count);
// Releases the texts of such a list.
void FreeDatabaseFileFilterList(std::vector<DatabaseFileFilter>& list, int32_t& count);
