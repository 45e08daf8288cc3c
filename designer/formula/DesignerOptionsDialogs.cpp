#include "designer/formula/DesignerOptionsDialogs.h"

#include "designer/formula/VFindDialogdsr.h"

void InstallDesignerOptionsDialogs()
{
    static DesignerOptionsDialogs dialogs;
    SetDatabaseOptionsDialogs(&dialogs);
    InstallFindTextDialog();
}
