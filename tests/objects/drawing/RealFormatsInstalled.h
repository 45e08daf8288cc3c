#pragma once
// The real object format and border for the life of the object, over the
// report tests' doubles that this program also installs.
#include "objects/formats/RDObjectFormatsInstallation.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDReportObjectFormatInterface.h"

namespace drawingtest {

class RealFormatsInstalled {
public:
    RealFormatsInstalled()
        : m_objectFormats(RDReportObjectFormatInterface::setMakers(nullptr)),
          m_borders(RDAdornmentTypeInterface::setMakers(nullptr))
    {
        installObjectFormatMakers();
    }
    ~RealFormatsInstalled()
    {
        RDAdornmentTypeInterface::setMakers(m_borders);
        RDReportObjectFormatInterface::setMakers(m_objectFormats);
    }
    RealFormatsInstalled(const RealFormatsInstalled&) = delete;
    RealFormatsInstalled& operator=(const RealFormatsInstalled&) = delete;

private:
    const RDReportObjectFormatInterface::Makers* m_objectFormats;
    const RDAdornmentTypeInterface::Makers* m_borders;
};

} // namespace drawingtest
