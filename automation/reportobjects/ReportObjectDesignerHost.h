#pragma once
// The dialogs the designer's report-object interfaces (IDReportObject,
// IDSubreportObject) open on one object: its Format Editor, the chart and
// cross-tab experts and the subreport link dialog. They belong to the
// host's user interface; without a host installed, the headless default
// counts what it was asked and cancels every one.
#include "platform/base/WinTypes.h"
#include "platform/user/MessageBox.h"

#include <cstdint>

class CSCommand;
class CrossTabDescription;
class RDChartObject;
class RDChartStyle;
class RDReportDefinition;
class RDReportDocument;
class RDReportObject;
class RDSubreportObject;

// The Format Editor sheet that opens for an object, by its kind.
enum class ReportObjectSheet : int32_t {
    FieldFormat, // VFieldFormatSheet, on the page of the field's value type
    Text,        // VTextPropertySheet
    Line,        // a sheet holding one VFormatLinePage
    Box,         // VFormatBoxSheet
    Picture,     // VPicturePropertySheet, for OLE and BLOB field objects
    Subreport,   // VSubreportPropertySheet
    Object,      // VObjectPropertySheet
};

struct ReportObjectSheetRequest {
    ReportObjectSheet sheet = ReportObjectSheet::Object;
    RDReportObject* object = nullptr;
    HWND owner = nullptr;
    // "Format Editor".
    int32_t captionId = 17006;
    // FieldFormat: the page to open first, 255 for none.
    int32_t fieldPage = 255;
    // Subreport: the object's changes are blocked.
    bool changesBlocked = false;
};

// Where the chart expert places a chart: the report area (group 0) or a
// group's, in its header or its footer.
struct ChartExpertPlace {
    int32_t group = 0;
    bool header = true;
};

class IReportObjectDesignerHost {
public:
    virtual ~IReportObjectDesignerHost() = default;
    // Runs the sheet modally: IDOK with `command` the one command carrying
    // the user's changes (none when nothing changed), else IDCANCEL.
    virtual int runFormatSheet(RDReportDocument& document, const ReportObjectSheetRequest& request,
        CSCommand*& command) = 0;
    // Runs the chart expert on `style` (a copy the caller owns): IDOK with
    // the style changed and `place` filled, else IDCANCEL.
    virtual int runChartExpert(HWND owner, RDReportDocument& document, RDChartObject& chart, RDChartStyle& style,
        ChartExpertPlace& place) = 0;
    // Runs the cross-tab expert on the object's description: IDOK with it
    // changed, else IDCANCEL.
    virtual int runCrossTabExpert(HWND owner, RDReportDefinition& definition, CrossTabDescription& description) = 0;
    // Runs the subreport link dialog: IDOK with `command` the one that
    // carries the new links (none when nothing changed), else IDCANCEL.
    virtual int runSubreportLinkDialog(HWND owner, RDReportDefinition& definition, RDSubreportObject& subreport,
        CSCommand*& command) = 0;
};

class HeadlessReportObjectDesignerHost : public IReportObjectDesignerHost {
public:
    int runFormatSheet(RDReportDocument& document, const ReportObjectSheetRequest& request,
        CSCommand*& command) override;
    int runChartExpert(HWND owner, RDReportDocument& document, RDChartObject& chart, RDChartStyle& style,
        ChartExpertPlace& place) override;
    int runCrossTabExpert(HWND owner, RDReportDefinition& definition, CrossTabDescription& description) override;
    int runSubreportLinkDialog(HWND owner, RDReportDefinition& definition, RDSubreportObject& subreport,
        CSCommand*& command) override;

    int dialogsAsked() const { return m_dialogsAsked; }

private:
    int m_dialogsAsked = 0;
};

// Installs the host (null restores the headless default) and returns the
// previous one; it must stay alive while installed.
IReportObjectDesignerHost* SetReportObjectDesignerHost(IReportObjectDesignerHost* host);
IReportObjectDesignerHost* GetReportObjectDesignerHost();
HeadlessReportObjectDesignerHost& GetHeadlessReportObjectDesignerHost();
