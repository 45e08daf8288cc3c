/*
 * Opens a repository file, lists its folders through a repository connection and lets the folder
 * dialog pick one. The component has to be open and installed before the connection asks for the
 * keys. A failure on the way is reported under the file's name and returns 1, while a cancelled
 * dialog returns 0 with nothing chosen.
 */
#include "tools/lumora/design/ExportCustomFunctionDesignDialog.h"

#include "designer/formula/ExportCustomFunctionDialog.h"
#include "designer/formula/ExportCustomFunctionModel.h"
#include "formula/repository/FLRepositoryConnection.h"
#include "foundation/containers/CSStringArray.h"
#include "report/repository/FileRepositoryComponent.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

int RunExportCustomFunctionDesignDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    if (context.file.empty()) {
        ReportCommandError("export-custom-function needs --file REPOSITORY");
        return 1;
    }
    FileRepositoryComponent component;
    if (const uint32_t status = component.open(CString::FromUtf8(context.file), false)) {
        ReportHostFailure(context.file, status);
        return 1;
    }
    // Declared after component, so it is destroyed first and does not outlive the object it points
    // to.
    InstalledRepositoryComponent installed(&component);
    FLRepositoryConnection connection(nullptr);
    CSStringArray folders;
    if (const uint32_t status = connection.listRepositoryKeys(folders)) {
        ReportHostFailure(context.file, status);
        return 1;
    }
    // The model outlives the dialog's run, and the choice is read from it after OK.
    ExportCustomFunctionModel model(folders, CString::FromUtf8(context.name));
    ExportCustomFunctionDialog dialog(model, nullptr);
    outcome.result = dialog.DoModal();
    if (outcome.result == IDOK)
        outcome.chosen.push_back("folder: " + TerminalSafe(model.choice.ToUtf8()));
    return 0;
}
