/*
 * Moves the "Reporting" page's values between the model and the shared option groups, and holds
 * two rules the page relies on: the syntax must be one the list offers, and database nulls are not
 * converted while grouping runs on the server. Loading and storing treat each group separately, so
 * one that is absent does not stop the others.
 */
#include "designer/formula/VFileOptReportingPageModel.h"

#include "automation/shared/DBManagerOptions.h"
#include "automation/shared/FormulaEditorOptions.h"
#include "automation/shared/NewObjectOptions.h"
#include "automation/shared/ReportViewOptions.h"
#include "automation/shared/SavedDataOptions.h"

namespace {

int16_t low16(int32_t value)
{
    // Values in the int16_t range pass unchanged; above it the sign can flip, so 40000 becomes
    // -25536.
    return static_cast<int16_t>(value & 0xFFFF);
}

} // namespace

void VFileOptReportingPageModel::loadFromOptions()
{
    // When a group is absent, the members it would fill keep their current values.
    if (const DBManagerOptions* database = DBManagerOptions::getInstance()) {
        m_convertDatabaseNulls = database->convertDatabaseNullToDefault;
        m_convertOtherNulls = database->convertOtherNullsToDefault;
        m_alwaysSortLocally = database->alwaysSortLocally;
        m_showAllHeadersOnDrillDown = database->showAllHeadersOnDrillDown;
        m_recordsThreshold = database->nRecordsThreshold;
    }
    if (const SavedDataOptions* saved = SavedDataOptions::getInstance()) {
        m_discardSavedData = saved->discardDataSavedWithReport;
        m_keepImageColourDepth = saved->keepImageColourDepth;
        m_use70TextCompatibility = saved->use70TextCompatability;
    }
    if (const ReportViewOptions* view = ReportViewOptions::getInstance())
        m_saveThumbnail = view->saveThumbnail;
    // The syntax is taken as stored and may lie outside the list until fitSyntaxToList has run.
    if (const FormulaEditorOptions* workshop = FormulaEditorOptions::getInstance())
        m_formulaSyntax = workshop->formulaLanguageSyntax;
}

void VFileOptReportingPageModel::storeToOptions() const
{
    if (DBManagerOptions* database = DBManagerOptions::getInstance()) {
        database->convertDatabaseNullToDefault = low16(m_convertDatabaseNulls);
        database->convertOtherNullsToDefault = low16(m_convertOtherNulls);
        database->alwaysSortLocally = low16(m_alwaysSortLocally);
        database->showAllHeadersOnDrillDown = low16(m_showAllHeadersOnDrillDown);
        database->nRecordsThreshold = low16(m_recordsThreshold);
    }
    if (SavedDataOptions* saved = SavedDataOptions::getInstance()) {
        saved->discardDataSavedWithReport = low16(m_discardSavedData);
        saved->keepImageColourDepth = low16(m_keepImageColourDepth);
        saved->use70TextCompatability = low16(m_use70TextCompatibility);
    }
    if (ReportViewOptions* view = ReportViewOptions::getInstance())
        view->saveThumbnail = low16(m_saveThumbnail);
    if (FormulaEditorOptions* workshop = FormulaEditorOptions::getInstance())
        workshop->formulaLanguageSyntax = m_formulaSyntax;
    if (NewObjectOptions* objects = NewObjectOptions::getInstance())
        objects->reimportSubrptsOnFileOpen = low16(m_reimportSubreports);
}

void VFileOptReportingPageModel::loadReimportFlag()
{
    if (const NewObjectOptions* objects = NewObjectOptions::getInstance())
        m_reimportSubreports = objects->reimportSubrptsOnFileOpen;
}

void VFileOptReportingPageModel::fitSyntaxToList()
{
    // A stored syntax of 2, for example, becomes 0. The member itself changes, so a later
    // storeToOptions writes the corrected value.
    if (m_formulaSyntax < LumoraSyntax || m_formulaSyntax > BasicSyntax)
        m_formulaSyntax = LumoraSyntax;
}

bool VFileOptReportingPageModel::isGroupingOnServer() const
{
    // The pointer is read at each call, so a change on the other page counts at once. When set, it
    // wins over the group even if it holds 0.
    if (m_groupingSource)
        return *m_groupingSource != 0;
    const DBManagerOptions* database = DBManagerOptions::getInstance();
    // Without the group, grouping counts as off.
    return database && database->groupingOnServer != 0;
}

void VFileOptReportingPageModel::onActivated()
{
    // The earlier value is not kept: when grouping is turned off again, the conversion stays off
    // until it is set anew.
    if (isGroupingOnServer())
        m_convertDatabaseNulls = 0;
}
