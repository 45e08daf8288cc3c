/*
 * Opens the format sheet of a single OLE or picture field object on its Picture page and applies
 * what was changed. After OK the crop and scale values are printed from the page, then the sheet
 * is asked for a command; only when there is one and it succeeds is the report marked changed.
 */
#include "tools/lumora/design/PictureDialog.h"

#include "designer/format/VPicturePropertySheet.h"
#include "objects/pictures/RDGraphicObject.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <string>

int RunPictureDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportObject* object = context.object;
    if (!object || (!object->isOleObject() && !object->isBlobFieldObject())) {
        ReportCommandError("the dialog picture needs --object naming an OLE object or a picture field");
        return 1;
    }
    RDReportDocument& document = *context.document;
    VPicturePropertySheet sheet(nullptr, object, VPicturePropertySheet::PictureStartPage);
    outcome.result = sheet.DoModal();
    if (outcome.result != IDOK)
        return 0;
    PictureCropScale values;
    sheet.getPicturePage().getCropScale(values);
    outcome.chosen.push_back("cropping (left, top, right, bottom): " + std::to_string(values.leftCropping) + ", " +
        std::to_string(values.topCropping) + ", " + std::to_string(values.rightCropping) + ", " +
        std::to_string(values.bottomCropping));
    outcome.chosen.push_back("scaling (per mille): " + std::to_string(values.xScaling) + ", " +
        std::to_string(values.yScaling));
    // Null means here that there is nothing to change, so it ends as a success without running a
    // command or setting outcome.changed.
    CSCommand* command = sheet.createFormatCommand(&document, nullptr);
    if (!command) {
        outcome.chosen.push_back("nothing changed");
        return 0;
    }
    if (const uint32_t status = document.executeCommand(command)) {
        ReportHostFailure("formatting " + TerminalSafe(CString(object->getName()).ToUtf8()), status, NothingSaved);
        return 1;
    }
    CString undo;
    if (document.getUndoCommandName(undo))
        outcome.chosen.push_back("undo: " + TerminalSafe(undo.ToUtf8()));
    // Read after the command ran, so this is the new size. A twip is 1/1440 inch: 2880 x 1440 is
    // two inches by one.
    const SIZE size = object->getSize();
    outcome.chosen.push_back("size: " + std::to_string(size.cx) + " x " + std::to_string(size.cy) + " twips");
    outcome.changed = true;
    return 0;
}
