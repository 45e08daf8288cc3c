// The subreport objects of the customer-orders sample as hosts reach them:
// ISubreportObject by late binding with the members every report object
// shares, its own name and caption-colour formula, and the designer's
// IDSubreportObject (re-import questions, closing the opened subreport).
#include "automation/sections/RDSubreportObjectProxy.h"
#include "automation/sections/SectionsAutomation.h"
#include "platform/mfc/documents/CView.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/definition/RDReportReimportInfo.h"
#include "report/editing/RDEditHints.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "tests/automation/report/ReportFileFixture.h"
#include "tools/reportsamples/SampleReports.h"
#include "typelib/Lumora/ISection.h"
#include "typelib/Lumora/IApplication.h"
#include "typelib/Lumora/IDSubreportObject.h"
#include "typelib/Lumora/IReport.h"
#include "typelib/Lumora/ISubreportObject.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using reportfiles::Text;

// Hears the document's change broadcasts.
class SubreportHintView final : public CView {
public:
    // The sender and the object are ignored; the hint codes are kept in the order they arrive.
    // Tests clear the list first so that it holds just what one call announced.
    void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(static_cast<int32_t>(hint)); }
    std::vector<int32_t> hints;
};

// Answers every message box with `answer` and keeps their texts.
class SubreportQuestionSink final : public IHostMessageSink {
public:
    explicit SubreportQuestionSink(int answer) : m_answer(answer) {}
    // Giving a fixed answer keeps a test from waiting for a user, and the kept texts show how many
    // questions were asked and which.
    int showMessageBox(const MessageBoxRequest& request) override
    {
        questions.push_back(request.text);
        return m_answer;
    }
    std::vector<std::u16string> questions;

private:
    int m_answer;
};

// Works on the first subreport of the opened sample, reached three ways: m_object is the model
// object, m_subreport its typed interface and m_dispatch the same object for calls by name. m_view
// listens to the document for the whole test.
class SubreportObjectDesignerTest : public reportfiles::ReportFileFixture {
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
        m_document = static_cast<CMApplication*>(CSDualObject::fromInterface(m_application.get()))
                         ->getReportDocument(0);
        ASSERT_NE(m_document, nullptr);
        // Two subreports are needed: the tests work on the first, and the renaming test takes the
        // second's name as one already in use.
        ASSERT_GE(m_document->getReportDefinition()->getSubreportObjects().getSize(), 2);
        m_object = static_cast<RDSubreportObject*>(m_document->getReportDefinition()->getSubreportObjects().getAt(0));
        ASSERT_EQ(m_object->queryProxyInterface(IID_ISubreportObject, reinterpret_cast<void**>(m_subreport.out())),
            S_OK);
        m_dispatch = ComPtr<IDispatch>::query(m_subreport.get(), IID_IDispatch);
        ASSERT_TRUE(m_dispatch);
        // The view is a member of the fixture, not an object the document may delete, so TearDown
        // has to take it out again before the fixture goes.
        m_document->AddView(&m_view);
    }
    void TearDown() override
    {
        // The view leaving must not close the document: the application
        // closes it when released.
        const BOOL autoDelete = m_document->m_bAutoDelete;
        m_document->m_bAutoDelete = FALSE;
        m_document->RemoveView(&m_view);
        // The flag gets its old value back, so the later closing by the application goes on as it
        // would have without the view.
        m_document->m_bAutoDelete = autoDelete;
        m_dispatch.reset();
        m_subreport.reset();
        m_report.reset();
        m_application.reset();
    }

    // A member by name through IDispatch, as a script calls it.
    HRESULT byName(const char16_t* name, WORD flags, std::vector<VARIANT> arguments, VARIANT& result) const
    {
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        DISPID member = DISPID_UNKNOWN;
        // An unknown name is passed on as the lookup's own error and Invoke is not reached.
        // `result` is then left untouched.
        if (const HRESULT found = m_dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &member); FAILED(found))
            return found;
        // DISPPARAMS lists arguments last first. Arguments (a, b) are passed as {b, a}; an empty
        // list or a single value is unaffected.
        std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
        DISPID put = DISPID_PROPERTYPUT;
        const bool isPut = flags == DISPATCH_PROPERTYPUT;
        // A property put has to carry its new value as a named argument with the id
        // DISPID_PROPERTYPUT, so cNamedArgs is 1 and the names point at `put`. Other calls have no
        // named arguments.
        DISPPARAMS parameters{reversed.data(), isPut ? &put : nullptr, static_cast<UINT>(reversed.size()),
            isPut ? 1u : 0u};
        VariantInit(&result);
        return m_dispatch->Invoke(member, IID_NULL, 0, flags, &parameters, isPut ? nullptr : &result, nullptr,
            nullptr);
    }
    static VARIANT longValue(LONG value)
    {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_I4;
        v.lVal = value;
        return v;
    }
    static VARIANT boolValue(bool value)
    {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_BOOL;
        // VARIANT_TRUE is -1, so a C++ bool must be mapped and not just assigned.
        v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
        return v;
    }

    ComPtr<IApplication> m_application;
    ComPtr<IReport> m_report;
    RDReportDocument* m_document = nullptr;
    RDSubreportObject* m_object = nullptr;
    ComPtr<ISubreportObject> m_subreport;
    ComPtr<IDispatch> m_dispatch;
    SubreportHintView m_view;
};

TEST_F(SubreportObjectDesignerTest, TheSharedMembersReachTheObjectByName)
{
    // `holds` looks at the model object itself. A value that the proxy merely remembered would
    // pass the read by name but fail here.
    struct Case {
        const char16_t* name;
        VARIANT value;
        bool (*holds)(const RDSubreportObject&);
    };
    const Case cases[] = {
        {u"Left", longValue(300), [](const RDSubreportObject& o) { return o.getOuterBounds().left == 300; }},
        {u"Width", longValue(2000), [](const RDSubreportObject& o) { return o.getWidth() == 2000; }},
        {u"Suppress", boolValue(true),
            [](const RDSubreportObject& o) { return o.getObjectFormat() && !o.getObjectFormat()->isObjectVisible(); }},
        {u"CanGrow", boolValue(false),
            [](const RDSubreportObject& o) { return o.getObjectFormat() && !o.getObjectFormat()->canGrow(); }},
        {u"HasDropShadow", boolValue(true),
            [](const RDSubreportObject& o) { return o.getAdornmentType() && o.getAdornmentType()->hasDropShadow(); }},
    };
    // Each case puts a value by name, checks the model, then reads the value back by name and
    // compares both type and value.
    for (const Case& put : cases) {
        SCOPED_TRACE(CString(put.name).ToUtf8());
        VARIANT unused;
        ASSERT_EQ(byName(put.name, DISPATCH_PROPERTYPUT, {put.value}, unused), S_OK);
        EXPECT_TRUE(put.holds(*m_object));
        VARIANT read;
        ASSERT_EQ(byName(put.name, DISPATCH_PROPERTYGET, {}, read), S_OK);
        EXPECT_EQ(read.vt, put.value.vt);
        // The VARIANT is a union, so the member compared depends on its type: boolVal for VT_BOOL,
        // lVal for the numbers.
        EXPECT_EQ(read.vt == VT_BOOL ? read.boolVal : read.lVal,
            put.value.vt == VT_BOOL ? put.value.boolVal : put.value.lVal);
    }
    VARIANT parent;
    ASSERT_EQ(byName(u"Parent", DISPATCH_PROPERTYGET, {}, parent), S_OK);
    ASSERT_EQ(parent.vt, VT_DISPATCH);
    EXPECT_EQ(GetModelObject(parent.pdispVal), m_object->getSection());
    // Parent came back with a reference owned by the VARIANT; clearing releases it.
    VariantClear(&parent);
    // The interface has no tight horizontal nor hyperlink.
    VARIANT none;
    EXPECT_EQ(byName(u"EnableTightHorizontal", DISPATCH_PROPERTYGET, {}, none), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(byName(u"HyperlinkType", DISPATCH_PROPERTYGET, {}, none), DISP_E_UNKNOWNNAME);
}

TEST_F(SubreportObjectDesignerTest, ItsOwnNameIsAcceptedAndAnnouncedAnotherSubreportsRefused)
{
    const CString own = m_object->getSubreportName();
    const auto* other = static_cast<RDSubreportObject*>(m_document->getReportDefinition()->getSubreportObjects().getAt(1));
    // If both subreports had the same name, the refusal below would prove nothing, as an object's
    // own name is accepted.
    ASSERT_NE(other->getSubreportName(), own);
    m_view.hints.clear();
    EXPECT_EQ(m_subreport->put_SubreportName(Text(own)), S_OK);
    EXPECT_EQ(m_view.hints, std::vector<int32_t>{2002});
    m_view.hints.clear();
    // The refusal is reported by status, the old name stays and the view hears nothing, so a
    // listener is told about the accepted name alone.
    EXPECT_EQ(m_subreport->put_SubreportName(Text(other->getSubreportName())), reportfiles::ReportedStatus(30464));
    EXPECT_EQ(m_object->getSubreportName(), own);
    EXPECT_TRUE(m_view.hints.empty());
}

// The formula is written by number, 180, and read back by name, FontColor. Getting the same text
// shows that both selectors reach one formula.
TEST_F(SubreportObjectDesignerTest, TheCaptionColourFormulaIsKindOneHundredEighty)
{
    ASSERT_NE(m_object->getCaptionFontColour(), nullptr);
    VARIANT byNumber = longValue(180);
    ASSERT_EQ(m_subreport->put_ConditionFormula(byNumber, Text(CString(u"if true then 255 else 0"))), S_OK);
    VARIANT byName;
    VariantInit(&byName);
    byName.vt = VT_BSTR;
    byName.bstrVal = SysAllocString(u"FontColor");
    BSTR text = nullptr;
    ASSERT_EQ(m_subreport->get_ConditionFormula(byName, &text), S_OK);
    EXPECT_EQ(CString(text), CString(u"if true then 255 else 0"));
    SysFreeString(text);
    VariantClear(&byName);
    // Formula kinds a subreport has not.
    for (const LONG refused : {48, 66, 67, 68, 181}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(m_subreport->put_ConditionFormula(longValue(refused), Text(CString(u"1"))), E_INVALIDARG);
    }
}

// Takes one object through two states: without a source the call fails, and with a source that is
// named but absent it asks the user first.
TEST_F(SubreportObjectDesignerTest, TheDesignerReimportNeedsASourceAndAsksForOneThatIsGone)
{
    ComPtr<IDSubreportObject> designer;
    ASSERT_EQ(m_object->queryProxyInterface(IID_IDSubreportObject, reinterpret_cast<void**>(designer.out())), S_OK);
    VARIANT_BOOL answer = VARIANT_TRUE;
    ASSERT_EQ(designer->canReimportSubreport(&answer), S_OK);
    EXPECT_EQ(answer, VARIANT_FALSE) << "the sample's subreports were made in place";
    // The seed differs from 0, so the check below shows that the call wrote the answer although it
    // failed.
    VARIANT_BOOL reimported = -1;
    EXPECT_EQ(designer->ReimportSubreport(&reimported), reportfiles::ReportedStatus(31440));
    EXPECT_EQ(reimported, 0);

    // A source that is gone: the user declines to look for it.
    m_object->getSubreportDocument()->getReimportInfo().setSource(CString::FromUtf8(file("gone.rpt").string()));
    ASSERT_EQ(designer->canReimportSubreport(&answer), S_OK);
    EXPECT_EQ(answer, VARIANT_TRUE) << "a source is named, whether or not it is there";
    SubreportQuestionSink declining(IDNO);
    IHostMessageSink* previous = SetHostMessageSink(&declining);
    // Declining to look for the file is a normal outcome: S_OK with nothing re-imported. Declining
    // the confirmation when the source is there, as in the next test, gives E_ABORT.
    EXPECT_EQ(designer->ReimportSubreport(&reimported), S_OK);
    EXPECT_EQ(reimported, 0);
    EXPECT_EQ(declining.questions.size(), 1u) << "only the question whether to look for it";
    // `declining` lives on this function's stack, so the former sink has to be back before the
    // function returns.
    SetHostMessageSink(previous);
}

TEST_F(SubreportObjectDesignerTest, TheDesignerReimportIsMadeOnlyAfterTheUserSaysYes)
{
    // A subreport imported from a blank report, whose source then changes.
    const SampleReport* blank = FindSampleReport("blank.rpt");
    ASSERT_NE(blank, nullptr);
    std::filesystem::create_directories(file("copies"));
    const std::filesystem::path source = file("copies") / "Source.rpt";
    ASSERT_EQ(WriteSampleReport(*blank, CString::FromUtf8(source.string())), 0u);
    RDSection* detail = m_document->getReportDefinition()->getDetailArea()->getHeaderArea()->getSection(0);
    ComPtr<ISection> section;
    ASSERT_EQ(detail->queryProxyInterface(IID_ISection, reinterpret_cast<void**>(section.out())), S_OK);
    ComPtr<ISubreportObject> imported;
    ASSERT_EQ(section->ImportSubreport(Text(source), 0, 0, imported.out()), S_OK);
    // The source now holds other contents than those imported, which are still the blank report's.
    // Without overwrite_existing, copy_file would fail on the existing file.
    std::filesystem::copy_file(m_sample, source, std::filesystem::copy_options::overwrite_existing);
    RDSubreportObject* object = SubreportObjectOfInterface(imported.get());
    ASSERT_NE(object, nullptr);
    // The document pointer is the measure of a replaced subreport: it must be the same one after
    // the refusal.
    const RDReportDocument* before = object->getSubreportDocument();
    ComPtr<IDSubreportObject> designer;
    ASSERT_EQ(object->queryProxyInterface(IID_IDSubreportObject, reinterpret_cast<void**>(designer.out())), S_OK);

    SubreportQuestionSink declining(IDNO);
    IHostMessageSink* previous = SetHostMessageSink(&declining);
    VARIANT_BOOL reimported = -1;
    EXPECT_EQ(designer->ReimportSubreport(&reimported), E_ABORT);
    EXPECT_EQ(reimported, 0);
    EXPECT_EQ(object->getSubreportDocument(), before) << "nothing was re-imported";
    ASSERT_EQ(declining.questions.size(), 1u);
    // The single question must be the confirmation itself, not the one about a missing file, so
    // its text is compared with SubreportReimportQuestion.
    EXPECT_EQ(declining.questions[0], std::u16string(SubreportReimportQuestion().GetString()));

    SubreportQuestionSink confirming(IDYES);
    // The return value, the declining sink, is dropped; `previous` still names the one to restore.
    SetHostMessageSink(&confirming);
    EXPECT_EQ(designer->ReimportSubreport(&reimported), S_OK);
    SetHostMessageSink(previous);
    EXPECT_EQ(reimported, -1);
    EXPECT_EQ(confirming.questions.size(), 1u);
}

TEST_F(SubreportObjectDesignerTest, CloseSubreportTakesTheOpenedSubreportOutOfTheApplication)
{
    auto* application = static_cast<CMApplication*>(CSDualObject::fromInterface(m_application.get()));
    const int32_t before = application->getReportCount();
    ComPtr<IReport> opened;
    ASSERT_EQ(m_subreport->OpenSubreport(opened.out()), S_OK);
    ASSERT_EQ(application->getReportCount(), before + 1);
    ComPtr<IDSubreportObject> designer;
    ASSERT_EQ(m_object->queryProxyInterface(IID_IDSubreportObject, reinterpret_cast<void**>(designer.out())), S_OK);
    EXPECT_EQ(designer->closeSubreport(), S_OK);
    EXPECT_EQ(application->getReportCount(), before);
    // Closed twice, nothing more leaves; opened again, it is listed again.
    EXPECT_EQ(designer->closeSubreport(), S_OK);
    EXPECT_EQ(application->getReportCount(), before);
    ComPtr<IReport> reopened;
    ASSERT_EQ(m_subreport->OpenSubreport(reopened.out()), S_OK);
    // `opened` is held through both closings, so its address cannot have been reused and equal
    // pointers mean the same report object.
    EXPECT_EQ(reopened.get(), opened.get());
    EXPECT_EQ(application->getReportCount(), before + 1);
}

} // namespace
