/*
 * Opens the format editors for a selection of report objects. Both entry points merge the
 * selection's formats and borders into locals, describe the wanted editor in a FormatEditorRequest
 * that points at them, and leave the rest to runEditor. That helper calls the editor factory and,
 * on IDOK, executes the command the editor returned through the document.
 */
#include "automation/designer/ObjectFormatEditors.h"

#include "automation/designer/DesignerEditorFactory.h"
#include "automation/designer/SelectionCommonValues.h"
#include "foundation/commands/CSCommand.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "platform/user/MessageBox.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"

namespace {

enum class LineBoxMode { Line, Box, Mixed };

// The first object sets the mode and the others must agree with it: box, box, line gives Mixed. An
// empty list, a null entry or a first object that is neither box nor line gives Mixed too.
LineBoxMode lineBoxModeOf(const RDReportObjectList& list)
{
    const RDReportObject* first = list.getSize() > 0 ? list.object(0) : nullptr;
    if (!first)
        return LineBoxMode::Mixed;
    const LineBoxMode mode = first->isBoxObject()    ? LineBoxMode::Box
                             : first->isLineObject() ? LineBoxMode::Line
                                                     : LineBoxMode::Mixed;
    for (int32_t i = 1; mode != LineBoxMode::Mixed && i < list.getSize(); ++i) {
        const RDReportObject* object = list.object(i);
        if (!object || (mode == LineBoxMode::Box ? !object->isBoxObject() : !object->isLineObject()))
            return LineBoxMode::Mixed;
    }
    return mode;
}

// Runs the editor; the confirmed editor's command goes through the history.
uint32_t runEditor(RDReportDocument& document, const FormatEditorRequest& request)
{
    CSCommand* command = nullptr;
    if (GetDesignerEditorFactory().runFormatEditor(document, request, command) != IDOK) {
        // An editor that was not confirmed may still have handed out a command; it never reaches
        // the document, so it is freed here. Deleting null does nothing.
        delete command;
        return 0;
    }
    return command ? document.executeCommand(command) : 0;
}

} // namespace

uint32_t openObjectFormatEditor(RDReportDocument& document, const RDReportObjectList& list, uint16_t flag, HWND owner)
{
    // The request keeps bare pointers to these locals and to the list, so they must live until
    // runEditor returns.
    RDReportObjectFormat format;
    RDAdornmentType border;
    (void)MergeObjectFormats(list, format);
    (void)MergeBorders(list, border);
    FormatEditorRequest request;
    request.editor = FormatEditorKind::Object;
    request.captionId = FormatEditorCaptionId;
    request.owner = owner;
    request.objects = &list;
    request.canGrowState = GetCanGrowState(list);
    request.objectFormat = &format;
    request.border = &border;
    // The sense is turned round: a zero `flag` puts 1 in the request, any other value puts 0.
    request.flag = flag ? 0 : 1;
    return runEditor(document, request);
}

uint32_t openLineBoxEditor(RDReportDocument& document, const RDReportObjectList& list, HWND owner)
{
    const LineBoxMode mode = lineBoxModeOf(list);
    RDReportObjectFormat format;
    RDAdornmentType border;
    (void)MergeObjectFormats(list, format);
    (void)MergeBorders(list, border);
    FormatEditorRequest request;
    request.captionId = FormatEditorCaptionId;
    request.owner = owner;
    request.objects = &list;
    request.objectFormat = &format;
    request.border = &border;
    switch (mode) {
    case LineBoxMode::Box:
        request.editor = FormatEditorKind::Box;
        break;
    case LineBoxMode::Line:
        request.editor = FormatEditorKind::Line;
        break;
    case LineBoxMode::Mixed:
        request.editor = FormatEditorKind::LineAndBox;
        request.pageTemplateId = LineBoxPageTemplateId;
        request.pageCaptionId = LineAndBoxCaptionId;
        break;
    }
    return runEditor(document, request);
}
