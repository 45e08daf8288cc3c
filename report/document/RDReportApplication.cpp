// The maker of the application objects that a report made by its container
// takes as its owner: the automation installs it, the report only asks.
#include "report/document/RDReportDocument.h"

#include <atomic>

namespace {

std::atomic<RDReportApplication::Maker> installedApplicationMaker{nullptr};

} // namespace

RDReportApplication::Maker RDReportApplication::setMaker(Maker maker)
{
    return installedApplicationMaker.exchange(maker);
}

RDReportApplication* RDReportApplication::create()
{
    const Maker maker = installedApplicationMaker.load();
    return maker ? maker() : nullptr;
}
