#pragma once
// The values of the options' "Reporting" page: how data is read (null
// conversion, local sorting, saved data, subreports, drill-down headers),
// what a saved report keeps and the formula language new formulas start in.
// Loaded from "DatabaseOptions", "SavedData", "ReportView" and "Formula
// Workshop" before the sheet runs (a group that cannot be had is skipped on
// both sides); written back only when the sheet is confirmed.
#include <cstdint>

class VFileOptReportingPageModel {
public:
    static constexpr int32_t LumoraSyntax = 0;
    static constexpr int32_t BasicSyntax = 1;

    void loadFromOptions();
    // Each value's low 16 bits back into its group, the values the page has
    // no control for unchanged; "ReimportSubrptsOnFileOpen" into "NewObject".
    void storeToOptions() const;
    // The re-import flag from "NewObject", as the window's start takes it.
    void loadReimportFlag();
    // The syntax the list shows: one it does not list shows as the first.
    void fitSyntaxToList();
    // The page shown again: with grouping on the server the database's
    // nulls are not converted. The grouping is the Database page's value
    // when the sheet has one (it may be changed and not yet confirmed),
    // else the group's.
    void onActivated();
    bool isGroupingOnServer() const;
    // The Database page's grouping value, which outlives this page; none:
    // the group's.
    void setGroupingSource(const int32_t* grouping) { m_groupingSource = grouping; }

    int32_t m_convertDatabaseNulls = 0;
    int32_t m_convertOtherNulls = 0;
    int32_t m_alwaysSortLocally = 0;
    int32_t m_discardSavedData = 0;
    int32_t m_reimportSubreports = 0;
    int32_t m_showAllHeadersOnDrillDown = 0;
    int32_t m_saveThumbnail = 0;
    int32_t m_keepImageColourDepth = 0;
    int32_t m_recordsThreshold = 0;
    int32_t m_use70TextCompatibility = 0;
    int16_t m_formulaSyntax = LumoraSyntax;

private:
    const int32_t* m_groupingSource = nullptr;
};
