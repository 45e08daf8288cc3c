// A section's Format event while the printing supervisor formats the pages
// of the orders-by-country sample: the held section hears it for each of
// its instances, in its instance state, and after the job every section is
// back in design with its design values; a handler sets and reads the
// report variables of the instance being formatted.
#include "automation/pages/CMPrintingSupervisor.h"
#include "automation/sections/SectionsAutomation.h"
#include "platform/com/ComPtr.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDSection.h"
#include "tests/foundation/automation/CountedSink.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/pages/OrdersYearReport.h"
#include "tools/lumora/pages/SupervisedReport.h"
#include "typelib/Lumora/IReport.h"
#include "typelib/Lumora/ISection.h"
#include "typelib/Lumora/ISectionEvent.h"
#include "typelib/Lumora/ISections.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Each test writes the orders report to its own folder, serves it, connects a sink to group header
// GH1 and asks the supervisor for the last page number. That call formats the pages, so the sink's
// handler runs inside it and fills the test's locals, which are checked once it has returned.
// Handlers are connected before the call, or they would hear nothing.
class SectionFormatPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure inside a helper returns only from that helper, so without this wrapper
        // SetUp would go on to serve a report that was never written.
        ASSERT_NO_FATAL_FAILURE(WriteOrdersYearReport(m_report));
        ASSERT_NO_FATAL_FAILURE(ServeOrdersYearReport(m_served, m_report));
    }

    // The report's section that `name` names, through IReport::Sections.
    ComPtr<ISection> sectionNamed(const char16_t* name)
    {
        ComPtr<IReport> report;
        // An ASSERT returns no value and would not compile here, so these are EXPECTs, and callers
        // check the returned pointer themselves.
        EXPECT_EQ(m_served.run.document()->queryInterfaceAndActivate(IID_IReport,
                      reinterpret_cast<void**>(report.out())),
            S_OK);
        ComPtr<ISections> sections;
        EXPECT_EQ(report->get_Sections(sections.out()), S_OK);
        VARIANT index;
        VariantInit(&index);
        index.vt = VT_BSTR;
        // The variant owns this string, so VariantClear frees it, after get_Item has used it.
        index.bstrVal = SysAllocString(name);
        ComPtr<ISection> section;
        EXPECT_EQ(sections->get_Item(index, section.out()), S_OK);
        VariantClear(&index);
        return section;
    }

    TestModule m_module;
    // Declared ahead of the members whose initialisers call its path(). Members are destroyed in
    // reverse, so the served report goes before its folder.
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    std::filesystem::path m_report = m_folder.path() / "orders.rpt";
    SupervisedReport m_served;
};

TEST_F(SectionFormatPagesTest, TheHeldGroupHeaderHearsEachInstanceAndTheJobEndsInDesign)
{
    ComPtr<ISection> header = sectionNamed(u"GH1");
    ASSERT_TRUE(header);
    RDSection* section = SectionOfInterface(header.get());
    ASSERT_NE(section, nullptr);
    // Taken before the job, to compare with the design value after it.
    const int16_t designKeepTogether = section->getDesignOptions().keepTogether;
    int formats = 0;
    int outsideInstance = 0;
    // Starts as S_OK and keeps only the last event's answer, so it proves a put only together with
    // the check that formats is above 0.
    HRESULT lastPut = S_OK;
    sinktest::RecordingDispatchSink handler;
    handler.during = [&](DISPPARAMS&) {
        ++formats;
        if (section->getState() != RDSection::InstanceState)
            ++outsideInstance;
        // Puts the opposite of the design value: a design value of 0 puts VARIANT_TRUE. A put that
        // reached the design would then show in the comparison after the job.
        lastPut = header->put_KeepTogether(designKeepTogether ? VARIANT_FALSE : VARIANT_TRUE);
    };
    ComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(header->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container.out())), S_OK);
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(DIID_ISectionEvent, point.out()), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(&handler, &cookie), S_OK);

    uint32_t pages = 0;
    ASSERT_EQ(m_served.supervisor->getLastPageNumber(nullptr, CString(), &pages, IID_IUnknown), S_OK);
    (void)point->Unadvise(cookie);
    ASSERT_GT(pages, 0u);
    EXPECT_GT(formats, 0) << "one event a formatted instance";
    EXPECT_EQ(outsideInstance, 0);
    EXPECT_EQ(lastPut, S_OK) << "a handler's put goes to the instance";
    EXPECT_EQ(section->getDesignOptions().keepTogether, designKeepTogether);
    const RDSectionList& list = m_served.run.document()->getReportDefinition()->getSections();
    for (int32_t i = 0; i < list.getSize(); ++i)
        EXPECT_EQ(list.section(i)->getState(), RDSection::DesignState) << i;
    EXPECT_TRUE(m_served.run.document()->allowsAutomationChanges());
}

TEST_F(SectionFormatPagesTest, AHandlerSetsAndReadsAReportVariableInEachInstance)
{
    ComPtr<IReport> report;
    ASSERT_EQ(m_served.run.document()->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(report.out())),
        S_OK);
    // One string serves the add, every event and the last read, so it is freed only at the end of
    // the test.
    BSTR name = SysAllocString(u"Headers");
    VARIANT missing;
    VariantInit(&missing);
    ASSERT_EQ(report->AddReportVariable(lmRVNumber, name, missing, missing), S_OK);
    ComPtr<ISection> header = sectionNamed(u"GH1");
    ASSERT_TRUE(header);
    std::vector<HRESULT> answers;
    std::vector<double> seen;
    sinktest::RecordingDispatchSink handler;
    handler.during = [&](DISPPARAMS&) {
        VARIANT value;
        VariantInit(&value);
        answers.push_back(report->GetReportVariableValue(name, &value));
        // An empty value counts as 0 but is recorded as -1, which tells "never set" from a stored
        // 0. The first event records -1 and stores 1, the second records 1 and stores 2, so seen
        // runs -1, 1, 2, 3.
        const double count = value.vt == VT_R8 ? value.dblVal : 0;
        seen.push_back(value.vt == VT_EMPTY ? -1 : count);
        VariantClear(&value);
        VARIANT next;
        VariantInit(&next);
        next.vt = VT_R8;
        next.dblVal = count + 1;
        answers.push_back(report->SetReportVariableValue(name, next));
    };
    ComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(header->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container.out())), S_OK);
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(DIID_ISectionEvent, point.out()), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(&handler, &cookie), S_OK);
    uint32_t pages = 0;
    ASSERT_EQ(m_served.supervisor->getLastPageNumber(nullptr, CString(), &pages, IID_IUnknown), S_OK);
    (void)point->Unadvise(cookie);
    // With a single instance the loop below would compare nothing, and carrying the value over
    // would go untested.
    ASSERT_GT(seen.size(), 1u);
    // Each event adds two answers, one for the read and one for the write, and all must be S_OK.
    EXPECT_EQ(answers, std::vector<HRESULT>(answers.size(), S_OK));
    // The first instance finds no value; each later one the count the
    // instance before it left.
    EXPECT_EQ(seen.front(), -1);
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], static_cast<double>(i)) << i;
    VARIANT after;
    VariantInit(&after);
    // The same read that succeeded in the handler is refused once the job has ended.
    EXPECT_EQ(report->GetReportVariableValue(name, &after), E_ACCESSDENIED) << "outside the events";
    SysFreeString(name);
}

} // namespace
