/*
 * Sets up a port over its own context, parented to the printer's port if the definition has one,
 * and detaches both on destruction.
 */
#include "export/RFReportPrinterPort.h"

#include "foundation/printers/Printer.h"
#include "report/definition/RDReportDefinition.h"

RFReportPrinterPort::RFReportPrinterPort(RDReportDefinition* definition)
{
    (void)init(&m_context);
    if (definition)
        if (Printer* printer = definition->getPrinter())
            (void)setParentPort(&printer->getPort());
}

RFReportPrinterPort::~RFReportPrinterPort()
{
    (void)setParentPort(nullptr);
    (void)detachDC();
}
