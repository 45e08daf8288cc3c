// Report objects of a kind with a coclass in the report's dynamic class
// information and its dispatch, over the customer-orders sample: its two
// subreport objects are members under their names, numbered after every
// section, found in any letter case, and invoked they give the object's
// own ISubreportObject; a rename and a removal keep the members in step.
#include "tests/automation/report/ReportFileFixture.h"

#include "platform/com/ProvideClassInfo.h"
#include "report/definition/RDReportDefinition.h"
#include "report/editing/RDChangeData.h"
#include "report/editing/RDChangeNameData.h"
#include "report/editing/RDEditHints.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "typelib/Lumora/IApplication.h"
#include "typelib/Lumora/IReport.h"
#include "typelib/Lumora/ISubreportObject.h"

#include <algorithm>
#include <string>

namespace {

using reportfiles::Text;

// Opens the sample the way a host does, through the application's class factory and OpenReport,
// and then steps behind the interfaces to the C++ document. Each test compares the two sides: what
// the type information and the dispatch say, and what the report definition holds. The document
// pointer is plain and uncounted, so it is for use while the interfaces above it are held.
class ReportObjectDynamicMembersTest : public reportfiles::ReportFileFixture {
protected:
    void SetUp() override
    {
        ReportFileFixture::SetUp();
        auto* factory = static_cast<IClassFactory*>(CMApplication::factory.GetInterface(IID_IClassFactory));
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IApplication, reinterpret_cast<void**>(m_application.out())),
            S_OK);
        VARIANT method;
        VariantInit(&method);
        // A VARIANT of type VT_ERROR is how Automation passes an optional argument that the caller
        // left out.
        method.vt = VT_ERROR;
        ASSERT_EQ(m_application->OpenReport(Text(m_sample), method, m_report.out()), S_OK);
        m_provider = ComPtr<IProvideDynamicClassInfo>::query(m_report.get(), IID_IProvideDynamicClassInfo);
        ASSERT_TRUE(m_provider);
        // Goes from the interface pointer back to the implementing object, which is possible
        // because the application object lives in this process. The index 0 is the report just
        // opened, the first of this application.
        m_document = static_cast<CMApplication*>(CSDualObject::fromInterface(m_application.get()))
                         ->getReportDocument(0);
        ASSERT_NE(m_document, nullptr);
        // The tests and highestSectionNumber() use the subreport objects 0 and 1 without a further
        // check, so a sample with fewer has to stop here.
        ASSERT_GE(m_document->getReportDefinition()->getSubreportObjects().getSize(), 2);
    }
    void TearDown() override
    {
        // Released in the reverse order of their acquisition: the provider came from the report,
        // and the report from the application.
        m_provider.reset();
        m_report.reset();
        m_application.reset();
    }

    RDSubreportObject& subreport(int32_t index) const
    {
        return *static_cast<RDSubreportObject*>(m_document->getReportDefinition()->getSubreportObjects().getAt(index));
    }

    // Follows the route a host takes to the members: class information gives a coclass, the
    // coclass's first implemented interface gives a reference, and the reference gives the
    // dispinterface. If a step fails the result is empty, which callers check with ASSERT_TRUE.
    // The null second argument means that no change cookie is wanted.
    ComPtr<ITypeInfo> dynamicMembers()
    {
        ComPtr<ITypeInfo> coclass;
        EXPECT_EQ(m_provider->GetDynamicClassInfo(coclass.out(), nullptr), S_OK);
        ComPtr<ITypeInfo> dispinterface;
        HREFTYPE reference = 0;
        if (coclass && SUCCEEDED(coclass->GetRefTypeOfImplType(0, &reference))) {
            EXPECT_EQ(coclass->GetRefTypeInfo(reference, dispinterface.out()), S_OK);
        }
        return dispinterface;
    }

    // Turns a failed lookup into MEMBERID_NIL, so callers can compare the result with a number or
    // with "no such member" alike. The const_cast is there because GetIDsOfNames takes its names
    // as non-const pointers.
    static MEMBERID dynamicMemberNamed(ITypeInfo& type, const CString& name)
    {
        LPOLESTR names[] = {const_cast<LPOLESTR>(name.GetString())};
        MEMBERID id = MEMBERID_NIL;
        return SUCCEEDED(type.GetIDsOfNames(names, 1, &id)) ? id : MEMBERID_NIL;
    }

    // The highest dispatch number of the report's sections and its
    // subreports'.
    int32_t highestSectionNumber() const
    {
        // Lies below the dispatch numbers looked for, so the first section visited replaces it. A
        // result of -1 would mean that no section was found.
        int32_t highest = -1;
        // Walks one definition area by area and section by section. It is run for the main report
        // and then for both subreports, since their sections share the number space that the
        // subreport objects have to stay clear of.
        auto visit = [&highest](const RDReportDefinition& definition) {
            for (RDArea* area : RDReportDocument::getAreasInOrder(definition))
                for (int32_t i = 0; i < area->getSectionCount(); ++i)
                    highest = std::max(highest, area->getSection(i)->getDispatchId());
        };
        visit(*m_document->getReportDefinition());
        for (int32_t s = 0; s < 2; ++s)
            visit(*subreport(s).getSubreportDefinition());
        return highest;
    }

    ComPtr<IApplication> m_application;
    ComPtr<IReport> m_report;
    ComPtr<IProvideDynamicClassInfo> m_provider;
    RDReportDocument* m_document = nullptr;
};

TEST_F(ReportObjectDynamicMembersTest, SubreportObjectsAreMembersNumberedAfterEverySection)
{
    const ComPtr<ITypeInfo> members = dynamicMembers();
    ASSERT_TRUE(members);
    const int32_t sections = highestSectionNumber();
    // Keeps the comparison below meaningful. Had no section been found, the helper would return -1
    // and nearly any object number would count as larger.
    ASSERT_GE(sections, 16384);
    for (int32_t s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        RDSubreportObject& object = subreport(s);
        ASSERT_TRUE(object.hasDispatchNumber());
        EXPECT_GT(object.getDispatchId(), sections);
        // The host's view and the object's own must agree: looking up the object's name in the
        // type information gives the number stored in the object.
        EXPECT_EQ(dynamicMemberNamed(*members, CString(object.getName())), object.getDispatchId());
    }
    EXPECT_NE(subreport(0).getDispatchId(), subreport(1).getDispatchId());
}

TEST_F(ReportObjectDynamicMembersTest, AnObjectsNameInAnyCaseInvokesToTheObjectItself)
{
    RDSubreportObject& object = subreport(1);
    CString lower(object.getName());
    lower.MakeLower();
    // The array points into the buffer of lower, so that string has to stay alive and unchanged
    // until the lookup is done.
    LPOLESTR names[] = {const_cast<LPOLESTR>(lower.GetString())};
    DISPID id = DISPID_UNKNOWN;
    // The name resolves before any class information is asked for.
    ASSERT_EQ(m_report->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, object.getDispatchId());
    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none{};
    // The object is read like a property without arguments: the flag is DISPATCH_PROPERTYGET and
    // the parameter block is empty.
    ASSERT_EQ(m_report->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
    ASSERT_EQ(result.vt, VT_DISPATCH);
    // The query takes its own reference before VariantClear gives back the one in the result, so
    // the object stays usable afterwards.
    const auto invoked = ComPtr<ISubreportObject>::query(result.pdispVal, IID_ISubreportObject);
    VariantClear(&result);
    ASSERT_TRUE(invoked);
    BSTR name = nullptr;
    ASSERT_EQ(invoked->get_SubreportName(&name), S_OK);
    // The member was found by the object's name, but the check reads SubreportName, which is a
    // separate property. A match shows that the invoked object really is this one.
    EXPECT_EQ(CString(name), object.getSubreportName());
    SysFreeString(name);
}

TEST_F(ReportObjectDynamicMembersTest, RenamingAndRemovingAnObjectKeepTheMembersInStep)
{
    // Fetched once and used through the rename and the removal. The test thereby requires that
    // type information a host already holds follows the changes, with no need to ask for it again.
    const ComPtr<ITypeInfo> members = dynamicMembers();
    ASSERT_TRUE(members);
    RDSubreportObject& object = subreport(0);
    // A copy, because setName replaces the name in the object and the old one is needed for the
    // change notice and for the last lookup.
    const CString oldName(object.getName());
    const int32_t number = object.getDispatchId();
    DWORD before = 0;
    // With a null type pointer the call gives just the cookie, the number by which a host can tell
    // that the members have changed.
    ASSERT_EQ(m_provider->GetDynamicClassInfo(nullptr, &before), S_OK);
    ASSERT_TRUE(object.setName(CString(u"Renamed")));
    RDChangeNameData renamed(&object, oldName);
    // The notice goes out after the object has its new name and carries the old one, since by then
    // the object can no longer supply it. From the two names a listener can tell which member to
    // replace.
    m_document->fireChange(nullptr, RDEditHints::ObjectName, &renamed);
    DWORD after = 0;
    ASSERT_EQ(m_provider->GetDynamicClassInfo(nullptr, &after), S_OK);
    EXPECT_GT(after, before);
    // A rename keeps the dispatch number, so a host that stored the number earlier still reaches
    // the same object.
    EXPECT_EQ(dynamicMemberNamed(*members, CString(u"Renamed")), number);
    EXPECT_EQ(dynamicMemberNamed(*members, oldName), MEMBERID_NIL);
    // Its subreport's sections follow the new name.
    RDSection& first = *object.getSubreportDefinition()->getReportAreaPair()->getHeaderArea()->getSection(0);
    // A section of a subreport is a member under the object's name, an underscore and the
    // section's own name. A rename of the object thus changes these names as well, while the
    // section keeps its number.
    EXPECT_EQ(dynamicMemberNamed(*members, CString(u"Renamed_") + CString(first.getName())), first.getDispatchId());

    RDChangeObjectData removed(&object);
    // The test announces the removal but deletes nothing itself, so first can still be asked for
    // its name in the last check. That check matters because the section members have to go
    // together with their object.
    m_document->fireChange(nullptr, RDEditHints::ObjectRemoved, &removed);
    EXPECT_EQ(dynamicMemberNamed(*members, CString(u"Renamed")), MEMBERID_NIL);
    EXPECT_EQ(dynamicMemberNamed(*members, CString(u"Renamed_") + CString(first.getName())), MEMBERID_NIL);
}

} // namespace
