/*
 * Keeps one process-wide pointer to the host that shows the section dialogs and falls back to a
 * shared headless host while it is null. The pointer is not owned, so installing another host
 * deletes nothing.
 */
#include "automation/sections/SectionDesignerHost.h"

#include "platform/user/MessageBox.h"

namespace {

ISectionDesignerHost* installedSectionDesignerHost = nullptr;

} // namespace

int HeadlessSectionDesignerHost::runInsertSubreportSheet(HWND, RDReportDocument&, const VARIANT&,
    InsertSubreportChoice&)
{
    // The choice is left untouched, so a caller must not read a subreport from it after IDCANCEL.
    ++m_sheetsAsked;
    return IDCANCEL;
}

int HeadlessSectionDesignerHost::runCrossTabExpert(HWND, RDReportDefinition&, CrossTabDescription&)
{
    ++m_expertsAsked;
    return IDCANCEL;
}

ISectionDesignerHost* SetSectionDesignerHost(ISectionDesignerHost* host)
{
    // Null when the default was in force; passing it back later restores that default.
    ISectionDesignerHost* previous = installedSectionDesignerHost;
    installedSectionDesignerHost = host;
    return previous;
}

ISectionDesignerHost* GetSectionDesignerHost()
{
    return installedSectionDesignerHost ? installedSectionDesignerHost : &GetHeadlessSectionDesignerHost();
}

HeadlessSectionDesignerHost& GetHeadlessSectionDesignerHost()
{
    static HeadlessSectionDesignerHost host;
    return host;
}
