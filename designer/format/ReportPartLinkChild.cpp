/*
 * Keeps a single maker function shared by the whole program and forwards creation requests to it;
 * while none is installed, requests yield null.
 */
#include "designer/format/ReportPartLinkChild.h"

namespace {

ReportPartLinkMaker reportPartLinkMaker = nullptr;

} // namespace

ReportPartLinkMaker SetReportPartLinkMaker(ReportPartLinkMaker maker)
{
    const ReportPartLinkMaker previous = reportPartLinkMaker;
    reportPartLinkMaker = maker;
    return previous;
}

std::unique_ptr<ReportPartLinkChild> MakeReportPartLinkChild(uint32_t type, const ReportPartLinkSetup& setup)
{
    return reportPartLinkMaker ? reportPartLinkMaker(type, setup) : nullptr;
}
