#pragma once
// The dialogs the designer's report-object interfaces (IDReportObject,
// IDSubreportObject, IDEditTextObject) open on one object: its Format
// Editor, the chart and cross-tab experts, the subreport link dialog and
// the format sheets of a text being edited in place. They belong to the
// host's user interface; without a host installed, the headless default
// counts what it was asked and cancels every one.
#include "foundation/fonts/CSFontDescription.h"
#include "platform/base/WinTypes.h"
#include "platform/user/MessageBox.h"

#include <cstdint>

class CSCommand;
class CrossTabDescription;
class RDChartObject;
class RDFieldFormat;
class RDChartStyle;
class RDValueGridDefinitionBase;
class RDReportDefinition;
class RDReportDocument;
class RDReportObject;
class RDSubreportObject;
class RDTextObject;
class RVTextEditor;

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
// group's, in its header or its footer; and the data the chart shows from
// then on, new and the caller's (none keeps the chart's own).
struct ChartExpertPlace {
    int32_t group = 0;
    bool header = true;
    RDValueGridDefinitionBase* grid = nullptr;
};

// The text format sheet (VTextFormatSheet) over the selection of a text
// object's in-place editor: in text mode for the text, in field mode for a
// selected string or memo field element.
enum class TextFormatSheetMode : int32_t {
    Text,
    Field,
};

struct TextFormatSheetRequest {
    TextFormatSheetMode mode = TextFormatSheetMode::Text;
    RDTextObject* object = nullptr;
    // The in-place editor whose selection the sheet shows and formats.
    RVTextEditor* editor = nullptr;
    HWND owner = nullptr;
    // "Text Format".
    int32_t captionId = 17008;
};

// What the user set on the text format sheet: the font attributes the
// description's mask names, the colour (0x00BBGGRR) when `setsColour`, and
// an LMAlignment (1 to 4) of the selected paragraphs unless 0.
struct TextFormatSheetChanges {
    CSFontDescription font;
    bool setsColour = false;
    uint32_t colour = 0;
    int32_t alignment = 0;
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
    // Runs the text format sheet: IDOK with `changes` what the user set,
    // else IDCANCEL.
    virtual int runTextFormatSheet(RDReportDocument& document, const TextFormatSheetRequest& request,
        TextFormatSheetChanges& changes) = 0;
    // Runs the field-element format sheet (VFieldElementFormatSheet) on
    // `format` (a copy the caller owns) for a field of `valueType`: IDOK
    // with it changed, else IDCANCEL.
    virtual int runFieldElementFormatSheet(HWND owner, RDReportDefinition& definition, int32_t valueType,
        RDFieldFormat& format) = 0;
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
    int runTextFormatSheet(RDReportDocument& document, const TextFormatSheetRequest& request,
        TextFormatSheetChanges& changes) override;
    int runFieldElementFormatSheet(HWND owner, RDReportDefinition& definition, int32_t valueType,
        RDFieldFormat& format) override;

    int dialogsAsked() const { return m_dialogsAsked; }

private:
    int m_dialogsAsked = 0;
};

// Installs the host (null restores the headless default) and returns the
// previous one; it must stay alive while installed.
IReportObjectDesignerHost* SetReportObjectDesignerHost(IReportObjectDesignerHost* host);
IReportObjectDesignerHost* GetReportObjectDesignerHost();
HeadlessReportObjectDesignerHost& GetHeadlessReportObjectDesignerHost();
