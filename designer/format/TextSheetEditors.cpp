/*
 * Runs the text sheets for the designer in four situations: one text object, a text selection, a
 * selection that also holds fields, and text open in the in-place editor. The two selection
 * runners follow the same path: collect the objects, gather the values they share, show the sheet
 * and, on OK, take a command from it. The single-object runner leaves these steps to
 * RunPreparedObjectSheet. The in-place runner yields no command, since its sheet works on the
 * editor directly. Each is reached through the factory registration at the end.
 */
#include "designer/format/TextSheetEditors.h"

#include "automation/designer/SelectionCommonValues.h"
#include "designer/format/VDesignerEditorFactory.h"
#include "designer/format/VFormatFieldTextSheet.h"
#include "designer/format/VTextEditor.h"
#include "designer/format/VTextFormatSheet.h"
#include "designer/format/VTextPropertySheet.h"
#include "foundation/commands/CSCommand.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/text/RDTextObject.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"

#include <vector>

namespace {

// Null entries are dropped and a null list gives an empty vector, which the selection runners
// refuse for their main list but accept for the separate list of text objects.
std::vector<RDReportObject*> textSheetObjectsOf(const RDReportObjectList* list)
{
    std::vector<RDReportObject*> objects;
    for (int32_t i = 0; list && i < list->getSize(); ++i) {
        if (RDReportObject* object = list->object(i))
            objects.push_back(object);
    }
    return objects;
}

// The paragraph attributes every paragraph of every text object shares.
FormatAttributeSet textSheetCommonParagraphs(const std::vector<RDReportObject*>& objects)
{
    FormatAttributeSet common;
    bool first = true;
    for (const RDReportObject* object : objects) {
        // Objects that are not text are skipped, so in a mixed selection they do not reduce what
        // the texts share.
        const auto* text = dynamic_cast<const RDTextObject*>(object);
        if (!text)
            continue;
        RDTextObject::TextFormatOptions options;
        CSFontDescription font;
        uint32_t colour = 0;
        int32_t spacing = 0;
        FormatAttributeSet own;
        // Only `own` is used here; the other arguments are there because the reader fills them in
        // the same call.
        VTextPropertySheet::readTextValues(*text, options, font, colour, spacing, own);
        // The first text's set is taken whole, as intersecting it with the still unfilled `common`
        // would not start from real values. The flag is cleared only after a text object was read,
        // so leading objects of other kinds do not use it up. Without any text the default set is
        // returned.
        if (first)
            common = own;
        else
            common.intersect(own);
        first = false;
    }
    return common;
}

int runTextObjectSheet(RDReportDocument& document, ObjectSheetRun& run, CSCommand*& command)
{
    // The cast gives null both for a missing object and for one of another kind, so this one test
    // covers both.
    if (!dynamic_cast<RDTextObject*>(run.request.object))
        return IDCANCEL;
    VTextPropertySheet sheet(nullptr, run.request.object, VObjectPropertySheet::CommonStartPage, false);
    return RunPreparedObjectSheet(sheet, document, run, command);
}

int32_t runTextSelectionSheet(RDReportDocument& document, const FormatEditorRequest& request, CSCommand*& command)
{
    const std::vector<RDReportObject*> objects = textSheetObjectsOf(request.objects);
    // The object format and border are dereferenced below and so are required; the text options
    // and font description are optional.
    if (objects.empty() || !request.objectFormat || !request.border)
        return IDCANCEL;
    // Whatever the request does not supply keeps the default of SelectionValues.
    VTextPropertySheet::SelectionValues values;
    values.canGrow = request.canGrowState;
    if (request.textOptions)
        values.textOptions = *request.textOptions;
    if (request.fontDescription) {
        values.font = request.fontDescription->font;
        values.colour = request.fontDescription->colour;
        values.characterSpacing = request.fontDescription->spacing;
    }
    values.paragraphs = textSheetCommonParagraphs(objects);
    VTextPropertySheet sheet(nullptr, objects, *request.objectFormat, *request.border, values,
        VObjectPropertySheet::CommonStartPage);
    if (sheet.DoModal() != IDOK)
        return IDCANCEL;
    // The sheet holds the edited values, so the command is taken before it goes out of scope; on
    // cancel `command` is not written.
    command = sheet.createFormatCommand(&document, nullptr);
    return IDOK;
}

int32_t runFieldTextSheet(RDReportDocument& document, const FormatEditorRequest& request, CSCommand*& command)
{
    const std::vector<RDReportObject*> objects = textSheetObjectsOf(request.objects);
    if (objects.empty() || !request.objectFormat || !request.border)
        return IDCANCEL;
    CSFontDescription font;
    // Without a font description the colour starts as mixed, so the sheet is not given a colour
    // the objects may not share.
    uint32_t colour = TextFontValues::MixedColour;
    if (request.fontDescription) {
        font = request.fontDescription->font;
        colour = request.fontDescription->colour;
    }
    // The paragraph attributes come from the request's own list of text objects, not from
    // `objects`, which holds the whole selection; a null list gives the default set.
    VFormatFieldTextSheet sheet(nullptr, objects, request.valueType, request.canGrowState, *request.objectFormat,
        *request.border, textSheetCommonParagraphs(textSheetObjectsOf(request.textObjects)), font, colour);
    if (sheet.DoModal() != IDOK)
        return IDCANCEL;
    command = sheet.createFormatCommand(&document, nullptr);
    return IDOK;
}

// The sheet writes into the editor itself; the host's changes stay empty.
int runTextFormatSheet(RDReportDocument& document, const TextFormatSheetRequest& request, TextFormatSheetChanges&)
{
    // The request carries the editor as a more general type; one that is not a VTextEditor, or is
    // missing, is refused before a sheet is made.
    auto* editor = dynamic_cast<VTextEditor*>(request.editor);
    if (!editor || !request.object)
        return IDCANCEL;
    // Field mode opens on the paragraph page and every other mode on the font page.
    const UINT startPage = request.mode == TextFormatSheetMode::Field ? VTextFormatSheet::ParagraphStartPage
                                                                      : VTextFormatSheet::FontStartPage;
    VTextFormatSheet sheet(static_cast<UINT>(request.captionId), request.object, &document, editor, nullptr,
        startPage);
    if (sheet.DoModal() != IDOK)
        return IDCANCEL;
    // An OK without edits leaves the editor's text alone but still returns IDOK, so that result
    // does not show that something changed.
    if (sheet.isAnythingChanged())
        sheet.apply();
    return IDOK;
}

} // namespace

void RegisterTextSheetEditors()
{
    // One runner is registered for each kind of request; the mixed selection has a format editor
    // kind of its own, apart from that of a pure text selection.
    VDesignerEditorFactory& factory = VDesignerEditorFactory::instance();
    factory.registerObjectSheet(ReportObjectSheet::Text, runTextObjectSheet);
    factory.registerFormatEditor(FormatEditorKind::Text, runTextSelectionSheet);
    factory.registerFormatEditor(FormatEditorKind::FieldText, runFieldTextSheet);
    factory.registerTextFormatSheet(runTextFormatSheet);
}
