/*
 * Connects the designer to the layers that call it, in one pass and with no state of its own. The
 * sheet and dialog families register first and the in-place text editor is installed next. Then
 * one shared factory instance serves both editor roles, and one shared host instance serves both
 * the applications and the sections.
 */
#include "designer/format/DesignerEditors.h"

#include "automation/application/CMApplication.h"
#include "designer/format/FormatSheetEditors.h"
#include "designer/format/LineBoxEditors.h"
#include "designer/format/SectionExpertEditors.h"
#include "designer/format/SubreportSheetEditors.h"
#include "designer/format/TextSheetEditors.h"
#include "designer/format/VDesignerEditorFactory.h"
#include "designer/format/VDesignerHost.h"
#include "designer/format/VTextEditor.h"

void InstallDesignerEditors()
{
    RegisterFormatSheetEditors();
    RegisterTextSheetEditors();
    RegisterLineBoxEditors();
    RegisterSectionExpertEditors();
    RegisterSubreportSheetEditors();
    // Text objects are edited in place by the designer's own editor.
    VTextEditor::install();
    VDesignerEditorFactory& factory = VDesignerEditorFactory::instance();
    SetDesignerEditorFactory(&factory);
    SetReportObjectDesignerHost(&factory);
    // Every report the applications open asks the designer.
    CMApplication::setDesignerHost(&VDesignerHost::instance());
    SetSectionDesignerHost(&VDesignerHost::instance());
}
