/*
 * Opens the modal format sheets for the designer and hands back what the user chose.
 * RegisterFormatSheetEditors installs the runners in the factory. A runner builds its sheet on the
 * stack, runs it, and after OK either makes a command or passes the edited values back. Sheets
 * over one object go through RunPreparedObjectSheet, while those over a selection call DoModal and
 * ask the sheet for the command themselves. A request that lacks a needed object or value gets
 * IDCANCEL, the same answer a cancelled sheet gives.
 */
#include "designer/format/FormatSheetEditors.h"

#include "automation/designer/SelectionCommonValues.h"
#include "designer/format/VCssClassDialog.h"
#include "designer/format/VDesignerEditorFactory.h"
#include "designer/format/VFieldElementFormatSheet.h"
#include "designer/format/VFieldFormatSheet.h"
#include "designer/format/VPicturePropertySheet.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/commands/CSCommand.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"

#include <vector>

namespace {

// The field sheet's start page for a page code of the host: none opens
// the first page, a string type's Paragraph, any other its value type's page.
UINT fieldSheetStartOf(int32_t fieldPage)
{
    // Code 255 is tested first because the last line sends every code but 11 to the value type's
    // page. So 255 opens the default page, 11 Paragraph and 6, for one, the value type's page.
    if (fieldPage == 255)
        return VFieldFormatSheetBase::DefaultStartPage;
    return fieldPage == 11 ? VFieldFormatSheetBase::ParagraphStartPage : VFieldFormatSheetBase::ValueTypeStartPage;
}

// A null list gives an empty vector and null entries are left out, so the runners need a single
// empty() test and the sheets get no null pointers.
std::vector<RDReportObject*> objectsOf(const RDReportObjectList* list)
{
    std::vector<RDReportObject*> objects;
    for (int32_t i = 0; list && i < list->getSize(); ++i) {
        if (RDReportObject* object = list->object(i))
            objects.push_back(object);
    }
    return objects;
}

// A changed sheet whose command could not be made says so: the edits are
// not lost without a word.
void reportLostEdits(uint32_t status)
{
    if (status != Status::Ok)
        (void)ShowErrorCodeMessage(status);
}

int runFieldObjectSheet(RDReportDocument& document, ObjectSheetRun& run, CSCommand*& command)
{
    // The cast gives null for a missing object as well as for one that is not a field object. The
    // test of the definition below covers both, and a field object without a definition too.
    auto* field = dynamic_cast<RDFieldObject*>(run.request.object);
    const RDFieldDefinition* definition = field ? field->getField() : nullptr;
    if (!definition)
        return IDCANCEL;
    VFieldFormatSheet sheet(nullptr, field, definition->getValueType(), definition->getValueLength(),
        fieldSheetStartOf(run.request.fieldPage));
    const int result = RunPreparedObjectSheet(sheet, document, run, command);
    // OK without a command is the case to report; a cancelled sheet has lost nothing. The status
    // is kept by the sheet, so it has to be read before the sheet goes out of scope.
    if (result == IDOK && !command)
        reportLostEdits(sheet.getCommandStatus());
    return result;
}

int runGeneralObjectSheet(RDReportDocument& document, ObjectSheetRun& run, CSCommand*& command)
{
    if (!run.request.object)
        return IDCANCEL;
    VObjectPropertySheet sheet(VObjectPropertySheet::CaptionId, nullptr, run.request.object,
        VObjectPropertySheet::CommonStartPage, false);
    return RunPreparedObjectSheet(sheet, document, run, command);
}

int runPictureSheet(RDReportDocument& document, ObjectSheetRun& run, CSCommand*& command)
{
    if (!run.request.object)
        return IDCANCEL;
    VPicturePropertySheet sheet(nullptr, run.request.object, VObjectPropertySheet::CommonStartPage);
    return RunPreparedObjectSheet(sheet, document, run, command);
}

int32_t runFieldSelectionSheet(RDReportDocument& document, const FormatEditorRequest& request, CSCommand*& command)
{
    const std::vector<RDReportObject*> objects = objectsOf(request.objects);
    const auto* fieldFormat = request.fieldFormat;
    const auto* fontColour = request.fontColour;
    // The sheet below takes four of these by dereferencing them, so each is tested first. The
    // fontDescription may be null and is handled on its own.
    if (objects.empty() || !request.objectFormat || !request.border || !fieldFormat || !fontColour)
        return IDCANCEL;
    // A given fontDescription supplies both font and colour. Without one, both come from
    // fontColour when that has a font; otherwise the font stays as constructed and the colour
    // NotSetColour.
    CSFontDescription font;
    uint32_t colour = VFieldFormatSheetBase::NotSetColour;
    if (request.fontDescription) {
        font = request.fontDescription->font;
        colour = request.fontDescription->colour;
    } else if (const LogicalFont* logical = fontColour->getFont()) {
        (void)logical->getFontDescription(font);
        colour = fontColour->getColour();
    }
    VFieldFormatSheet sheet(nullptr, objects, VFieldFormatSheetBase::DefaultStartPage, request.valueType,
        request.canGrowState, *request.objectFormat, *request.border, *fieldFormat, *fontColour, font, colour);
    if (sheet.DoModal() != IDOK)
        return IDCANCEL;
    // Built only after OK and while the sheet still holds the edits. On the cancel paths command
    // stays as the caller passed it.
    command = sheet.buildFieldCommand(&document, nullptr);
    if (!command)
        reportLostEdits(sheet.getCommandStatus());
    return IDOK;
}

int32_t runObjectSelectionSheet(RDReportDocument& document, const FormatEditorRequest& request,
    CSCommand*& command)
{
    const std::vector<RDReportObject*> objects = objectsOf(request.objects);
    if (objects.empty() || !request.objectFormat || !request.border)
        return IDCANCEL;
    VObjectPropertySheet sheet(VObjectPropertySheet::CaptionId, nullptr, objects, request.canGrowState,
        *request.objectFormat, *request.border, VObjectPropertySheet::CommonStartPage, request.flag != 0);
    if (sheet.DoModal() != IDOK)
        return IDCANCEL;
    command = sheet.createFormatCommand(&document, nullptr);
    return IDOK;
}

int32_t runCssClass(RDReportDocument& document, HWND, int32_t& kind, CString& className)
{
    // The dialog object outlives its window, so the choice can still be read after DoModal. The
    // two outputs are written only on OK; a cancel leaves them as they came.
    VCssClassDialog dialog(nullptr, document);
    if (dialog.DoModal() != IDOK)
        return IDCANCEL;
    kind = dialog.scopeIndex();
    className = dialog.className();
    return IDOK;
}

int runFieldElementSheet(HWND, RDReportDefinition& definition, int32_t valueType, RDFieldFormat& format)
{
    VFieldElementFormatSheet sheet(nullptr, &definition, valueType, format,
        VFieldFormatSheetBase::ValueTypeStartPage);
    if (sheet.DoModal() != IDOK)
        return IDCANCEL;
    // The edits go back through copyBack here and not through a command, so it must run after OK
    // and before the sheet is destroyed.
    sheet.copyBack();
    return IDOK;
}

} // namespace

// The runners are in an unnamed namespace, so registering them is what makes them reachable. The
// three object sheets share one signature and the two selection sheets another, so the compiler
// would not notice two runners of a group being swapped.
void RegisterFormatSheetEditors()
{
    VDesignerEditorFactory& factory = VDesignerEditorFactory::instance();
    factory.registerObjectSheet(ReportObjectSheet::FieldFormat, runFieldObjectSheet);
    factory.registerObjectSheet(ReportObjectSheet::Object, runGeneralObjectSheet);
    factory.registerObjectSheet(ReportObjectSheet::Picture, runPictureSheet);
    factory.registerFormatEditor(FormatEditorKind::FieldFormat, runFieldSelectionSheet);
    factory.registerFormatEditor(FormatEditorKind::Object, runObjectSelectionSheet);
    factory.registerCssClassDialog(runCssClass);
    factory.registerFieldElementSheet(runFieldElementSheet);
}
