#pragma once
// The designer's answer to the editor seams of the automation layer: one
// factory that is both the designer editor factory and the report-object
// designer host, and hands each editor to the runner registered for its
// kind. A kind nobody registered keeps the headless answer (Cancel, nothing
// changed). Each family of sheets and dialogs registers its runners from
// its own Register...Editors function (DesignerEditors.h).
#include "automation/designer/DesignerEditorFactory.h"
#include "automation/reportobjects/ReportObjectDesignerHost.h"
#include "platform/mfc/core/CString.h"

#include <functional>
#include <map>
#include <vector>

class VObjectPropertySheet;

// One run of an object's Format Editor: the host's request, and the caption
// of the page to open on (empty: the request's start page). When no page
// has that caption the sheet is not shown: `startPageMissing` is set and
// `pageCaptions` names the pages there are.
struct ObjectSheetRun {
    ReportObjectSheetRequest request;
    CString startPageCaption;
    bool startPageMissing = false;
    std::vector<CString> pageCaptions;
};

class VDesignerEditorFactory : public DesignerEditorFactory, public IReportObjectDesignerHost {
public:
    using FormatEditorRunner =
        std::function<int32_t(RDReportDocument& document, const FormatEditorRequest& request, CSCommand*& command)>;
    using ObjectSheetRunner =
        std::function<int(RDReportDocument& document, ObjectSheetRun& run, CSCommand*& command)>;
    using SectionExpertInitRunner = std::function<uint32_t(RDReportDocument& document, int16_t sectionNumber)>;
    using SectionExpertRunner = std::function<int32_t(RDReportDocument& document, SectionExpertChanges& changes)>;
    using CssClassRunner =
        std::function<int32_t(RDReportDocument& document, HWND owner, int32_t& kind, CString& className)>;
    using TextFormatSheetRunner = std::function<int(RDReportDocument& document, const TextFormatSheetRequest& request,
        TextFormatSheetChanges& changes)>;
    using FieldElementSheetRunner = std::function<int(HWND owner, RDReportDefinition& definition, int32_t valueType,
        RDFieldFormat& format)>;
    using ChartExpertRunner = std::function<int(HWND owner, RDReportDocument& document, RDChartObject& chart,
        RDChartStyle& style, ChartExpertPlace& place)>;
    using CrossTabExpertRunner =
        std::function<int(HWND owner, RDReportDefinition& definition, CrossTabDescription& description)>;
    using SubreportLinkRunner = std::function<int(HWND owner, RDReportDefinition& definition,
        RDSubreportObject& subreport, CSCommand*& command)>;

    // The process's factory (registered runners live as long as it does).
    static VDesignerEditorFactory& instance();

    // Each registration replaces the runner of its kind; an empty one puts
    // the headless answer back.
    void registerFormatEditor(FormatEditorKind kind, FormatEditorRunner runner);
    void registerObjectSheet(ReportObjectSheet kind, ObjectSheetRunner runner);
    void registerSectionExpert(SectionExpertInitRunner init, SectionExpertRunner run);
    void registerCssClassDialog(CssClassRunner runner);
    void registerTextFormatSheet(TextFormatSheetRunner runner);
    void registerFieldElementSheet(FieldElementSheetRunner runner);
    void registerChartExpert(ChartExpertRunner runner);
    void registerCrossTabExpert(CrossTabExpertRunner runner);
    void registerSubreportLinkDialog(SubreportLinkRunner runner);

    bool hasFormatEditor(FormatEditorKind kind) const { return m_formatEditors.count(kind) != 0; }
    bool hasObjectSheet(ReportObjectSheet kind) const { return m_objectSheets.count(kind) != 0; }

    // The Format Editor on one object with a start page chosen by caption;
    // IDCANCEL (nothing shown) when no runner is registered for its kind.
    int runObjectSheet(RDReportDocument& document, ObjectSheetRun& run, CSCommand*& command);

    // DesignerEditorFactory.
    int32_t runFormatEditor(RDReportDocument& document, const FormatEditorRequest& request,
        CSCommand*& command) override;
    [[nodiscard]] uint32_t initSectionExpert(RDReportDocument& document, int16_t sectionNumber) override;
    int32_t runSectionExpert(RDReportDocument& document, SectionExpertChanges& changes) override;
    int32_t runCssClassDialog(RDReportDocument& document, HWND owner, int32_t& kind, CString& className) override;

    // IReportObjectDesignerHost.
    int runFormatSheet(RDReportDocument& document, const ReportObjectSheetRequest& request,
        CSCommand*& command) override;
    int runChartExpert(HWND owner, RDReportDocument& document, RDChartObject& chart, RDChartStyle& style,
        ChartExpertPlace& place) override;
    int runCrossTabExpert(HWND owner, RDReportDefinition& definition, CrossTabDescription& description) override;
    int runSubreportLinkDialog(HWND owner, RDReportDefinition& definition, RDSubreportObject& subreport,
        CSCommand*& command) override;
    int runTextFormatSheet(RDReportDocument& document, const TextFormatSheetRequest& request,
        TextFormatSheetChanges& changes) override;
    int runFieldElementFormatSheet(HWND owner, RDReportDefinition& definition, int32_t valueType,
        RDFieldFormat& format) override;

private:
    std::map<FormatEditorKind, FormatEditorRunner> m_formatEditors;
    std::map<ReportObjectSheet, ObjectSheetRunner> m_objectSheets;
    SectionExpertInitRunner m_sectionExpertInit;
    SectionExpertRunner m_sectionExpert;
    CssClassRunner m_cssClassDialog;
    TextFormatSheetRunner m_textFormatSheet;
    FieldElementSheetRunner m_fieldElementSheet;
    ChartExpertRunner m_chartExpert;
    CrossTabExpertRunner m_crossTabExpert;
    SubreportLinkRunner m_subreportLinkDialog;
};

// The sheet of an object's kind, as the designer opens it for that object:
// field objects (but OLE and BLOB fields) the field sheet on their value
// type's page, text, line, box, picture and subreport objects their own,
// anything else the general object sheet.
ReportObjectSheetRequest ObjectSheetRequestFor(RDReportObject& object);

// What every sheet runner does with its sheet: opens it on the run's start
// page caption (telling the run when there is none), and after OK asks it
// for the command of what changed. The sheet's answer (IDOK, IDCANCEL).
int RunPreparedObjectSheet(VObjectPropertySheet& sheet, RDReportDocument& document, ObjectSheetRun& run,
    CSCommand*& command);
