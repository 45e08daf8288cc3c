/*
 * Holds the two installed functions in atomics; make and destroy each load theirs once, so the
 * pointer tested is the one called.
 */
#include "report/document/RDPrintingSupervisorMaker.h"

#include <atomic>

namespace {

std::atomic<RDPrintingSupervisorMaker::Maker> installedSupervisorMaker{nullptr};
std::atomic<RDPrintingSupervisorMaker::Deleter> installedSupervisorDeleter{nullptr};

} // namespace

void RDPrintingSupervisorMaker::install(Maker maker, Deleter deleter)
{
    // The deleter goes in first, so whoever already sees a new maker finds its deleter too.
    installedSupervisorDeleter.store(deleter);
    installedSupervisorMaker.store(maker);
}

CMPrintingSupervisor* RDPrintingSupervisorMaker::make(RDReportDocument& document)
{
    const Maker maker = installedSupervisorMaker.load();
    return maker ? maker(document) : nullptr;
}

void RDPrintingSupervisorMaker::destroy(CMPrintingSupervisor* supervisor)
{
    const Deleter deleter = installedSupervisorDeleter.load();
    if (supervisor && deleter)
        deleter(supervisor);
}
