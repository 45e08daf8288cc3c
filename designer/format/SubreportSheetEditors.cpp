/*
 * Opens the subreport property sheet either on one object or on a selection, and turns an accepted
 * edit into a command for the caller. The single-object path leaves the dialog run and the command
 * to the shared RunPreparedObjectSheet, while the selection path gathers the common values, shows
 * the sheet and asks it for the command itself. Both reach the designer through the registration
 * at the end.
 */
#include "designer/format/SubreportSheetEditors.h"

#include "automation/designer/SelectionCommonValues.h"
#include "designer/format/VDesignerEditorFactory.h"
#include "designer/format/VSubreportPropertySheet.h"
#include "foundation/commands/CSCommand.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"

#include <vector>

namespace {

std::vector<RDReportObject*> subreportSheetObjectsOf(const RDReportObjectList* list)
{
    std::vector<RDReportObject*> objects;
    // The list is tested in the loop condition, so a null list gives an empty vector; null entries
    // are dropped, and the callers need not check for them.
    for (int32_t i = 0; list && i < list->getSize(); ++i) {
        if (RDReportObject* object = list->object(i))
            objects.push_back(object);
    }
    return objects;
}

int runSubreportObjectSheet(RDReportDocument& document, ObjectSheetRun& run, CSCommand*& command)
{
    if (!run.request.object || !run.request.object->isSubreportObject())
        return IDCANCEL;
    VSubreportPropertySheet sheet(nullptr, run.request.object, VObjectPropertySheet::CommonStartPage);
    return RunPreparedObjectSheet(sheet, document, run, command);
}

// The selection's font and colour are the merged font colour's, else the
// texts' merged description when the opener gave one; none leaves them mixed.
int32_t runSubreportSelectionSheet(RDReportDocument& document, const FormatEditorRequest& request,
    CSCommand*& command)
{
    const std::vector<RDReportObject*> objects = subreportSheetObjectsOf(request.objects);
    // The object format and border are dereferenced for the sheet below, so a request without
    // either is refused, as is one with no objects.
    if (objects.empty() || !request.objectFormat || !request.border)
        return IDCANCEL;
    // The defaults stand for a mixed selection. A font description, when given, is used first; the
    // merged font colour is read only without one, and only if it has a font, otherwise its colour
    // is not taken either.
    CSFontDescription font;
    uint32_t colour = TextFontValues::MixedColour;
    const RDFontColour* fontColour = request.fontColour;
    if (request.fontDescription) {
        font = request.fontDescription->font;
        colour = request.fontDescription->colour;
    } else if (const LogicalFont* logical = fontColour ? fontColour->getFont() : nullptr) {
        (void)logical->getFontDescription(font);
        colour = fontColour->getColour();
    }
    VSubreportPropertySheet sheet(nullptr, objects, request.canGrowState, *request.objectFormat, *request.border,
        font, colour, fontColour, VObjectPropertySheet::CommonStartPage);
    if (sheet.DoModal() != IDOK)
        return IDCANCEL;
    // The command is built from the sheet's edited state, so this must happen while the local
    // sheet still exists; on cancel `command` is not touched.
    command = sheet.createFormatCommand(&document, nullptr);
    return IDOK;
}

} // namespace

void RegisterSubreportSheetEditors()
{
    VDesignerEditorFactory& factory = VDesignerEditorFactory::instance();
    factory.registerObjectSheet(ReportObjectSheet::Subreport, runSubreportObjectSheet);
    factory.registerFormatEditor(FormatEditorKind::Subreport, runSubreportSelectionSheet);
}
