#include "designer/format/DesignerEditors.h"

#include "designer/format/FormatSheetEditors.h"
#include "designer/format/VDesignerEditorFactory.h"

void InstallDesignerEditors()
{
    RegisterFormatSheetEditors();
    VDesignerEditorFactory& factory = VDesignerEditorFactory::instance();
    SetDesignerEditorFactory(&factory);
    SetReportObjectDesignerHost(&factory);
}
