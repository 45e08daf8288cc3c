/*
 * Keeps the installed face maker in an atomic: setMaker swaps it in one step, and create loads it
 * once before testing and calling it.
 */
#include "report/document/RDReportAutomationFace.h"

#include <atomic>

namespace {

std::atomic<RDReportAutomationFace::Maker> installedFaceMaker{nullptr};

} // namespace

RDReportAutomationFace::Maker RDReportAutomationFace::setMaker(Maker maker)
{
    return installedFaceMaker.exchange(maker);
}

std::unique_ptr<RDReportAutomationFace> RDReportAutomationFace::create(RDReportDocument& document)
{
    const Maker maker = installedFaceMaker.load();
    return maker ? maker(document) : nullptr;
}
