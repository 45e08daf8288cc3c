#include "designer/format/DesignerEditors.h"

#include "designer/format/FormatSheetEditors.h"
#include "designer/format/LineBoxEditors.h"
#include "designer/format/TextSheetEditors.h"
#include "designer/format/SectionExpertEditors.h"
#include "designer/format/VDesignerEditorFactory.h"

void InstallDesignerEditors()
{
    RegisterFormatSheetEditors();
    RegisterTextSheetEditors();
    RegisterLineBoxEditors();
    RegisterSectionExpertEditors();
    VDesignerEditorFactory& factory = VDesignerEditorFactory::instance();
    SetDesignerEditorFactory(&factory);
    SetReportObjectDesignerHost(&factory);
}
