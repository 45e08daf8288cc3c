/*
 * Ties the report view settings to their stored values. The constructor registers most members
 * with the base class by value name and address, so the base load, save and description cover
 * them. The two values under NewReportSubkey are not registered, so load, save and describeValues
 * each handle them separately after calling the base.
 */
#include "automation/shared/ReportViewOptions.h"

#include "database/engine/DBDatabaseOptions.h"
#include "foundation/utilities/OptionGroupRegistry.h"

namespace {

constexpr int32_t SmallestGridSize = 15;
// Equals gridSize's initial value in ReportViewValues.
constexpr int32_t ReplacedGridSize = 120;
constexpr int32_t SmallestBoundedNumber = 60;

} // namespace

ReportViewOptions* ReportViewOptions::s_instance = nullptr;

// Both bases are complete before this body runs, so the registered members already hold their
// defaults.
ReportViewOptions::ReportViewOptions() : LumoraReportsOptions(Subkey, 1)
{
    addShortOption(u"MaxSubreportTabTextChars", &maxSubreportTabTextChars);
    addTwipOption(u"GridSize", &gridSize);
    addBooleanOption(u"GridVisibleInEditWin", &gridVisibleInEditWin);
    addBooleanOption(u"SnapToGrid", &snapToGrid);
    addBooleanOption(u"ShowRulerInEditWin", &showRulerInEditWin);
    addBooleanOption(u"ShowHiddenSectionInEditWin", &showHiddenSectionInEditWin);
    addBooleanOption(u"ShowToolTipInEditWin", &showToolTipInEditWin);
    addBooleanOption(u"ShowToolTipInPrintWin", &showToolTipInPrintWin);
    addBooleanOption(u"ShowObjectsNames", &showObjectsNames);
    addBooleanOption(u"ShowFieldView", &showFieldView);
    addBooleanOption(u"AddViewer", &addViewer);
    addBooleanOption(u"SetViewerStartupPage", &setViewerStartupPage);
    addBooleanOption(u"PromptToAddViewer", &promptToAddViewer);
    addBooleanOption(u"ShowFields", &showFields);
    addBooleanOption(u"UpdateRepositoryObjects", &updateRepositoryObjects);
    addShortOption(u"UseBitmapBuffer", &useBitmapBuffer);
    addColourOption(u"SuppressedFieldTextColour", &suppressedFieldTextColour);
    addColourOption(u"SuppressedFieldBackColour", &suppressedFieldBackColour);
    addBooleanOption(u"ShowPageBreaksInWidePages", &showPageBreaksInWidePages);
    addBooleanOption(u"SaveThumbnail", &saveThumbnail);
}

ReportViewOptions* ReportViewOptions::getInstance()
{
    return GetOptionGroups().instanceOf(s_instance, Subkey);
}

void ReportViewOptions::load()
{
    // Has to run first: the checks below and the database setting work on the loaded values.
    LumoraReportsOptions::load();
    readBooleanValue(NewReportSubkey, u"UseFrontEndDialog", useFrontEndDialog);
    readShortValue(NewReportSubkey, u"DefaultDataType", defaultDataType);
    // Too small a size is replaced, not raised to the limit: 14 becomes 120, while 15 stays 15.
    if (gridSize < SmallestGridSize)
        gridSize = ReplacedGridSize;
    // This number is not read from storage; the check raises the value in memory, so 59 becomes
    // 60.
    if (boundedNumber < SmallestBoundedNumber)
        boundedNumber = SmallestBoundedNumber;
    DBDatabaseOptions::setUpdateRepositoryObjects(updateRepositoryObjects != 0);
}

void ReportViewOptions::save()
{
    LumoraReportsOptions::save();
    // Fresh values supply the built-in defaults, 1 and 0, because the group's own members may have
    // changed since.
    const ReportViewValues unstored;
    saveWhenChanged(NewReportSubkey, u"UseFrontEndDialog", useFrontEndDialog, unstored.useFrontEndDialog,
                    readBooleanValue, writeBooleanValue);
    saveWhenChanged(NewReportSubkey, u"DefaultDataType", defaultDataType, unstored.defaultDataType, readShortValue,
                    writeShortValue);
}

void ReportViewOptions::describeValues(std::vector<OptionValueDescription>& values) const
{
    LumoraReportsOptions::describeValues(values);
    // Any non-zero value is described as Yes.
    describeValue(values, NewReportSubkey, u"UseFrontEndDialog", useFrontEndDialog ? u"Yes" : u"No", REG_SZ);
    describeValue(values, NewReportSubkey, u"DefaultDataType", CString::FromUtf8(std::to_string(defaultDataType)),
                  REG_DWORD);
}
