// The formatting information a section's Format handler reads: only while
// the report's printing supervisor runs a job (E_ACCESSDENIED otherwise),
// false when nothing is being formatted, and while a page is formatted the
// answers of the instance the job's router formats, for the document that
// asks (a subreport's document does not read the main report's instance).
#include "automation/report/CMFormattingInfo.h"

#include "automation/pages/CMPrintingSupervisor.h"
#include "export/RFPageRouter.h"
#include "foundation/module/PEApp.h"
#include "platform/com/ComPtr.h"
#include "report/document/RDReportDocument.h"
#include "tests/automation/AutomationTestReports.h"
#include "tests/automation/pages/PrintingJobDouble.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// The three answers: repeated group header, start and end of group; 7
// where the call failed.
struct FormattingAnswers {
    std::array<HRESULT, 3> results{};
    std::array<VARIANT_BOOL, 3> values{};
};

FormattingAnswers formattingAnswersOf(IFormattingInfo& info)
{
    FormattingAnswers answers;
    answers.values = {7, 7, 7};
    answers.results[0] = info.get_IsRepeatedGroupHeader(&answers.values[0]);
    answers.results[1] = info.get_IsStartOfGroup(&answers.values[1]);
    answers.results[2] = info.get_IsEndOfGroup(&answers.values[2]);
    return answers;
}

class FormattingInfoTest : public ::testing::Test {
protected:
    FormattingInfoTest() { document = new RDReportDocument; }
    ~FormattingInfoTest() override { document->ExternalRelease(); }

    static ComPtr<IFormattingInfo> infoOf(RDReportDocument* owner)
    {
        auto* made = new CMFormattingInfo(owner);
        made->addRefAndLock();
        return ComPtr<IFormattingInfo>::adopt(made->getFormattingInfo());
    }
    CMPrintingSupervisor& supervisor()
    {
        CMPrintingSupervisor* made = nullptr;
        EXPECT_EQ(document->getPrintingSupervisor(&made), S_OK);
        return *made;
    }

    PEApp m_module;
    AutomationTestReports m_reports;
    RDReportDocument* document = nullptr;
};

TEST_F(FormattingInfoTest, OutsidePrintingEveryAnswerIsRefusedAndWithoutADefinitionEPointer)
{
    ComPtr<IFormattingInfo> bare = infoOf(document);
    const FormattingAnswers missing = formattingAnswersOf(*bare);
    EXPECT_EQ(missing.results, (std::array<HRESULT, 3>{E_POINTER, E_POINTER, E_POINTER}));
    EXPECT_EQ(missing.values, (std::array<VARIANT_BOOL, 3>{0, 0, 0}));

    ASSERT_TRUE(document->OnNewDocument());
    ComPtr<IFormattingInfo> info = infoOf(document);
    const FormattingAnswers refused = formattingAnswersOf(*info);
    EXPECT_EQ(refused.results, (std::array<HRESULT, 3>{E_ACCESSDENIED, E_ACCESSDENIED, E_ACCESSDENIED}));
    EXPECT_EQ(info->get_IsStartOfGroup(nullptr), E_POINTER);
    ComPtr<ISupportErrorInfo> support;
    ASSERT_EQ(info->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(support.out())), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IFormattingInfo), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
}

TEST_F(FormattingInfoTest, WhilePrintingWithoutARouterEveryAnswerIsFalse)
{
    ASSERT_TRUE(document->OnNewDocument());
    ComPtr<IFormattingInfo> info = infoOf(document);
    supervisor().setProgress(lmPrintingInProgress);
    const FormattingAnswers answers = formattingAnswersOf(*info);
    EXPECT_EQ(answers.results, (std::array<HRESULT, 3>{S_OK, S_OK, S_OK}));
    EXPECT_EQ(answers.values, (std::array<VARIANT_BOOL, 3>{0, 0, 0}));
    supervisor().setProgress(lmPrintingCompleted);
}

TEST_F(FormattingInfoTest, WhileAPageIsFormattedTheMainReportReadsTheInstanceAndTheSubreportNone)
{
    ASSERT_TRUE(document->OnNewDocument());
    auto* sub = new RDReportDocument(document, 0);
    ASSERT_TRUE(sub->OnNewDocument());
    ComPtr<IFormattingInfo> info = infoOf(document);
    ComPtr<IFormattingInfo> subInfo = infoOf(sub);
    CMPrintingSupervisor& owner = supervisor();
    printingjobtest::InstanceSource source;
    auto* router = new RFPageViewRouter(document, &source, nullptr);
    owner.setProgress(lmPrintingInProgress);
    owner.attachJob(router);
    FormattingAnswers main;
    FormattingAnswers inSubreport;
    source.instanceLoop.whileFormatting = [&] {
        main = formattingAnswersOf(*info);
        inSubreport = formattingAnswersOf(*subInfo);
    };
    uint32_t number = 1;
    PFFormattedPage* page = nullptr;
    ASSERT_EQ(router->getPage(&number, nullptr, &page), 0u);
    // The instance is a repeated header that starts its group.
    EXPECT_EQ(main.results, (std::array<HRESULT, 3>{S_OK, S_OK, S_OK}));
    EXPECT_EQ(main.values, (std::array<VARIANT_BOOL, 3>{VARIANT_TRUE, VARIANT_TRUE, VARIANT_FALSE}));
    EXPECT_EQ(inSubreport.results, (std::array<HRESULT, 3>{S_OK, S_OK, S_OK}));
    EXPECT_EQ(inSubreport.values, (std::array<VARIANT_BOOL, 3>{0, 0, 0}));
    // Between pages the router formats nothing.
    EXPECT_EQ(formattingAnswersOf(*info).values, (std::array<VARIANT_BOOL, 3>{0, 0, 0}));
    owner.attachJob(nullptr);
    owner.setProgress(lmPrintingCompleted);
    // A handler that kept the object is refused once printing has ended.
    EXPECT_EQ(formattingAnswersOf(*info).results, (std::array<HRESULT, 3>{E_ACCESSDENIED, E_ACCESSDENIED,
        E_ACCESSDENIED}));
}

} // namespace
