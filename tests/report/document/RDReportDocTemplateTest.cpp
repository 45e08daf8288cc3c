/*
 * Checks that a document made through the shared template takes the context set on that template,
 * while createDocument takes its context as an argument. The documents are held by unique_ptr and
 * die before the TestModule declared ahead of them.
 */
#include "report/document/RDReportDocTemplate.h"

#include "foundation/containers/CSStringArray.h"
#include "report/document/RDReportDocument.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ReportDocTemplateTest, DocumentsReceiveTheTemplatesOrTheGivenContext)
{
    TestModule module;
    RDReportDocTemplate* documentTemplate = RDReportDocTemplate::getTemplate();
    ASSERT_NE(documentTemplate, nullptr);
    EXPECT_EQ(RDReportDocTemplate::getTemplate(), documentTemplate);

    documentTemplate->setContext(5);
    std::unique_ptr<CDocument> made(documentTemplate->CreateNewDocument());
    auto* fromTemplate = dynamic_cast<RDReportDocument*>(made.get());
    ASSERT_NE(fromTemplate, nullptr);
    EXPECT_EQ(fromTemplate->getTemplateContext(), 5u);
    EXPECT_EQ(fromTemplate->GetDocTemplate(), documentTemplate);

    std::unique_ptr<RDReportDocument> given(documentTemplate->createDocument(9));
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->getTemplateContext(), 9u);
    // The template is shared through getTemplate, so the 5 set above is put back to 0 and does not
    // outlast this test.
    documentTemplate->setContext(0);

    // The template's filter comes before the document base's.
    CString filter;
    CSStringArray extensions;
    given->getFileFilter(filter, extensions);
    EXPECT_EQ(filter.Find(u"Lumora Reports|*.rpt|"), 0) << filter.ToUtf8();
}

} // namespace
