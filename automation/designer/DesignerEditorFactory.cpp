/*
 * Holds the installed editor factory and the default answers, which cancel every editor.
 */
#include "automation/designer/DesignerEditorFactory.h"

#include "platform/user/MessageBox.h"

namespace {

DesignerEditorFactory* installedFactory = nullptr;

} // namespace

int32_t DesignerEditorFactory::runFormatEditor(RDReportDocument&, const FormatEditorRequest&, CSCommand*& command)
{
    // Cleared so the caller never sees a stale command after a cancel.
    command = nullptr;
    return IDCANCEL;
}

uint32_t DesignerEditorFactory::initSectionExpert(RDReportDocument&, int16_t)
{
    // Preparing succeeds with status 0; the cancel comes from runSectionExpert.
    return 0;
}

int32_t DesignerEditorFactory::runSectionExpert(RDReportDocument&, SectionExpertChanges&)
{
    return IDCANCEL;
}

int32_t DesignerEditorFactory::runCssClassDialog(RDReportDocument&, HWND, int32_t&, CString&)
{
    return IDCANCEL;
}

DesignerEditorFactory& GetDesignerEditorFactory()
{
    static DesignerEditorFactory headless;
    // Looked up on each call, so a newly installed factory takes effect at once.
    return installedFactory ? *installedFactory : headless;
}

DesignerEditorFactory* SetDesignerEditorFactory(DesignerEditorFactory* factory)
{
    DesignerEditorFactory* previous = installedFactory;
    installedFactory = factory;
    return previous;
}
