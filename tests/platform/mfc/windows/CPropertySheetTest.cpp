/*
 * Runs property sheets built from real dialog templates and checks when pages are created, saved,
 * refused and left. Small page and sheet classes count the notifications they get and pass them on
 * to the base class. The modal tests feed a script of clicks and keys to DoModal through an
 * InputDriver; the others create the sheet modeless and call its members directly. The fixture
 * owns one sheet with two pages, while tests that need further pages make them as locals.
 */
#include "platform/mfc/windows/CPropertySheet.h"

#include "platform/controls/StandardControls.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/core/CException.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "resources/ModuleResources.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The sample sheet's first page: a name and a count of 1 to 9.
class CPropertySheetTestGeneral : public CPropertyPage {
public:
    CPropertySheetTestGeneral() : CPropertyPage(32001) {}
    CString m_name = CString(u"Ann");
    // Holds one digit at the start, which is why the scripts replace it with Home, Delete and one
    // typed digit.
    int m_count = 3;
    int m_activations = 0;
    BOOL OnSetActive() override
    {
        ++m_activations;
        return CPropertyPage::OnSetActive();
    }

protected:
    void DoDataExchange(CDataExchange* exchange) override
    {
        // The order matters: DDX_Text stores the number in m_count before DDV_MinMaxInt checks it,
        // so a refused 0 still ends up in the member.
        DDX_Text(exchange, 1101, m_name);
        DDX_Text(exchange, 1102, m_count);
        DDV_MinMaxInt(exchange, m_count, 1, 9);
    }
};

// The second page, at index 1. Its counters show whether it was ever activated and how often its
// values were applied.
class CPropertySheetTestOptions : public CPropertyPage {
public:
    CPropertySheetTestOptions() : CPropertyPage(32002) {}
    int m_wrap = 0;
    CString m_note;
    int m_applies = 0;
    int m_activations = 0;
    BOOL OnSetActive() override
    {
        ++m_activations;
        return CPropertyPage::OnSetActive();
    }
    BOOL OnApply() override
    {
        ++m_applies;
        return CPropertyPage::OnApply();
    }

protected:
    void DoDataExchange(CDataExchange* exchange) override
    {
        DDX_Check(exchange, 1111, m_wrap);
        DDX_Text(exchange, 1112, m_note);
    }
};

class CPropertySheetTestStep : public CPropertyPage {
public:
    explicit CPropertySheetTestStep(UINT id) : CPropertyPage(id) {}
    // Returned from OnWizardNext: 0 lets the wizard move on to the next page, -1 keeps it on this
    // one.
    LRESULT m_next = 0;
    LRESULT OnWizardNext() override { return m_next; }
};

class CPropertySheetTestSheet : public CPropertySheet {
public:
    CPropertySheetTestSheet() : CPropertySheet(u"Sample sheet") {}
    int m_inits = 0;
    bool m_hadPageAtInit = false;
    BOOL OnInitDialog() override
    {
        ++m_inits;
        // Read before the base class runs, to show that the active page already has its window
        // when OnInitDialog is entered.
        m_hadPageAtInit = GetActivePage() && GetActivePage()->m_hWnd;
        return CPropertySheet::OnInitDialog();
    }
};

class CPropertySheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        previousResources = AfxGetResourceHandle();
        // The page templates are looked up through the resource handle, so it must point at this
        // module before the first AddPage. TearDown puts the old one back.
        AfxSetResourceHandle(ModuleInstanceHandle());
        // Messages of an earlier test would otherwise satisfy the check that one was shown.
        GetHeadlessMessageSink().clear();
        sheet.AddPage(&general);
        sheet.AddPage(&options);
    }
    void TearDown() override
    {
        // A modal run has already destroyed its window, but a test that called Create leaves it
        // open for this line.
        if (sheet.m_hWnd)
            sheet.DestroyWindow();
        AfxSetResourceHandle(previousResources);
    }
    // Plays the steps into a modal run of the sheet and returns what DoModal gave. The driver is a
    // local, so the previous event source must be back in place before the function returns.
    INT_PTR runOn(CPropertySheet& run, const char* steps)
    {
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        INT_PTR result = run.DoModal();
        SetEventSource(previous);
        return result;
    }
    HINSTANCE previousResources = nullptr;
    CPropertySheetTestGeneral general;
    CPropertySheetTestOptions options;
    // Declared after the pages and therefore destroyed before them, since it refers to them by
    // pointer.
    CPropertySheetTestSheet sheet;
};

TEST_F(CPropertySheetTest, OkSavesEveryShownPageAndCancelNone)
{
    // Click the second tab, check the box by a click (1111 lies at 7, 7 units in the page at (15, 37): from (26, 48)),
    // type the note, go back with Control+Shift+Tab and change the count, then Enter.
    const char* steps = "click 80,20\nclick 40,55\nclick 60,80\ntype wide\nkey Control+Shift+Tab\n"
                        "click 100,85\nkey Home\nkey Delete\ntype 7\nkey Enter\n";
    EXPECT_EQ(runOn(sheet, steps), IDOK);
    EXPECT_EQ(options.m_wrap, 1);
    EXPECT_EQ(options.m_note, CString(u"wide"));
    EXPECT_EQ(general.m_count, 7);
    EXPECT_EQ(general.m_name, CString(u"Ann"));
    EXPECT_EQ(options.m_applies, 1);
    // Once when the sheet opened and once on the way back from the second tab.
    EXPECT_EQ(general.m_activations, 2);
    EXPECT_EQ(sheet.m_inits, 1);
    EXPECT_TRUE(sheet.m_hadPageAtInit);
    EXPECT_EQ(sheet.m_hWnd, nullptr);

    // The sheet can run again after it has closed. The new note is typed but never carried into
    // m_note, because Escape ends the run while that page is still in front.
    EXPECT_EQ(runOn(sheet, "click 80,20\nclick 60,80\ntype more\nkey Escape\n"), IDCANCEL);
    EXPECT_EQ(options.m_note, CString(u"wide"));
    EXPECT_EQ(runOn(sheet, ""), IDCANCEL); // the driver runs out first
}

TEST_F(CPropertySheetTest, AValueThatDoesNotFitKeepsItsPageInFront)
{
    // Count 0 is refused when the page would be left: the message comes and the second tab is not shown.
    EXPECT_EQ(runOn(sheet, "click 100,85\nkey Home\nkey Delete\ntype 0\nclick 80,20\nkey Escape\n"), IDCANCEL);
    ASSERT_FALSE(GetHeadlessMessageSink().shown().empty());
    EXPECT_EQ(options.m_activations, 0);
    EXPECT_EQ(options.m_applies, 0);
    EXPECT_EQ(general.m_count, 0); // saved before it was checked, as the data exchange does
}

TEST_F(CPropertySheetTest, PagesCanBeChosenAddedAndRemovedAroundTheWindow)
{
    // With no window yet this just records the choice, and Create then opens on that page.
    EXPECT_TRUE(sheet.SetActivePage(&options));
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_EQ(sheet.GetTabControl(), nullptr);
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(sheet.GetActivePage(), &options);
    // Pages get their windows when first shown, so the page that was never in front has none.
    EXPECT_EQ(general.m_hWnd, nullptr);
    CTabCtrl* tab = sheet.GetTabControl();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->GetItemCount(), 2);
    EXPECT_EQ(tab->GetCurSel(), 1);

    CPropertySheetTestStep extra(32011);
    sheet.AddPage(&extra);
    EXPECT_EQ(sheet.GetPageCount(), 3);
    EXPECT_EQ(tab->GetItemCount(), 3);
    EXPECT_TRUE(sheet.SetActivePage(2));
    EXPECT_EQ(sheet.GetActivePage(), &extra);
    // Removing the page in front destroys its window and brings options back. It also has to
    // happen before extra goes out of scope, as TearDown still uses the sheet afterwards.
    sheet.RemovePage(&extra);
    EXPECT_EQ(extra.m_hWnd, nullptr);
    EXPECT_EQ(sheet.GetPageCount(), 2);
    EXPECT_EQ(sheet.GetActivePage(), &options);
    EXPECT_EQ(sheet.GetPage(2), nullptr);

    CPropertySheetTestStep missing(31999);
    // There is no template with this id, so AddPage throws and the page count stays at 2.
    EXPECT_THROW(sheet.AddPage(&missing), CMemoryException);
    EXPECT_EQ(sheet.GetPageCount(), 2);
}

TEST_F(CPropertySheetTest, AWizardGoesWhereItsPagesSay)
{
    CPropertySheet wizard(u"Wizard", nullptr, 0, nullptr);
    CPropertySheetTestStep first(32011);
    CPropertySheetTestStep second(32012);
    wizard.AddPage(&first);
    wizard.AddPage(&second);
    wizard.SetWizardMode();
    EXPECT_TRUE(wizard.IsWizard());
    EXPECT_TRUE(wizard.m_psh.dwFlags & PSH_WIZARD97);
    ASSERT_TRUE(wizard.Create());
    EXPECT_EQ(wizard.GetTabControl(), nullptr);
    first.m_next = -1;
    // The press itself succeeds even though the page refuses to be left.
    EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT));
    EXPECT_EQ(wizard.GetActivePage(), &first);
    first.m_next = 0;
    wizard.PressButton(PSBTN_NEXT);
    EXPECT_EQ(wizard.GetActivePage(), &second);
    wizard.SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    EXPECT_TRUE(IsWindowVisible(wizard.GetDlgItem(ID_WIZFINISH)));
    EXPECT_TRUE(wizard.PressButton(PSBTN_FINISH));
    // Finish leaves the modeless window alive, so it can still be asked for its result.
    EXPECT_EQ(wizard.SendMessage(PSM_GETRESULT), ID_WIZFINISH);
    // TearDown looks after the fixture's sheet, not this one, and the two local pages are
    // destroyed before the wizard is.
    wizard.DestroyWindow();
    EXPECT_EQ(first.m_hWnd, nullptr);
}

} // namespace
