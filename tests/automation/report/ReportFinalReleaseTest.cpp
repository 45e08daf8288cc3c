// The report document's last release: its subreports leave the owning
// application's list of open reports with it.
#include "automation/application/CMApplication.h"

#include "foundation/module/PEApp.h"
#include "report/document/RDReportDocument.h"
#include "tests/automation/AutomationTestReports.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportFinalReleaseTest, TheSubreportsALastReleaseEndsLeaveTheApplicationsList)
{
    const PEApp module;
    const AutomationTestReports reports;
    auto* application = new CMApplication;
    auto* document = new RDReportDocument;
    application->attachDocument(document);
    ASSERT_TRUE(document->OnNewDocument());
    auto* first = new RDReportDocument(document, 0);
    ASSERT_TRUE(first->OnNewDocument());
    auto* second = new RDReportDocument(document, 0);
    ASSERT_TRUE(second->OnNewDocument());
    // As a host that asked for the subreports would have them listed.
    application->addDocument(first);
    application->addDocument(second);
    ASSERT_EQ(application->getReportCount(), 3);

    EXPECT_EQ(document->ExternalRelease(), 0u);
    EXPECT_EQ(application->getReportCount(), 0);
    EXPECT_EQ(application->ExternalRelease(), 0u);
}

} // namespace
