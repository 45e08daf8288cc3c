// The report's dynamic class information and its dispatch by section name,
// over the customer-orders sample with its subreports "Orders" and "Last
// customer's orders": one property per section, DISPIDs from 16384 in the
// order the report lists its sections, a subreport's sections under its
// name and "_", names found in any letter case.
#include "tests/automation/report/ReportFileFixture.h"

#include "platform/com/ProvideClassInfo.h"
#include "report/definition/RDReportDefinition.h"
#include "report/editing/RDChangeNameData.h"
#include "report/editing/RDEditHints.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "typelib/Lumora/IApplication.h"
#include "typelib/Lumora/IReport.h"
#include "typelib/Lumora/ISection.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using reportfiles::Text;

// One section as the dynamic class information should list it.
struct DynamicClassSection {
    // A borrowed pointer: the section belongs to its report definition, so an entry must not
    // outlive the open report.
    RDSection* section;
    // A copy taken when the list is made. It does not follow a later rename, which is how a test
    // can still look up the old name afterwards.
    std::u16string dispatchName;
};

// Takes over the BSTR and frees it, so the caller must not use the string again. A null BSTR gives
// an empty text, and the length comes from the BSTR itself rather than from a terminator.
std::u16string dynamicClassText(BSTR text)
{
    std::u16string value = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
    SysFreeString(text);
    return value;
}

// The section's own name, without the subreport prefix that the dispatch name carries.
std::u16string dynamicClassName(RDSection& section)
{
    return std::u16string(CString(section.getName()).GetString());
}

// SetUp opens the sample through the application's COM interface, and the helpers then reach the
// engine objects behind that same report. A test can therefore change or read a section directly
// and compare it with what the host sees through IReport and the class information provider.
// Sections get their numbers lazily, so the order of calls matters: a test that needs names or
// numbers in place beforehand sets them before its first lookup or dynamicInterface call.
class ReportDynamicClassInfoTest : public reportfiles::ReportFileFixture {
protected:
    void SetUp() override
    {
        ReportFileFixture::SetUp();
        auto* factory = static_cast<IClassFactory*>(CMApplication::factory.GetInterface(IID_IClassFactory));
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IApplication, reinterpret_cast<void**>(m_application.out())),
            S_OK);
        VARIANT method;
        VariantInit(&method);
        method.vt = VT_ERROR;
        ASSERT_EQ(m_application->OpenReport(Text(m_sample), method, m_report.out()), S_OK);
        m_provider = ComPtr<IProvideDynamicClassInfo>::query(m_report.get(), IID_IProvideDynamicClassInfo);
        ASSERT_TRUE(m_provider);
    }
    void TearDown() override
    {
        // The interfaces obtained from the report go first and the application that opened it
        // last, all before the base fixture's members are destroyed.
        m_provider.reset();
        m_report.reset();
        m_application.reset();
    }

    RDReportDocument& document() const
    {
        // Goes from the interface back to the C++ object that implements it. Index 0 is the report
        // SetUp opened, the same one m_report stands for.
        auto* application = static_cast<CMApplication*>(CSDualObject::fromInterface(m_application.get()));
        return *application->getReportDocument(0);
    }
    RDReportDefinition& definition() const { return *document().getReportDefinition(); }
    RDSubreportObject& subreportObject(int32_t index) const
    {
        return *static_cast<RDSubreportObject*>(definition().getSubreportObjects().getAt(index));
    }
    std::u16string subreportPrefix(int32_t index) const
    {
        // Built from the subreport object's present name, so the result changes once a test
        // renames that object.
        return std::u16string(CString(subreportObject(index).getName()).GetString()) + u"_";
    }

    // The main report's sections, then each subreport's under its full name
    // (the subreport object's name, "_" and its own).
    std::vector<DynamicClassSection> expectedSections() const
    {
        // The order matters as much as the names: an entry's index is also its expected distance
        // from the first DISPID.
        std::vector<DynamicClassSection> sections;
        auto addAreas = [&](const RDReportDefinition& report) {
            for (RDArea* area : RDReportDocument::getAreasInOrder(report))
                for (int32_t i = 0; i < area->getSectionCount(); ++i)
                    sections.push_back(
                        {area->getSection(i), std::u16string(area->getSection(i)->getFullName().GetString())});
        };
        addAreas(definition());
        for (int32_t s = 0; s < definition().getSubreportObjects().getSize(); ++s)
            addAreas(*subreportObject(s).getSubreportDefinition());
        return sections;
    }

    // The default dispinterface of the dynamic coclass.
    ComPtr<ITypeInfo> dynamicInterface(DWORD* cookie = nullptr)
    {
        // A coclass names its interfaces only by reference, so the way to the dispinterface has
        // two steps: the reference of implemented type 0, then the type information it stands for.
        // If the first step fails the result is null, which callers assert against before using
        // it.
        ComPtr<ITypeInfo> coclass;
        EXPECT_EQ(m_provider->GetDynamicClassInfo(coclass.out(), cookie), S_OK);
        ComPtr<ITypeInfo> dispinterface;
        HREFTYPE reference = 0;
        if (coclass && SUCCEEDED(coclass->GetRefTypeOfImplType(0, &reference))) {
            EXPECT_EQ(coclass->GetRefTypeInfo(reference, dispinterface.out()), S_OK);
        }
        return dispinterface;
    }

    // An unknown name gives MEMBERID_NIL, which is -1, the same value an unnumbered section
    // returns from getDispatchId. Comparing the two is therefore proof only where the section is
    // also known to have a number.
    static MEMBERID memberNamed(ITypeInfo& type, const std::u16string& name)
    {
        LPOLESTR names[] = {const_cast<LPOLESTR>(name.c_str())};
        MEMBERID id = MEMBERID_NIL;
        return SUCCEEDED(type.GetIDsOfNames(names, 1, &id)) ? id : MEMBERID_NIL;
    }

    static UINT functionCount(ITypeInfo& type)
    {
        TYPEATTR* attributes = nullptr;
        EXPECT_EQ(type.GetTypeAttr(&attributes), S_OK);
        // In a dispinterface a property get counts as a function, so cFuncs includes one entry for
        // each section as well as IReport's own members.
        const UINT count = attributes ? attributes->cFuncs : 0;
        type.ReleaseTypeAttr(attributes);
        return count;
    }

    // Asks the report itself rather than its type information, which is the way a late-bound host
    // resolves a name.
    HRESULT reportIdOf(const std::u16string& name, DISPID& id)
    {
        LPOLESTR names[] = {const_cast<LPOLESTR>(name.c_str())};
        // Preset so that a failed lookup cannot leave an id from an earlier call in the caller's
        // variable.
        id = DISPID_UNKNOWN;
        return m_report->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    }

    // Renames `section` as the designer does: the name, then the change.
    void renameSection(RDSection& section, const char16_t* name)
    {
        // Copied before setName replaces it, since the change record has to carry the old name.
        const CString old(section.getName());
        ASSERT_TRUE(section.setName(CString(name)));
        RDChangeNameData record(&section, old);
        // The change is announced on the document the section itself belongs to, which need not be
        // the main report's when the section lies in a subreport.
        auto* owner = static_cast<RDReportDocument*>(section.getDocument());
        owner->fireChange(nullptr, RDEditHints::ObjectName, &record);
    }

    // Holds one reference to the application and releases it on reset or destruction. Asking for
    // the out pointer drops the held reference first, so filling it a second time does not leak
    // the earlier one.
    struct DynamicApplicationRef {
        IApplication* value = nullptr;
        ~DynamicApplicationRef() { reset(); }
        void reset()
        {
            if (value)
                value->Release();
            value = nullptr;
        }
        IApplication** out()
        {
            reset();
            return &value;
        }
        IApplication* operator->() const { return value; }
        IApplication* get() const { return value; }
    } m_application;
    ComPtr<IReport> m_report;
    ComPtr<IProvideDynamicClassInfo> m_provider;
};

TEST_F(ReportDynamicClassInfoTest, ANullTypeInfoPointerGivesOnlyTheCookieAndBuildsNothing)
{
    // Any value but 0 will do here: it shows that the call really writes the cookie, which is 0 as
    // long as nothing has been built.
    DWORD cookie = 77;
    EXPECT_EQ(m_provider->GetDynamicClassInfo(nullptr, &cookie), S_OK);
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(m_provider->GetDynamicClassInfo(nullptr, nullptr), S_OK);
    for (const DynamicClassSection& expected : expectedSections())
        EXPECT_EQ(expected.section->getDispatchId(), -1) << "no number before the build";
    EXPECT_EQ(m_provider->FreezeShape(), S_OK);
    // The static class information is the Report coclass.
    ComPtr<ITypeInfo> classInfo;
    ASSERT_EQ(m_provider->GetClassInfo(classInfo.out()), S_OK);
    BSTR name = nullptr;
    ASSERT_EQ(classInfo->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(dynamicClassText(name), u"Report");
    // Two requests without a change between them give one cookie.
    DWORD first = 0;
    // The two start out different, so their equality at the end must come from the calls.
    DWORD second = 1;
    ASSERT_TRUE(dynamicInterface(&first));
    ASSERT_TRUE(dynamicInterface(&second));
    EXPECT_EQ(first, second);
}

TEST_F(ReportDynamicClassInfoTest, TheBuildListsIReportAndEverySectionFrom16384On)
{
    const ComPtr<ITypeInfo> dispinterface = dynamicInterface();
    ASSERT_TRUE(dispinterface);
    BSTR name = nullptr;
    ASSERT_EQ(dispinterface->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(dynamicClassText(name), u"IReport");
    // IReport's own members are there under their own ids.
    EXPECT_EQ(memberNamed(*dispinterface, u"Parent"), 0x64);
    EXPECT_EQ(memberNamed(*dispinterface, u"OpenSubreport"), 0x9f);

    const std::vector<DynamicClassSection> sections = expectedSections();
    ASSERT_GT(sections.size(), 2u);
    bool subreportSection = false;
    for (size_t i = 0; i < sections.size(); ++i) {
        // The numbers run on across the reports without a gap: the first section has 16384, the
        // third 16386, and a subreport's first section follows directly on the last one before it.
        const int32_t expectedId = 16384 + static_cast<int32_t>(i);
        EXPECT_EQ(sections[i].section->getDispatchId(), expectedId) << i;
        EXPECT_EQ(memberNamed(*dispinterface, sections[i].dispatchName), expectedId) << i;
        subreportSection = subreportSection || sections[i].dispatchName.starts_with(subreportPrefix(0));
        // Each member is a property get of a Section.
        LPOLESTR names[] = {const_cast<LPOLESTR>(sections[i].dispatchName.c_str())};
        MEMBERID id = 0;
        ASSERT_EQ(dispinterface->GetIDsOfNames(names, 1, &id), S_OK);
        UINT count = 0;
        // There is room for two names but only one may come back. GetNames lists a member's
        // parameters after its own name, so a count of 1 also shows that the property takes no
        // arguments.
        ASSERT_EQ(dispinterface->GetNames(id, &name, 2, &count), S_OK);
        EXPECT_EQ(count, 1u);
        EXPECT_EQ(dynamicClassText(name), sections[i].dispatchName);
    }
    EXPECT_TRUE(subreportSection) << "the first subreport's sections carry its object's name";
    // A subreport's section is not found under its own name alone (the
    // main report may have a section of that name, its own member).
    const DynamicClassSection& last = sections.back();
    EXPECT_NE(memberNamed(*dispinterface, dynamicClassName(*last.section)), last.section->getDispatchId());
}

TEST_F(ReportDynamicClassInfoTest, ASubreportSectionNamedDetailsOfSub1IsSub1Details)
{
    // Both names are set before the first build and with setName alone, so the build has to read
    // the names as they are at that moment.
    ASSERT_TRUE(subreportObject(0).setName(CString(u"Sub1")));
    RDArea* detail = subreportObject(0).getSubreportDefinition()->getDetailArea()->getHeaderArea();
    ASSERT_GT(detail->getSectionCount(), 0);
    RDSection& section = *detail->getSection(0);
    ASSERT_TRUE(section.setName(CString(u"Details")));

    const ComPtr<ITypeInfo> dispinterface = dynamicInterface();
    ASSERT_TRUE(dispinterface);
    EXPECT_NE(section.getDispatchId(), -1);
    EXPECT_EQ(memberNamed(*dispinterface, u"Sub1_Details"), section.getDispatchId());
    DISPID id = 0;
    ASSERT_EQ(reportIdOf(u"SUB1_details", id), S_OK);
    EXPECT_EQ(id, section.getDispatchId());
    // The main report may have a "Details" of its own, so finding the name is allowed; only
    // finding this section under it is wrong.
    EXPECT_FALSE(reportIdOf(u"Details", id) == S_OK && id == section.getDispatchId());
}

TEST_F(ReportDynamicClassInfoTest, RenamingASectionRaisesTheCookieAndReplacesItsProperty)
{
    DWORD before = 0;
    const ComPtr<ITypeInfo> dispinterface = dynamicInterface(&before);
    ASSERT_TRUE(dispinterface);
    const UINT members = functionCount(*dispinterface);
    const std::vector<DynamicClassSection> sections = expectedSections();
    RDSection& mainSection = *sections.front().section;
    RDSection& subSection = *sections.back().section;
    const int32_t mainId = mainSection.getDispatchId();
    const int32_t subId = subSection.getDispatchId();
    const std::u16string oldMain = sections.front().dispatchName;
    const std::u16string oldSub = sections.back().dispatchName;
    // Cuts the section's own name off the end of its full name. With "Sub1_Details", 12 characters
    // less the 7 of "Details" leaves "Sub1_".
    const std::u16string subPrefix = oldSub.substr(0, oldSub.size() - dynamicClassName(subSection).size());

    renameSection(mainSection, u"RenamedHeader");
    DWORD after = 0;
    ASSERT_EQ(m_provider->GetDynamicClassInfo(nullptr, &after), S_OK);
    // One rename raises the cookie by exactly one. Passing null for the type information asks for
    // the cookie alone.
    EXPECT_EQ(after, before + 1);
    // This is the type information fetched before the rename, not a new one, so the change must
    // show in the object a host already holds.
    EXPECT_EQ(memberNamed(*dispinterface, u"RenamedHeader"), mainId) << "the section keeps its DISPID";
    EXPECT_EQ(memberNamed(*dispinterface, oldMain), MEMBERID_NIL);
    // An unchanged count shows that the new property took the place of the old one and was not
    // added beside it.
    EXPECT_EQ(functionCount(*dispinterface), members);

    // A subreport's section keeps its subreport's prefix under the new name.
    renameSection(subSection, u"RenamedLast");
    ASSERT_EQ(m_provider->GetDynamicClassInfo(nullptr, &after), S_OK);
    EXPECT_EQ(after, before + 2);
    EXPECT_EQ(memberNamed(*dispinterface, subPrefix + u"RenamedLast"), subId);
    // Unlike a name from the sample, this one was given to no other section, so it must be missing
    // altogether and not merely lead elsewhere.
    EXPECT_EQ(memberNamed(*dispinterface, u"RenamedLast"), MEMBERID_NIL);
    EXPECT_EQ(memberNamed(*dispinterface, oldSub), MEMBERID_NIL);
    DISPID id = 0;
    ASSERT_EQ(reportIdOf(subPrefix + u"renamedlast", id), S_OK);
    EXPECT_EQ(id, subId);
}

TEST_F(ReportDynamicClassInfoTest, GetIDsOfNamesFindsASectionInAnyCaseAndInvokeGivesItsISection)
{
    const std::vector<DynamicClassSection> sections = expectedSections();
    const DynamicClassSection& target = sections[1];
    std::u16string upper = target.dispatchName;
    std::u16string lower = target.dispatchName;
    // Only the ASCII letters are changed; the two cases lie 32 apart, so 'a' (97) becomes 'A'
    // (65). Digits and "_" stay as they are.
    for (char16_t& c : upper)
        c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
    for (char16_t& c : lower)
        c = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    // Before any class information is asked for, the names already resolve.
    for (const std::u16string& name : {target.dispatchName, upper, lower}) {
        DISPID id = 0;
        ASSERT_EQ(reportIdOf(name, id), S_OK);
        // The section's number is read after the lookup, because the lookup may be what assigns
        // it. The lower bound that follows rules out both sides agreeing on -1.
        EXPECT_EQ(id, target.section->getDispatchId());
        EXPECT_GE(id, 16384);
    }
    // COM lets an object give different pointers for its other interfaces, but a query for
    // IUnknown must give the same one each time. Comparing these pointers therefore shows whether
    // Invoke returned this very section's object.
    const auto expected = ComPtr<IUnknown>::query(target.section->getProxyDispatch(FALSE), IID_IUnknown);
    ASSERT_TRUE(expected);
    // A section's property answers with the section whichever of these flags is used, even the
    // property put, which is given no value here.
    for (WORD flags : {WORD{DISPATCH_PROPERTYGET}, WORD{DISPATCH_METHOD}, WORD{DISPATCH_PROPERTYPUT},
             WORD{DISPATCH_METHOD | DISPATCH_PROPERTYGET}}) {
        VARIANT result;
        VariantInit(&result);
        DISPPARAMS none;
        ASSERT_EQ(m_report->Invoke(target.section->getDispatchId(), IID_NULL, 0, flags, &none, &result, nullptr,
                      nullptr),
            S_OK)
            << flags;
        ASSERT_EQ(result.vt, VT_DISPATCH) << flags;
        const auto section = ComPtr<ISection>::query(result.pdispVal, IID_ISection);
        ASSERT_TRUE(section) << flags;
        EXPECT_EQ(ComPtr<IUnknown>::query(section.get(), IID_IUnknown).get(), expected.get()) << flags;
        LONG height = 0;
        EXPECT_EQ(section->get_Height(&height), S_OK);
        EXPECT_EQ(height, target.section->getHeight());
        // Gives back the reference held by the result; the smart pointer still holds its own until
        // the end of the pass.
        VariantClear(&result);
    }
    // IReport's own members still resolve through the type information.
    DISPID parent = 0;
    ASSERT_EQ(reportIdOf(u"parent", parent), S_OK);
    EXPECT_EQ(parent, 0x64);
    DISPID none = 0;
    EXPECT_EQ(reportIdOf(u"NoSuchSection", none), DISP_E_UNKNOWNNAME);
}

TEST_F(ReportDynamicClassInfoTest, TheMainReportWinsOverASubreportAndAnEarlierSubreportOverALater)
{
    ASSERT_GE(definition().getSubreportObjects().getSize(), 2);
    RDSection& mainSection = *expectedSections().front().section;
    // "Sub1" + "_" + "A_B" and "Sub1_A" + "_" + "B" give one dispatch name.
    ASSERT_TRUE(subreportObject(0).setName(CString(u"Sub1")));
    ASSERT_TRUE(subreportObject(1).setName(CString(u"Sub1_A")));
    RDSection& firstSub = *subreportObject(0).getSubreportDefinition()->getReportAreaPair()->getHeaderArea()->getSection(0);
    RDSection& secondSub
        = *subreportObject(1).getSubreportDefinition()->getReportAreaPair()->getHeaderArea()->getSection(0);
    ASSERT_TRUE(firstSub.setName(CString(u"A_B")));
    ASSERT_TRUE(secondSub.setName(CString(u"B")));
    ASSERT_TRUE(mainSection.setName(CString(u"Sub1_A_B")));
    struct Case {
        const char16_t* mainName;
        RDSection* winner;
    };
    // The first case has all three sections competing for the name, and the main report's must
    // win. The second moves the main section out of the way, leaving the two subreports, of which
    // the earlier must win.
    const Case cases[] = {{u"Sub1_A_B", &mainSection}, {u"MainOnly", &firstSub}};
    for (const Case& c : cases) {
        // Only setName is called, without the change notice renameSection sends, and the lookup
        // must still go by the new name.
        ASSERT_TRUE(mainSection.setName(CString(c.mainName)));
        DISPID id = 0;
        ASSERT_EQ(reportIdOf(u"sub1_a_b", id), S_OK) << std::string(CString(c.mainName).ToUtf8());
        EXPECT_EQ(id, c.winner->getDispatchId()) << std::string(CString(c.mainName).ToUtf8());
    }
    EXPECT_NE(firstSub.getDispatchId(), secondSub.getDispatchId());
    // A section whose name is hidden by another's still gets a number of its own.
    EXPECT_NE(secondSub.getDispatchId(), -1);
}

// Numbers a file holds stay with their sections; 0 (older files) is none,
// and new numbers come after the highest held, so no two sections share one.
TEST_F(ReportDynamicClassInfoTest, NumbersReadFromTheFileStayAndNewOnesNeverCollide)
{
    const std::vector<DynamicClassSection> sections = expectedSections();
    ASSERT_GT(sections.size(), 3u);
    // Set before the first build, as if read from a file. With 20000 the highest number held,
    // section 0 gets 20001, section 1 keeps 20000, and section 2 gets 20002, so from there on each
    // number is 20000 plus the index.
    sections[0].section->setDispatchId(0);
    sections[1].section->setDispatchId(20000);
    const ComPtr<ITypeInfo> dispinterface = dynamicInterface();
    ASSERT_TRUE(dispinterface);
    EXPECT_EQ(sections[1].section->getDispatchId(), 20000);
    EXPECT_EQ(sections[0].section->getDispatchId(), 20001) << "0 is no number";
    std::vector<int32_t> ids;
    for (size_t i = 0; i < sections.size(); ++i) {
        ids.push_back(sections[i].section->getDispatchId());
        EXPECT_EQ(memberNamed(*dispinterface, sections[i].dispatchName), ids.back()) << i;
        if (i >= 2) {
            EXPECT_EQ(ids.back(), 20000 + static_cast<int32_t>(i)) << "no gaps after the highest held";
        }
    }
    // Sorting brings equal numbers side by side, where adjacent_find can see them. It comes after
    // the loop because that relies on the order of the sections.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "every number once";
}

TEST_F(ReportDynamicClassInfoTest, InvokeWithoutADefinitionFailsWithLoadReportFailed)
{
    RDReportDocument document;
    ASSERT_EQ(document.getReportDefinition(), nullptr);
    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none;
    // The id is the one a first section would have, but without a definition there is no section
    // to find. The call must fail and leave the result empty, not half filled.
    EXPECT_TRUE(FAILED(document.invoke(16384, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr)));
    EXPECT_EQ(result.vt, VT_EMPTY);
    IErrorInfo* info = nullptr;
    // GetErrorInfo returns S_FALSE when the thread has no error object, so S_OK shows that the
    // failed call left one. The reference passes to the caller, hence the Release at the end.
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    BSTR description = nullptr;
    ASSERT_EQ(info->GetDescription(&description), S_OK);
    EXPECT_EQ(dynamicClassText(description), u"Load report failed.");
    info->Release();
}

} // namespace
