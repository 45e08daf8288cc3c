// The print job's drawing port: it holds its own empty device context and
// measures on the report printer's port when the report has a printer.
#include "export/RFReportPrinterPort.h"
#include "foundation/printers/Printer.h"
#include "report/definition/RDReportDefinition.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ReportPrinterPortTest, ThePortOwnsItsContextAndMeasuresOnTheReportPrinter)
{
    TestModule module;
    {
        RFReportPrinterPort alone(nullptr);
        EXPECT_EQ(alone.getDC(), &alone.getContext());
        EXPECT_EQ(alone.getParentPort(), nullptr);
    }
    RDReportDefinition definition;
    definition.setPrinter(std::make_unique<Printer>(), 0, false);
    Printer* printer = definition.getPrinter();
    ASSERT_NE(printer, nullptr);
    {
        RFReportPrinterPort port(&definition);
        EXPECT_EQ(port.getDC(), &port.getContext());
        EXPECT_EQ(port.getParentPort(), &printer->getPort());
    }
    // The printer's port outlives the job's.
    EXPECT_EQ(printer->getPort().getParentPort(), nullptr);
}

} // namespace
