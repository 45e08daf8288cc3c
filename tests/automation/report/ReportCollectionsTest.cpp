// What a report hands out through IReport: new collections per request,
// the one database object it keeps, and for a subreport the application
// and the report it belongs to.
#include "automation/application/CMApplication.h"
#include "automation/database/DatabaseAutomation.h"
#include "automation/sections/SectionsAutomation.h"
#include "database/connections/QEEngineComponent.h"
#include "foundation/module/PEApp.h"
#include "platform/com/ComPtr.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/automation/AutomationTestReports.h"
#include "typelib/Lumora/IAreas.h"
#include "typelib/Lumora/IDatabase.h"
#include "typelib/Lumora/IFormulaFieldDefinitions.h"
#include "typelib/Lumora/IGroupNameFieldDefinitions.h"
#include "typelib/Lumora/IParameterFieldDefinitions.h"
#include "typelib/Lumora/IPrintingStatus.h"
#include "typelib/Lumora/IReportAlerts.h"
#include "typelib/Lumora/IRunningTotalFieldDefinitions.h"
#include "typelib/Lumora/ISQLExpressionFieldDefinitions.h"
#include "typelib/Lumora/ISection.h"
#include "typelib/Lumora/ISections.h"
#include "typelib/Lumora/ISortFields.h"
#include "typelib/Lumora/ISummaryFieldDefinitions.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The application comes from its class factory and the report from NewReport(), the way a COM
// client gets them. The constructor can only use EXPECT, as gtest's ASSERT does not work there, so
// each test that uses m_report first asserts that it is set. Members are destroyed in reverse
// order: the report's reference goes before the application's, and both go while the module still
// exists.
class ReportCollectionsTest : public ::testing::Test {
protected:
    ReportCollectionsTest()
    {
        InstallDatabaseAutomation();
        // The factory is a static member and its interface is only borrowed, so nothing is
        // released for it.
        auto* factory = static_cast<IClassFactory*>(CMApplication::factory.GetInterface(IID_IClassFactory));
        EXPECT_EQ(factory->CreateInstance(nullptr, IID_IApplication, reinterpret_cast<void**>(m_application.out())),
            S_OK);
        // If the application could not be made, the report stays empty and the tests stop at their
        // own ASSERT instead of calling through a null pointer here.
        if (m_application) {
            EXPECT_EQ(m_application->NewReport(m_report.out()), S_OK);
        }
    }
    RDReportDocument* mainDocument()
    {
        // Leads from the interface back to the object behind it. Documents are counted from 0, and
        // 0 is the report made in the constructor.
        return static_cast<CMApplication*>(CSDualObject::fromInterface(m_application.get()))->getReportDocument(0);
    }

    PEApp m_module;
    AutomationTestReports m_reports;
    ComPtr<IApplication> m_application;
    ComPtr<IReport> m_report;
};

TEST_F(ReportCollectionsTest, EachRequestOfACollectionGivesANewObjectOverTheSameSections)
{
    ASSERT_TRUE(m_report);
    ComPtr<ISections> first;
    ComPtr<ISections> second;
    ASSERT_EQ(m_report->get_Sections(first.out()), S_OK);
    ASSERT_EQ(m_report->get_Sections(second.out()), S_OK);
    // Both collections are still held, so different addresses prove two objects.
    EXPECT_NE(first.get(), second.get());
    LONG count = 0;
    ASSERT_EQ(first->get_Count(&count), S_OK);
    // With a count of 0 the loop below would check nothing and the test would pass without having
    // compared a section.
    ASSERT_GT(count, 0);
    // Positions run from 1 to count inclusive, as automation collections count, and travel as
    // VT_I4. Each position is asked of both collections, which must lead to the same section
    // object although they are different objects themselves.
    for (LONG position = 1; position <= count; ++position) {
        VARIANT index;
        VariantInit(&index);
        index.vt = VT_I4;
        index.lVal = position;
        ComPtr<ISection> a;
        ComPtr<ISection> b;
        ASSERT_EQ(first->get_Item(index, a.out()), S_OK);
        ASSERT_EQ(second->get_Item(index, b.out()), S_OK);
        EXPECT_EQ(a.get(), b.get()) << "a section has one object";
        EXPECT_NE(SectionOfInterface(a.get()), nullptr);
    }

    // The other handouts made per request, each twice.
    const std::pair<const char*, std::function<HRESULT(IUnknown**)>> handouts[] = {
        {"Areas", [&](IUnknown** out) { return m_report->get_Areas(reinterpret_cast<IAreas**>(out)); }},
        {"ParameterFields",
            [&](IUnknown** out) {
                // The cast gives every row of the table one signature. It relies on the interfaces
                // deriving singly from IUnknown, so that the pointer stored through it is also a
                // valid IUnknown pointer.
                return m_report->get_ParameterFields(reinterpret_cast<IParameterFieldDefinitions**>(out));
            }},
        {"RecordSortFields",
            [&](IUnknown** out) { return m_report->get_RecordSortFields(reinterpret_cast<ISortFields**>(out)); }},
        {"GroupSortFields",
            [&](IUnknown** out) { return m_report->get_GroupSortFields(reinterpret_cast<ISortFields**>(out)); }},
        {"ReportAlerts",
            [&](IUnknown** out) { return m_report->get_ReportAlerts(reinterpret_cast<IReportAlerts**>(out)); }},
        {"PrintingStatus",
            [&](IUnknown** out) { return m_report->get_PrintingStatus(reinterpret_cast<IPrintingStatus**>(out)); }},
    };
    // Both handouts of a row are held until they have been compared; releasing the first early
    // could let the second take the same address and look like the same object.
    for (const auto& [name, handOut] : handouts) {
        ComPtr<IUnknown> one;
        ComPtr<IUnknown> two;
        ASSERT_EQ(handOut(one.out()), S_OK) << name;
        ASSERT_EQ(handOut(two.out()), S_OK) << name;
        EXPECT_NE(one.get(), two.get()) << name;
    }
    ComPtr<ISortFields> records;
    ComPtr<ISortFields> groups;
    ASSERT_EQ(m_report->get_RecordSortFields(records.out()), S_OK);
    ASSERT_EQ(m_report->get_GroupSortFields(groups.out()), S_OK);
    // Record and group sort fields share the ISortFields type, so the compiler would not notice
    // one being handed out for the other. Only the identity is compared here, not the contents.
    EXPECT_NE(records.get(), groups.get());
}

TEST_F(ReportCollectionsTest, TheDatabaseIsOneObjectKeptByTheReport)
{
    ASSERT_TRUE(m_report);
    ComPtr<IDatabase> first;
    ComPtr<IDatabase> second;
    ASSERT_EQ(m_report->get_Database(first.out()), S_OK);
    ASSERT_EQ(m_report->get_Database(second.out()), S_OK);
    ASSERT_TRUE(first);
    // One object, but two counted references: each ComPtr releases its own.
    EXPECT_EQ(first.get(), second.get());
}

TEST_F(ReportCollectionsTest, AMainReportHasNoParentAndASubreportLeadsToItsMainReport)
{
    ASSERT_TRUE(m_report);
    // Seeded with the report itself, so the null expected below must have been written by the
    // call.
    IReport* parent = m_report.get();
    EXPECT_EQ(m_report->get_Parent(&parent), S_OK);
    EXPECT_EQ(parent, nullptr);
    ComPtr<IApplication> owner;
    ASSERT_EQ(m_report->get_Application(owner.out()), S_OK);
    // Compared by the object behind the interfaces, so the check does not depend on both being the
    // same interface pointer.
    EXPECT_EQ(CSDualObject::fromInterface(owner.get()), CSDualObject::fromInterface(m_application.get()));

    RDReportDocument* main = mainDocument();
    ASSERT_NE(main, nullptr);
    // The subreport is tied to the main document by the constructor argument alone; NewReport() is
    // not involved. Its parent and its application are both found through that link.
    auto* subreport = new RDReportDocument(main, 0);
    ASSERT_TRUE(subreport->OnNewDocument());
    ComPtr<IReport> inner;
    ASSERT_EQ(subreport->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(inner.out())), S_OK);
    ComPtr<IReport> innerParent;
    ASSERT_EQ(inner->get_Parent(innerParent.out()), S_OK);
    EXPECT_EQ(innerParent.get(), m_report.get());
    ComPtr<IApplication> innerApplication;
    ASSERT_EQ(inner->get_Application(innerApplication.out()), S_OK);
    EXPECT_EQ(CSDualObject::fromInterface(innerApplication.get()), CSDualObject::fromInterface(m_application.get()));
    // The subreport's own sections, not the main report's.
    ComPtr<ISections> sections;
    ASSERT_EQ(inner->get_Sections(sections.out()), S_OK);
    ComPtr<IDispatch> sectionsParent;
    ASSERT_EQ(sections->get_Parent(sectionsParent.out()), S_OK);
    // The parent is compared with the subreport's own IDispatch, which differs from the main
    // report's, so a collection built over the wrong document would fail here.
    EXPECT_EQ(sectionsParent.get(), subreport->GetInterface(IID_IDispatch));
}

TEST_F(ReportCollectionsTest, TheFieldDefinitionCollectionsAnswerWhereTheyAreBuilt)
{
    ASSERT_TRUE(m_report);
    // Each row names a member, the dual interface its collection must answer and the result
    // expected of the call. The IDispatch signature lets one loop drive five differently typed
    // getters.
    const struct {
        const char* name;
        std::function<HRESULT(IDispatch**)> member;
        IID dual;
        HRESULT expected;
    } members[] = {
        {"FormulaFields",
            [&](IDispatch** out) {
                return m_report->get_FormulaFields(reinterpret_cast<IFormulaFieldDefinitions**>(out));
            },
            IID_IFormulaFieldDefinitions, S_OK},
        {"GroupNameFields",
            [&](IDispatch** out) {
                return m_report->get_GroupNameFields(reinterpret_cast<IGroupNameFieldDefinitions**>(out));
            },
            IID_IGroupNameFieldDefinitions, S_OK},
        {"SummaryFields",
            [&](IDispatch** out) {
                return m_report->get_SummaryFields(reinterpret_cast<ISummaryFieldDefinitions**>(out));
            },
            IID_ISummaryFieldDefinitions, S_OK},
        {"RunningTotalFields",
            [&](IDispatch** out) {
                return m_report->get_RunningTotalFields(reinterpret_cast<IRunningTotalFieldDefinitions**>(out));
            },
            IID_IRunningTotalFieldDefinitions, S_OK},
        {"SQLExpressionFields",
            [&](IDispatch** out) {
                return m_report->get_SQLExpressionFields(reinterpret_cast<ISQLExpressionFieldDefinitions**>(out));
            },
            IID_ISQLExpressionFieldDefinitions, S_OK},
    };
    for (const auto& entry : members) {
        // Seeded with the report's pointer, which is borrowed. A getter that returned S_OK without
        // writing would leave the report here, and the query for the collection's dual interface
        // below would expose it.
        IDispatch* out = reinterpret_cast<IDispatch*>(m_report.get());
        EXPECT_EQ(entry.member(&out), entry.expected) << entry.name;
        if (entry.expected != S_OK) {
            EXPECT_EQ(out, nullptr) << entry.name;
            // After a failure there is no collection to adopt or query; the cleared pointer is all
            // there is to check.
            continue;
        }
        // Adopted only after the expected success, because adopt() takes over a reference the
        // getter must have given. Adopting the seed would release a reference this test never
        // took.
        ComPtr<IDispatch> collection = ComPtr<IDispatch>::adopt(out);
        ASSERT_TRUE(collection) << entry.name;
        // The collection answers its own dual interface with the part it
        // was handed out as.
        ComPtr<IUnknown> dual;
        ASSERT_EQ(collection->QueryInterface(entry.dual, reinterpret_cast<void**>(dual.out())), S_OK) << entry.name;
        // The pointer handed out and the one from QueryInterface() must be equal. A caller that
        // casts instead of querying thus gets the same vtable.
        EXPECT_EQ(static_cast<IUnknown*>(collection.get()), dual.get()) << entry.name;
    }
    // The summaries and running totals are empty in a new report.
    ComPtr<ISummaryFieldDefinitions> summaries;
    ASSERT_EQ(m_report->get_SummaryFields(summaries.out()), S_OK);
    ComPtr<IRunningTotalFieldDefinitions> runningTotals;
    ASSERT_EQ(m_report->get_RunningTotalFields(runningTotals.out()), S_OK);
    // Starts at -1, so the first 0 has to come from get_Count().
    LONG count = -1;
    ASSERT_EQ(summaries->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(runningTotals->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0);
    // Without a definition every handout answers E_POINTER first.
    auto* empty = new RDReportDocument;
    ComPtr<IReport> bare;
    ASSERT_EQ(empty->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(bare.out())), S_OK);
    ComPtr<ISections> none;
    EXPECT_EQ(bare->get_Sections(none.out()), E_POINTER);
    IFormulaFieldDefinitions* formulas = nullptr;
    EXPECT_EQ(bare->get_FormulaFields(&formulas), E_POINTER);
    // The face's reference goes first, which leaves the document's own for ExternalRelease().
    bare.reset();
    // The document's own first reference.
    empty->ExternalRelease();
}

TEST_F(ReportCollectionsTest, ASectionsCollectionAloneKeepsItsReportAlive)
{
    // A document of its own instead of the fixture's report, so that the holders are known: the
    // document's first reference, the face and the collection. The application would be one more
    // party to reckon with.
    auto* document = new RDReportDocument;
    ASSERT_TRUE(document->OnNewDocument());
    ComPtr<IReport> report;
    ASSERT_EQ(document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(report.out())), S_OK);
    ComPtr<ISections> sections;
    ASSERT_EQ(report->get_Sections(sections.out()), S_OK);
    // Read from the definition before the releases, so the count given by the collection
    // afterwards is compared with a number obtained by another way.
    const LONG expected = document->getReportDefinition()->getSections().getSize();
    report.reset();
    // The document's own first reference goes too: the collection is all
    // that holds it now (the sanitizers see a use after it went).
    document->ExternalRelease();
    LONG count = 0;
    ASSERT_EQ(sections->get_Count(&count), S_OK);
    EXPECT_EQ(count, expected);
    VARIANT first;
    VariantInit(&first);
    first.vt = VT_I4;
    first.lVal = 1;
    ComPtr<ISection> section;
    // Fetching an item has to reach the section itself, which a remembered count would not prove.
    // The section is declared after the collection and so is released before it at the end of the
    // test.
    EXPECT_EQ(sections->get_Item(first, section.out()), S_OK);
}

} // namespace
