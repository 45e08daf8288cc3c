#pragma once
// The values of the options' "Database" page: how tables and fields are
// labelled and sorted, what the data explorer lists, and how the server is
// used and the report verified. Loaded from "DatabaseOptions" before the
// sheet runs and written back only when the sheet is confirmed, so that a
// cancelled sheet keeps none of them, even after the page was left.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class VFileOptDatabasePageModel {
public:
    // Every value from the group (the case-insensitive box when
    // "CaseSensitiveSQLData" is 0); nothing without the group.
    void loadFromOptions();
    // Every value into the group, the sort-changed flags set where a sort
    // changes; "DisplayDBFieldBy" (its low 16 bits) is written to the profile
    // at once, as the field lists read it. Nothing without the group.
    void storeToOptions();

    void onShowName() { m_displayMode = 0; }
    void onShowDescription() { m_displayMode = 1; }
    void onShowBoth() { m_displayMode = 2; }
    // Grouping on the server follows the index option: it starts off each
    // time the index option is clicked.
    void onIndexSpeedClicked() { m_groupingOnServer = 0; }

    int32_t m_includeBaseTable = 0;
    int32_t m_includeView = 0;
    int32_t m_includeSystemTable = 0;
    int32_t m_includeSynonym = 0;
    int32_t m_includeStoredProcedure = 0;
    CString m_tableNameLike;
    CString m_ownerNameLike;
    // The position of the chosen radio; -1 when none is chosen (also before
    // the options are loaded).
    int32_t m_displayMode = -1;
    int32_t m_sortTableNames = 1;
    int32_t m_sortFieldNames = 0;
    int32_t m_indexSpeed = 0;
    int32_t m_groupingOnServer = 0;
    int32_t m_caseInsensitive = 0;
    int32_t m_browseDistinct = 1;
    int32_t m_doAsyncQuery = 0;
    int32_t m_verifyOnFirstRefresh = 1;
    int32_t m_verifyStoredProcedures = 0;
    int32_t m_verifyWhenDriverUpgraded = 1;
};
