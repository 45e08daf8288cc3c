#pragma once
// The real object format, border and font and colour format for the life
// of the object, over the report tests' doubles that this program also
// installs.
#include "objects/formats/RDObjectFormatsInstallation.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDFontColourInterface.h"
#include "report/objects/RDReportObjectFormatInterface.h"

namespace drawingtest {

class RealFormatsInstalled {
public:
    RealFormatsInstalled()
        : m_objectFormats(RDReportObjectFormatInterface::setMakers(nullptr)),
          m_borders(RDAdornmentTypeInterface::setMakers(nullptr)),
          m_fontColours(RDFontColourInterface::setMakers(nullptr))
    {
        installObjectFormatMakers();
    }
    ~RealFormatsInstalled()
    {
        RDFontColourInterface::setMakers(m_fontColours);
        RDAdornmentTypeInterface::setMakers(m_borders);
        RDReportObjectFormatInterface::setMakers(m_objectFormats);
    }
    RealFormatsInstalled(const RealFormatsInstalled&) = delete;
    RealFormatsInstalled& operator=(const RealFormatsInstalled&) = delete;

private:
    const RDReportObjectFormatInterface::Makers* m_objectFormats;
    const RDAdornmentTypeInterface::Makers* m_borders;
    const RDFontColourInterface::Makers* m_fontColours;
};

} // namespace drawingtest
