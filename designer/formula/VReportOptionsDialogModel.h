#pragma once
// What the Report Options dialog edits apart from its window: the options
// of one report as the dialog shows them, which boxes the server's
// capabilities and the read-only flag enable, the pasting of a copied
// report-part link, the command that writes the confirmed values as one
// undoable step and which of them call for refreshing the data or the
// date-time handling.
#include "commands/report/RDChangeReportOptionsCommand.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CSCommand;
class RDReportDefinition;
class RDReportDocument;

// The report-part link the designer copied last: the "PasteReportPartInfo"
// values of the designer's option group.
struct PasteReportPartLink {
    CString reportURI;
    CString objectName;
    CString dataContext;
    CString previewDataContext;

    // The link as the option group holds it now; false without one.
    static bool read(PasteReportPartLink& link);
};

class VReportOptionsDialogModel {
public:
    // The server capabilities the dialog asks of the report's data.
    static constexpr int32_t CanPushDownGrouping = 2;
    static constexpr int32_t CanDoSelectDistinct = 6;
    // The paste button's menu items; -1 is the button face.
    static constexpr int32_t ContextReportPartItem = 40022;
    static constexpr int32_t DesignViewReportPartItem = 40023;
    static constexpr int32_t PreviewReportPartItem = 40024;
    static constexpr int32_t ButtonFace = -1;
    // The zoom list's entries: "Full Size", "Fit Width", "Fit Page".
    static int32_t zoomModeToSelection(uint16_t zoomMode);
    static uint16_t selectionToZoomMode(int32_t selection);

    // A capability's answer: asked without error, and yes.
    struct Capability {
        bool answered = false;
        bool yes = false;
    };

    // `link` is the copied link (none when nothing was copied).
    VReportOptionsDialogModel(const RDReportDefinition& definition, const RDReportDocument& document,
        const PasteReportPartLink* link, Capability grouping, Capability distinct);

    ReportOptionsState& values() { return m_values; }
    const ReportOptionsState& values() const { return m_values; }
    const ReportOptionsState& initialValues() const { return m_initial; }

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on) { m_readOnly = on; }
    // A main report may have report part settings; a subreport not.
    bool mayHaveReportPartSettings() const { return m_mainReport; }
    bool isLinkPasteable() const { return m_pasteable; }
    bool offersPreviewReportPart() const { return m_link && !m_link->previewDataContext.IsEmpty(); }
    const CString& getGeneralisedDataContext() const { return m_generalisedContext; }

    // The enables the dialog shows now.
    bool isGroupingOnServerEnabled() const;
    bool isConvertNullEnabled() const;
    bool isSelectDistinctEnabled() const;
    bool isDateTimeListShown() const { return m_initial.convertDateTimeType != 2; }
    bool areReportPartControlsEnabled() const { return m_mainReport && !m_readOnly; }
    bool isPasteEnabled() const { return areReportPartControlsEnabled() && m_pasteable; }

    // "Use Indexes Or Server For Speed" clicked: grouping on the server
    // becomes possible only with it and the server's push-down, and starts
    // unchecked.
    void useIndexClicked(bool checked);
    // "Perform Grouping On Server" clicked: the null conversion is cleared,
    // and offered again once grouping on the server is off.
    void groupingOnServerClicked(bool checked);
    // The link's object name and data context (the preview context for the
    // face and "Preview Report Part", the generalised one for "Context
    // Report Part"); false when nothing may be pasted.
    bool pasteLink(int32_t item);

    // The command writing the values; none when it cannot be made.
    CSCommand* makeCommand(RDReportDocument& document) const;
    // Date-time conversion changed; any other option the data depends on.
    bool isDateTimeChanged() const;
    bool isDataChanged() const;

private:
    ReportOptionsState m_initial;
    ReportOptionsState m_values;
    const PasteReportPartLink* m_link;
    Capability m_grouping;
    Capability m_distinct;
    bool m_readOnly = false;
    bool m_mainReport = true;
    bool m_pasteable = false;
    CString m_generalisedContext;
};
