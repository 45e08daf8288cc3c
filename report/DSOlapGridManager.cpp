/*
 * One replaceable maker decides which class create builds, with the plain manager as fallback.
 */
#include "report/DSOlapGridManager.h"

namespace {

DSOlapGridManager::Maker installedMaker = nullptr;

} // namespace

std::unique_ptr<DSOlapGridManager> DSOlapGridManager::create(RDReportDocument* document)
{
    // A null from the maker is returned as it is.
    if (installedMaker)
        return installedMaker(document);
    return std::make_unique<DSOlapGridManager>(document);
}

DSOlapGridManager::Maker DSOlapGridManager::setMaker(Maker maker)
{
    Maker previous = installedMaker;
    installedMaker = maker;
    return previous;
}
