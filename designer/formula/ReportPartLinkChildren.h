#pragma once
// The Hyperlink page's report-part children as this folder makes them: the
// report object link (template 16926) with the copied link it may paste,
// and the drill-down (template 16925), each over its model and the page's
// bookmark. InstallReportPartLinkChildren makes them the page's for as long
// as the installation lives.
#include "designer/format/ReportPartLinkChild.h"

class ReportPartLinkChildrenInstallation {
public:
    ReportPartLinkChildrenInstallation();
    ~ReportPartLinkChildrenInstallation();
    ReportPartLinkChildrenInstallation(const ReportPartLinkChildrenInstallation&) = delete;
    ReportPartLinkChildrenInstallation& operator=(const ReportPartLinkChildrenInstallation&) = delete;

private:
    ReportPartLinkMaker m_previous;
};

// The child of `type` (7 the drill-down, 8 the report object link) made on
// the page; none for another type or when its window cannot be made.
std::unique_ptr<ReportPartLinkChild> MakeReportPartLinkChildWindow(uint32_t type, const ReportPartLinkSetup& setup);
