/*
 * Copies the page's values out of the options object and back, converting them on the way: numbers
 * are cut to their low 16 bits when stored, and the two name patterns to a fixed-size array. Both
 * directions look the options object up anew, and without one a load leaves the members at the
 * values they had.
 */
#include "designer/database/VFileOptDatabasePageModel.h"

#include "automation/shared/DBManagerOptions.h"

#include <algorithm>

namespace {

// Cuts the text to fit and always ends it with a null. If PatternSize were 8, a text of 10
// characters would keep its first 7; an empty text leaves just the terminator.
void copyPattern(const CString& text, char16_t (&pattern)[TableFetchOptions::PatternSize])
{
    const size_t length = std::min<size_t>(static_cast<size_t>(text.GetLength()), TableFetchOptions::PatternSize - 1);
    std::copy_n(text.GetString(), length, pattern);
    pattern[length] = u'\0';
}

// Keeps the low 16 bits and reads them as signed: 2 stays 2, -1 stays -1, 65535 becomes -1 and
// 65536 becomes 0.
int16_t low16(int32_t value)
{
    return static_cast<int16_t>(value & 0xFFFF);
}

} // namespace

void VFileOptDatabasePageModel::loadFromOptions()
{
    const DBManagerOptions* options = DBManagerOptions::getInstance();
    if (!options)
        return;
    const TableFetchOptions& fetch = options->tableFetchOptions;
    m_includeBaseTable = fetch.includeBaseTable;
    m_includeView = fetch.includeView;
    m_includeSystemTable = fetch.includeSystemTable;
    m_includeSynonym = fetch.includeSynonym;
    m_includeStoredProcedure = fetch.includeStoredProcedure;
    m_tableNameLike = CString(fetch.tableNameLike);
    m_ownerNameLike = CString(fetch.ownerNameLike);
    // The cast to unsigned turns a stored -1 into 65535, which low16 turns back into -1 when the
    // value is stored.
    m_displayMode = static_cast<uint16_t>(options->displayDBFieldBy);
    m_sortTableNames = options->sortTableNames;
    m_sortFieldNames = options->sortFieldNames;
    m_indexSpeed = options->indexSpeed;
    m_groupingOnServer = options->groupingOnServer;
    // The option has the opposite sense of the box: 0 checks it and any other value clears it.
    // Storing reverses this and writes just 0 or 1.
    m_caseInsensitive = options->caseSensitiveSQLData == 0;
    m_browseDistinct = options->browseDistinct;
    m_doAsyncQuery = options->doAsyncQuery;
    m_verifyOnFirstRefresh = options->verifyOnFirstRefresh;
    m_verifyStoredProcedures = options->verifyStoredProceduresOnFirstRefresh;
    m_verifyWhenDriverUpgraded = options->verifyWhenDBDriverUpgraded;
}

void VFileOptDatabasePageModel::storeToOptions()
{
    DBManagerOptions* options = DBManagerOptions::getInstance();
    if (!options)
        return;
    TableFetchOptions& fetch = options->tableFetchOptions;
    fetch.includeBaseTable = low16(m_includeBaseTable);
    fetch.includeView = low16(m_includeView);
    fetch.includeSystemTable = low16(m_includeSystemTable);
    fetch.includeSynonym = low16(m_includeSynonym);
    fetch.includeStoredProcedure = low16(m_includeStoredProcedure);
    copyPattern(m_tableNameLike, fetch.tableNameLike);
    copyPattern(m_ownerNameLike, fetch.ownerNameLike);
    options->setDisplayDBFieldBy(low16(m_displayMode));
    // Both comparisons must come before the assignments below, after which old and new would be
    // equal. A flag is set but not cleared here, so a change noted by an earlier store stays
    // noted.
    if (low16(m_sortFieldNames) != options->sortFieldNames)
        options->fieldSortChanged = 1;
    if (low16(m_sortTableNames) != options->sortTableNames)
        options->tableSortChanged = 1;
    options->sortFieldNames = low16(m_sortFieldNames);
    options->sortTableNames = low16(m_sortTableNames);
    options->caseSensitiveSQLData = m_caseInsensitive ? 0 : 1;
    options->indexSpeed = low16(m_indexSpeed);
    options->groupingOnServer = low16(m_groupingOnServer);
    options->doAsyncQuery = low16(m_doAsyncQuery);
    options->browseDistinct = low16(m_browseDistinct);
    options->verifyOnFirstRefresh = low16(m_verifyOnFirstRefresh);
    options->verifyStoredProceduresOnFirstRefresh = low16(m_verifyStoredProcedures);
    options->verifyWhenDBDriverUpgraded = low16(m_verifyWhenDriverUpgraded);
}
