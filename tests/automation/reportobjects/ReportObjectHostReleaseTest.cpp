// A host that keeps a report object's automation object after it released
// the application and the report: the object's last release must find its
// own memory, whatever became of the report.
#include "automation/sections/SectionsAutomation.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "tests/automation/report/ReportFileFixture.h"
#include "tests/foundation/automation/CountedSink.h"
#include "platform/com/IPropertyNotifySink.h"
#include "typelib/Lumora/IApplication.h"
#include "typelib/Lumora/IReport.h"
#include "typelib/Lumora/IReportObject.h"
#include "typelib/Lumora/ISection.h"
#include "typelib/Lumora/ISubreportObject.h"

namespace {

using reportfiles::Text;

// A sink that only counts its references: the connection point of the
// object it is advised on holds one until the object ends.
class HostReleaseSink final : public sinktest::CountedSink<IPropertyNotifySink> {
public:
    HostReleaseSink() : CountedSink(IID_IPropertyNotifySink) {}
    HRESULT OnChanged(DISPID) override { return S_OK; }
    HRESULT OnRequestEdit(DISPID) override { return S_OK; }
};

class ReportObjectHostReleaseTest : public reportfiles::ReportFileFixture {
protected:
    void SetUp() override
    {
        ReportFileFixture::SetUp();
        InstallSectionAutomation();
        auto* factory = static_cast<IClassFactory*>(CMApplication::factory.GetInterface(IID_IClassFactory));
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IApplication, reinterpret_cast<void**>(m_application.out())),
            S_OK);
        VARIANT method;
        VariantInit(&method);
        method.vt = VT_ERROR;
        ASSERT_EQ(m_application->OpenReport(Text(m_sample), method, m_report.out()), S_OK);
        RDReportDocument* document = static_cast<CMApplication*>(CSDualObject::fromInterface(m_application.get()))
                                         ->getReportDocument(0);
        ASSERT_NE(document, nullptr);
        RDSection* detail = document->getReportDefinition()->getDetailArea()->getHeaderArea()->getSection(0);
        ASSERT_EQ(detail->queryProxyInterface(IID_ISection, reinterpret_cast<void**>(m_section.out())), S_OK);
    }

    ComPtr<IApplication> m_application;
    ComPtr<IReport> m_report;
    ComPtr<ISection> m_section;
};

TEST_F(ReportObjectHostReleaseTest, ASubreportObjectHeldPastTheApplicationKeepsItsReportUntilItsLastRelease)
{
    ComPtr<ISubreportObject> subreport;
    ASSERT_EQ(m_section->AddSubreportObject(Text(CString(u"Kept")), 120, 60, subreport.out()), S_OK);
    ComPtr<IReportObject> plain = ComPtr<IReportObject>::query(subreport.get(), IID_IReportObject);
    ASSERT_TRUE(plain);
    HostReleaseSink sink;
    {
        ComPtr<IConnectionPointContainer> container
            = ComPtr<IConnectionPointContainer>::query(plain.get(), IID_IConnectionPointContainer);
        ASSERT_TRUE(container);
        ComPtr<IConnectionPoint> point;
        ASSERT_EQ(container->FindConnectionPoint(IID_IPropertyNotifySink, point.out()), S_OK);
        DWORD cookie = 0;
        ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
    }
    m_section.reset();
    m_report.reset();
    m_application.reset();

    // Its lock keeps the report, and the object, alive while the host holds
    // it; the last release ends the report, whose object ends with it.
    BSTR name = nullptr;
    EXPECT_EQ(subreport->get_Name(&name), S_OK);
    EXPECT_FALSE(CString(name ? name : u"").IsEmpty());
    SysFreeString(name);
    LONG left = -1;
    EXPECT_EQ(plain->get_Left(&left), S_OK);
    EXPECT_GE(left, 0);
    plain.reset();
    EXPECT_EQ(sink.references, 2u);
    subreport.reset();
    EXPECT_EQ(sink.references, 1u) << "the object ended with its last release";
}

} // namespace
