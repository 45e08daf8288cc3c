#include "report/datasources/DSChartInterface.h"

#include "foundation/object/InstalledMaker.h"

namespace {

InstalledMaker<DSChartInterface::Maker> installedMaker;

} // namespace

std::unique_ptr<DSChartInterface> DSChartInterface::create(RDReportDefinition* definition)
{
    if (Maker maker = installedMaker.get())
        return maker(definition);
    return std::make_unique<DSChartInterface>(definition);
}

DSChartInterface::Maker DSChartInterface::setMaker(Maker maker)
{
    return installedMaker.exchange(maker);
}
