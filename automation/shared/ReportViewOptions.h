#pragma once
// The designer's option group "ReportView": the design and preview windows'
// settings, and what new reports start with. One process-wide group, made and
// read (machine default, then the user's value) the first time it is asked
// for; the options pages and the designer interfaces change it in memory and
// the engine's shut-down writes back what changed.
#include "foundation/utilities/LumoraReportsOptions.h"

#include <cstdint>

// The group's values, apart from their registry binding so that a caller
// can keep and restore them.
struct ReportViewValues {
    int16_t maxSubreportTabTextChars = 50;
    // In twips; a stored size below 15 is read as 120.
    int32_t gridSize = 120;
    int16_t gridVisibleInEditWin = 0;
    int16_t snapToGrid = 1;
    int16_t showRulerInEditWin = 1;
    int16_t showHiddenSectionInEditWin = 1;
    int16_t showToolTipInEditWin = 1;
    int16_t showToolTipInPrintWin = 1;
    int16_t showObjectsNames = 0;
    int16_t showFieldView = 1;
    int16_t addViewer = 1;
    int16_t setViewerStartupPage = 1;
    int16_t promptToAddViewer = 1;
    // Field objects show their fields' names rather than sample values.
    int16_t showFields = 1;
    int16_t updateRepositoryObjects = 0;
    int16_t useBitmapBuffer = 1;
    uint32_t suppressedFieldTextColour = 0x969696;
    uint32_t suppressedFieldBackColour = 0xFFFFFF;
    int16_t showPageBreaksInWidePages = 1;
    int16_t saveThumbnail = 0;
    // Kept under the subkey "NewReportOptions".
    int16_t useFrontEndDialog = 1;
    int16_t defaultDataType = 0;

    // Held only in memory. The preview start of new reports: 0 full size,
    // 1 fit width, 2 fit page.
    int16_t previewStart = 0;
    // Whether new reports create a group tree.
    int16_t createGroupTree = 1;
    // A number the group keeps at 60 or more.
    int32_t boundedNumber = 300;
    // Ten flags of the designer's own; the eighth is cleared by the insert
    // subreport pages, the tenth is the default of a new report's option to
    // display alerts on refresh.
    int16_t viewFlags[10] = {0, 1, 0, 0, 0, 1, 1, 0, 0, 1};
};

class ReportViewOptions : public LumoraReportsOptions, public ReportViewValues {
public:
    static constexpr const char16_t* Subkey = u"ReportView";
    static constexpr const char16_t* NewReportSubkey = u"NewReportOptions";
    static constexpr int32_t InsertSubreportFlag = 7;
    static constexpr int32_t DisplayAlertsOnRefreshFlag = 9;

    ReportViewOptions();
    using ReportViewValues::operator=;

    // The group; none when it cannot be made.
    static ReportViewOptions* getInstance();

    // The base load, the two values of "NewReportOptions", then the fix-ups:
    // a "GridSize" below 15 becomes 120, the bounded number at least 60.
    void load() override;
    void save() override;
    void describeValues(std::vector<OptionValueDescription>& values) const override;

private:
    static ReportViewOptions* s_instance;
};
