/*
 * Objects come from the installed maker, or from the plain class when there is none.
 */
#include "report/DSChartInterface.h"

namespace {

DSChartInterface::Maker installedMaker = nullptr;

} // namespace

std::unique_ptr<DSChartInterface> DSChartInterface::create(RDReportDefinition* definition)
{
    if (installedMaker)
        return installedMaker(definition);
    return std::make_unique<DSChartInterface>(definition);
}

DSChartInterface::Maker DSChartInterface::setMaker(Maker maker)
{
    // Returned so a caller can restore it; null brings back the default.
    Maker previous = installedMaker;
    installedMaker = maker;
    return previous;
}
