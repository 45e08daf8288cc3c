// The designer's host as a report document's host: a field object's
// highlighting asked through its automation object runs the designer's
// dialog, the headless Cancel without it; the field value list is the
// installed browser's; and the reports the applications open are given
// the designer's host once the designer is installed.
#include "designer/format/VDesignerHost.h"

#include "automation/application/CMApplication.h"
#include "designer/format/FieldValueBrowseRequest.h"
#include "designer/format/SectionExpertEditors.h"
#include "fields/objects/HighlightingValue.h"
#include "platform/base/Utf.h"
#include "tests/automation/AutomationTestReports.h"
#include "tests/automation/reportobjects/FieldObjectAutomationFixture.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "typelib/Lumora/IApplication.h"
#include "typelib/Lumora/IReport.h"

#include <sstream>
#include <string>

namespace {

class VDesignerHostTest : public FieldObjectAutomationFixture {
protected:
    void SetUp() override
    {
        FieldObjectAutomationFixture::SetUp();
        // Registers the highlighting dialog with the shared host, and is called again in TearDown
        // because a test may have replaced that registration with an empty one.
        RegisterSectionExpertEditors();
        amount = placeFieldOfType(u"amount", RDFieldDefinitionInterface::NumberType, 0);
        ASSERT_NE(amount, nullptr);
        settle();
    }
    void TearDown() override
    {
        // The host is taken off the document before the base fixture tears down, so closing the
        // document no longer involves the designer.
        document->setDesignerHost(nullptr);
        RegisterSectionExpertEditors();
        FieldObjectAutomationFixture::TearDown();
    }
    // changeHighlight through the object's designer interface while the
    // driver holds the steps; whether every step was taken.
    bool changeHighlightOn(const std::string& steps)
    {
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        // The call succeeds in all three cases, with or without a dialog, so its result cannot
        // tell them apart; whether the steps were used up can.
        EXPECT_EQ(designerOf(*amount)->changeHighlight(), S_OK);
        // The driver is a local object, so the earlier event source must be back in place before
        // this function returns.
        SetEventSource(previous);
        return driver.exhausted();
    }

    formatdialogtest::FormatDialogResources resources;
    RDFieldObject* amount = nullptr;
};

TEST_F(VDesignerHostTest, AFieldObjectsHighlightingReachesTheDesignersDialogOnlyThroughItsHost)
{
    enum class Host { Designer, DesignerWithoutDialog, None };
    struct Case {
        Host host;
        bool dialogShown;
    };
    // Host and dialog are separate conditions: the dialog is reached when both are there, and
    // lacking either gives the same silent Cancel.
    for (const Case& test : {Case{Host::Designer, true}, Case{Host::DesignerWithoutDialog, false},
             Case{Host::None, false}}) {
        SCOPED_TRACE(static_cast<int>(test.host));
        document->setDesignerHost(test.host == Host::None ? nullptr : &VDesignerHost::instance());
        // The registration sits in the shared host and outlasts a pass of the loop, so each pass
        // sets the state it needs instead of relying on the one before.
        if (test.host == Host::DesignerWithoutDialog)
            VDesignerHost::instance().registerHighlightingDialog({});
        else
            RegisterSectionExpertEditors();
        const bool taken = changeHighlightOn("click 16977\ntype 5\nclick 1\n");
        EXPECT_EQ(taken, test.dialogShown) << "the steps are the dialog's";
        if (!test.dialogShown) {
            EXPECT_EQ(amount->getHighlightingItemList().getSize(), 0) << "the headless Cancel changes nothing";
            continue;
        }
        ASSERT_EQ(amount->getHighlightingItemList().getSize(), 1);
        // The 5 typed in the dialog is stored as 500, a hundred times the number entered.
        EXPECT_DOUBLE_EQ(GetHighlightingNumber(amount->getHighlightingItemList().item(0)->getFirstValue()), 500.0);
        CString name;
        ASSERT_TRUE(document->getUndoCommandName(name));
        EXPECT_EQ(name, CString(u"Highlighting"));
        // Undoing checks the command and also empties the list again, so the next case starts from
        // no highlighting.
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(amount->getHighlightingItemList().getSize(), 0);
    }
}

// A browser that records what it was asked and chooses nothing.
struct VDesignerHostBrowsed {
    // The members are static because browse is a static function with no object to write to. They
    // outlast a test, which is why the test sets runs back to 0 before it begins.
    static inline int runs = 0;
    static inline RDFieldDefinition* field = nullptr;
    static inline RDReportDefinition* definition = nullptr;
    // Starts as true, so that finding it false proves that the request said so.
    static inline bool wantValue = true;
    static int browse(FieldValueBrowseRequest& request)
    {
        ++runs;
        field = request.field;
        definition = request.definition;
        wantValue = request.wantValue;
        return 0;
    }
};

TEST_F(VDesignerHostTest, BrowsingAFieldsValuesRunsTheInstalledBrowserForLookingOnly)
{
    VDesignerHostBrowsed::runs = 0;
    const FieldValueBrowser previous = SetFieldValueBrowser(VDesignerHostBrowsed::browse);
    auto* field = static_cast<RDFieldDefinition*>(amount->getFieldDefinition());
    VDesignerHost::instance().browseFieldValues(nullptr, field->getFieldManagerInterface(), field);
    // The call without a field must stop in the host; had it gone on to the browser, runs would be
    // 2 and field would be null.
    VDesignerHost::instance().browseFieldValues(nullptr, field->getFieldManagerInterface(), nullptr);
    // The earlier browser goes back before the checks, so a failing check cannot leave the
    // recording one installed.
    SetFieldValueBrowser(previous);
    EXPECT_EQ(VDesignerHostBrowsed::runs, 1) << "no field, no browse";
    EXPECT_EQ(VDesignerHostBrowsed::field, field);
    EXPECT_EQ(VDesignerHostBrowsed::definition, definition);
    EXPECT_FALSE(VDesignerHostBrowsed::wantValue);
}

class VDesignerHostReportsTest : public ::testing::Test {
protected:
    VDesignerHostReportsTest() { AfxSetInstanceHandle(ModuleInstanceHandle()); }
    ~VDesignerHostReportsTest() override { (void)CMApplication::setDesignerHost(m_previous); }

    // The host of a report the application makes.
    RDDesignerHostInterface* hostOfANewReport()
    {
        auto* factory = static_cast<IClassFactory*>(CMApplication::factory.GetInterface(IID_IClassFactory));
        IApplication* made = nullptr;
        EXPECT_EQ(factory->CreateInstance(nullptr, IID_IApplication, reinterpret_cast<void**>(&made)), S_OK);
        // CreateInstance returned a reference that already belongs to the caller. Adopting it
        // takes that reference over without adding another, so it is released once.
        const ComPtr<IApplication> application = ComPtr<IApplication>::adopt(made);
        if (!application)
            return nullptr;
        IReport* report = nullptr;
        EXPECT_EQ(application->NewReport(&report), S_OK);
        // The host is not visible through the interface, so the C++ object behind it is fetched to
        // get at its first report document.
        auto& owner = *static_cast<CMApplication*>(CSDualObject::fromInterface(application.get()));
        RDReportDocument* document = owner.getReportDocument(0);
        RDDesignerHostInterface* host = document ? document->getDesignerHost() : nullptr;
        // The report is released after the host has been read from the document, in case the
        // document depends on it.
        if (report)
            report->Release();
        return host;
    }

    PEApp m_module;
    AutomationTestReports m_reports;
    // The initialiser does two things: it removes the installed host, so the test starts without
    // one, and keeps it for the destructor to put back.
    RDDesignerHostInterface* m_previous = CMApplication::setDesignerHost(nullptr);
};

TEST_F(VDesignerHostReportsTest, ReportsTheApplicationOpensAreGivenTheInstalledHost)
{
    EXPECT_EQ(hostOfANewReport(), nullptr) << "no designer installed";
    (void)CMApplication::setDesignerHost(&VDesignerHost::instance());
    // The host reaches a report when the application creates it, so this needs a report made after
    // setDesignerHost.
    EXPECT_EQ(hostOfANewReport(), &VDesignerHost::instance());
}

} // namespace
