#pragma once
// The seam through which the designer interface opens the designer's
// formatting editors (the format editor sheets, the section expert, the
// CSS class dialog). The designer installs its factory; until it does, the
// headless default answers every editor as its Cancel button would, so a
// host without a designer sees nothing change. A test installs a double
// that answers OK with the values it was given.
#include "commands/sections/RDFormatSectionCommand.h"
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"
#include "objects/text/RDTextObject.h"

#include <cstdint>
#include <vector>

class CSCommand;
class RDAdornmentType;
class RDFieldFormat;
class RDFontColour;
class RDReportDocument;
class RDReportObjectFormat;
class RDReportObjectList;
struct SelectionFontDescription;

// The editor sheet that opens for a selection.
enum class FormatEditorKind : int32_t {
    FieldFormat, // VFieldFormatSheet, with the pages of one representative value type
    FieldText,   // VFormatFieldTextSheet, given the text and the field objects apart
    Text,        // VTextPropertySheet
    Subreport,   // VSubreportPropertySheet
    Object,      // VObjectPropertySheet, the general object editor
    Line,        // a sheet holding one VFormatLinePage
    Box,         // VFormatBoxSheet
    LineAndBox,  // the line page on its line-and-box template
};

// What an editor is opened with. The records are the selection's merged
// values, the caller's, alive while the editor runs; a record the editor
// does not take is null.
struct FormatEditorRequest {
    FormatEditorKind editor = FormatEditorKind::Object;
    int32_t captionId = 0;
    // The page's template and caption (line pages only; 0 for the page's
    // own).
    int32_t pageTemplateId = 0;
    int32_t pageCaptionId = 0;
    HWND owner = nullptr;
    const RDReportObjectList* objects = nullptr;
    const RDReportObjectList* textObjects = nullptr;
    const RDReportObjectList* fieldObjects = nullptr;
    // FieldFormat: the representative value type of the fields, 255 for
    // none (no value-type pages).
    int32_t valueType = 255;
    uint16_t canGrowState = 0;
    // The general object editor's last flag.
    uint16_t flag = 0;
    const RDReportObjectFormat* objectFormat = nullptr;
    const RDAdornmentType* border = nullptr;
    const RDFieldFormat* fieldFormat = nullptr;
    const RDFontColour* fontColour = nullptr;
    const SelectionFontDescription* fontDescription = nullptr;
    const RDTextObject::TextFormatOptions* textOptions = nullptr;
};

// What the section expert collected when the user confirmed it.
struct SectionExpertChanges {
    std::vector<RDSectionOptionChange> optionChanges;
    std::vector<RDSectionStructureEdit> structuralEdits;
    bool multipleColumns = false;
    RDMultiColumnInfo multiColumnInfo;
};

class DesignerEditorFactory {
public:
    virtual ~DesignerEditorFactory() = default;

    // Runs the editor modally and answers IDOK (1) or IDCANCEL (2). After
    // IDOK `command` is the one command that applies the edits to every
    // listed object, none when nothing was changed; the caller runs it.
    virtual int32_t runFormatEditor(RDReportDocument& document, const FormatEditorRequest& request,
        CSCommand*& command);
    // Prepares the section expert on the report's section `sectionNumber`
    // (0 for the first); a status.
    [[nodiscard]] virtual uint32_t initSectionExpert(RDReportDocument& document, int16_t sectionNumber);
    // Runs the prepared expert: IDOK with the collected changes, whose
    // option records stay the factory's until the next expert, or IDCANCEL.
    virtual int32_t runSectionExpert(RDReportDocument& document, SectionExpertChanges& changes);
    // Runs the CSS class dialog: IDOK with the kind of targets and the
    // class name the user chose, or IDCANCEL.
    virtual int32_t runCssClassDialog(RDReportDocument& document, HWND owner, int32_t& kind, CString& className);
};

// The installed factory; the headless default when none is installed.
DesignerEditorFactory& GetDesignerEditorFactory();
// Installs `factory` (none: the headless default) and answers the one
// installed before; the caller keeps `factory` alive while installed.
DesignerEditorFactory* SetDesignerEditorFactory(DesignerEditorFactory* factory);
