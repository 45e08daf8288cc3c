#include "designer/formula/DesignerOptionsDialogs.h"

#include "designer/formula/VDesignerOptionsSheet.h"
#include "designer/formula/VFindDialogdsr.h"
#include "designer/formula/VReportOptionsDialog.h"
#include "designer/formula/VSetReportDateDialog.h"

ReportOptionsOutcome DesignerOptionsDialogs::runReportOptionsDialog(HWND parent, RDReportDefinition& definition,
    RDReportDocument& document)
{
    ReportOptionsOutcome outcome;
    bool dateTimeChanged = false;
    bool dataChanged = false;
    outcome.changed = RunReportOptionsDialog(parent, definition, document, dateTimeChanged, dataChanged) != 0;
    outcome.verifyDatabase = outcome.changed && dateTimeChanged;
    outcome.invalidateDataSources = outcome.changed && dataChanged;
    return outcome;
}

int DesignerOptionsDialogs::runOptionsSheet(HWND parent, const DesignerOptionsSheet& sheet)
{
    VDesignerOptionsSheet window(CWnd::FromHandle(parent), sheet.pages);
    return static_cast<int>(window.run());
}

int DesignerOptionsDialogs::runSetReportDateDialog(VSetReportDateDialogModel& dialog)
{
    VSetReportDateDialog window(dialog, nullptr);
    return static_cast<int>(window.DoModal());
}

void InstallDesignerOptionsDialogs()
{
    static DesignerOptionsDialogs dialogs;
    SetDatabaseOptionsDialogs(&dialogs);
    InstallFindTextDialog();
}
