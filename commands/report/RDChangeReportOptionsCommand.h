#pragma once
// Sets the options of one report that the Report Options dialog edits,
// with its report part settings (the object name and data context a
// report-part link starts from), as one undoable step: the values in effect
// at setup are kept and put back by undo.
#include "commands/framework/RDReportCommand.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDReportDefinition;
class RDReportDocument;

// The values the dialog shows and writes.
struct ReportOptionsState {
    uint16_t useIndexForSpeed = 0;
    uint16_t convertNullFieldToDefault = 0;
    uint16_t convertOtherNullsToDefault = 0;
    uint16_t verifyOnEveryPrint = 0;
    uint16_t verifyStoredProcedures = 0;
    uint16_t saveDataWithReport = 0;
    uint16_t createGroupTree = 0;
    uint16_t performGroupingOnServer = 0;
    uint16_t suppressPrintingIfNoRecords = 0;
    uint16_t enableAsyncQuery = 0;
    uint16_t enableSelectDistinctRecords = 0;
    uint16_t selectDistinctForBrowsing = 0;
    uint16_t showAllHeadersOnDrillDown = 0;
    uint16_t alwaysSortLocally = 0;
    uint16_t displayAlertsOnRefresh = 0;
    uint16_t retainImageColourDepth = 0;
    uint16_t respectKeepGroupTogether = 0;
    int16_t convertDateTimeType = 0;
    uint16_t zoomMode = 0;
    uint16_t caseSensitiveSQLData = 0;
    // The report's report part bookmark: whether it has one, and its texts.
    bool hasBookmark = false;
    CString objectName;
    CString dataContext;

    static ReportOptionsState of(const RDReportDefinition& definition, const RDReportDocument& document);
    bool operator==(const ReportOptionsState& other) const = default;
};

class RDChangeReportOptionsCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDChangeReportOptionsCommand)
public:
    static constexpr int32_t NameId = 16693;

    RDChangeReportOptionsCommand(RDReportDocument* document, const ReportOptionsState& wanted);

    BOOL isUndoable() const override;
    [[nodiscard]] uint32_t setup() override;
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    // Writes through the definition's setters in the dialog's order; the
    // comparison mode follows the case-sensitive option.
    uint32_t apply(const ReportOptionsState& state);

    ReportOptionsState m_old;
    ReportOptionsState m_new;
};
