/*
 * Runs the modal property sheets for lines and boxes and turns an OK into a command for the
 * caller. Each runner checks its request, loads a page or sheet from the objects and passes it to
 * one shared helper, which picks the start page and shows the dialog. On IDOK the command is built
 * from the edited values and released to the caller as a raw pointer; on every cancelled path it
 * stays null. The runners are private to this source, so the factory reaches them only after
 * RegisterLineBoxEditors has run.
 */
#include "designer/format/LineBoxEditors.h"

#include "commands/framework/RDReportCommand.h"
#include "designer/format/VCrossTabStyleExpert.h"
#include "designer/format/VDesignerEditorFactory.h"
#include "designer/format/VFormatBoxSheet.h"
#include "designer/format/VFormatLinePage.h"
#include "designer/format/VObjectPropertySheet.h"
#include "objects/drawing/RDBoxObject.h"
#include "objects/drawing/RDLineObject.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "platform/user/MessageBox.h"
#include "report/objects/RDReportObject.h"

#include <memory>
#include <vector>

namespace {

// Opens the sheet on the page the run names (the first without a name);
// IDCANCEL without showing it when no page has that caption.
int runLineBoxSheet(CSPropertySheet& sheet, ObjectSheetRun& run)
{
    // Captions are collected afresh on each run, so the caller gets the full page list even when
    // the sheet is never shown.
    run.pageCaptions.clear();
    // -1 means the named page is still being looked for. The loop does not stop at a match because
    // it must record every caption, and the start < 0 test keeps the first match: asking for B
    // among A, B, B gives page 1.
    int start = run.startPageCaption.IsEmpty() ? 0 : -1;
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        const CString caption = VObjectPropertySheet::pageCaption(*sheet.GetPage(i));
        run.pageCaptions.push_back(caption);
        if (start < 0 && caption == run.startPageCaption)
            start = i;
    }
    run.startPageMissing = start < 0;
    if (start < 0)
        return IDCANCEL;
    sheet.SetActivePage(start);
    return static_cast<int>(sheet.DoModal());
}

// A null list gives an empty vector and null entries are dropped, so positions in the result need
// not match positions in the list.
std::vector<RDReportObject*> lineBoxObjects(const RDReportObjectList* list)
{
    std::vector<RDReportObject*> objects;
    for (int32_t i = 0; list && i < list->getSize(); ++i) {
        if (RDReportObject* object = list->object(i))
            objects.push_back(object);
    }
    return objects;
}

int runLineSheet(RDReportDocument& document, ObjectSheetRun& run, CSCommand*& command)
{
    // Cleared before any check so that an early return cannot leave a stale pointer with the
    // caller.
    command = nullptr;
    auto* line = dynamic_cast<RDLineObject*>(run.request.object);
    if (!line)
        return IDCANCEL;
    // The sheet holds this page's address, so the page is declared first and is destroyed after
    // the sheet.
    VFormatLinePage page;
    page.initFromLine(*line);
    CSPropertySheet sheet(static_cast<UINT>(run.request.captionId), nullptr);
    sheet.AddPage(&page);
    if (runLineBoxSheet(sheet, run) != IDOK)
        return IDCANCEL;
    // Ownership passes to the caller here. IDOK does not promise a command: releasing an empty
    // pointer gives null.
    command = page.makeLineCommand(&document, *line).release();
    return IDOK;
}

int runBoxSheet(RDReportDocument& document, ObjectSheetRun& run, CSCommand*& command)
{
    command = nullptr;
    // A null object and one that is not a box both fail the cast and cancel before a sheet is
    // built.
    auto* box = dynamic_cast<RDBoxObject*>(run.request.object);
    if (!box)
        return IDCANCEL;
    VFormatBoxSheet sheet(static_cast<UINT>(run.request.captionId), nullptr, 0);
    sheet.initFromBox(*box);
    if (runLineBoxSheet(sheet, run) != IDOK)
        return IDCANCEL;
    command = sheet.makeBoxCommand(&document, *box).release();
    return IDOK;
}

// A selection: its shared formats as the caller merged them.
int32_t runSelection(RDReportDocument& document, const FormatEditorRequest& request, CSCommand*& command)
{
    command = nullptr;
    const std::vector<RDReportObject*> objects = lineBoxObjects(request.objects);
    // Both shared formats are dereferenced below, so a request lacking either one is cancelled
    // like an empty selection.
    if (objects.empty() || !request.objectFormat || !request.border)
        return IDCANCEL;
    ObjectSheetRun run;
    // A caption id of 0 falls back to the box sheet's caption, for line selections as well.
    const UINT caption = static_cast<UINT>(request.captionId ? request.captionId : VFormatBoxSheet::CaptionId);
    if (request.editor == FormatEditorKind::Box) {
        VFormatBoxSheet sheet(caption, nullptr, 0);
        sheet.initFromBoxes(objects, *request.objectFormat, *request.border);
        if (runLineBoxSheet(sheet, run) != IDOK)
            return IDCANCEL;
        // The formats used for loading are passed again, because the command starts from copies of
        // them.
        command = sheet.makeBoxesCommand(&document, objects, *request.objectFormat, *request.border).release();
        return IDOK;
    }
    // Lines, or lines and boxes: the line page alone.
    VFormatLinePage page;
    page.initFromLines(objects, *request.objectFormat, *request.border);
    CSPropertySheet sheet(caption, nullptr);
    sheet.AddPage(&page);
    if (runLineBoxSheet(sheet, run) != IDOK)
        return IDCANCEL;
    command = page.makeLinesCommand(&document, objects, *request.objectFormat, *request.border).release();
    return IDOK;
}

} // namespace

void RegisterLineBoxEditors()
{
    VDesignerEditorFactory& factory = VDesignerEditorFactory::instance();
    factory.registerObjectSheet(ReportObjectSheet::Line, runLineSheet);
    factory.registerObjectSheet(ReportObjectSheet::Box, runBoxSheet);
    // One runner serves all three kinds and tells them apart by request.editor: Box gets the box
    // sheet, the other two the line page.
    for (FormatEditorKind kind : {FormatEditorKind::Line, FormatEditorKind::Box, FormatEditorKind::LineAndBox})
        factory.registerFormatEditor(kind, runSelection);
    RegisterCrossTabStyleEditors();
}
