/*
 * Drives the document properties sheet with key scripts and compares the document's summary before
 * and after. Each test starts from the title "Old title" and the author "Ann", which SetUp writes.
 * DocPropertiesWatchedSheet notes the state of the controls during initialisation, as they can no
 * longer be asked after the modal run; texts are read afterwards from the summary or from the page
 * objects' members, which last as long as the sheet.
 */
#include "widgets/docprops/CSDocPropertiesDialog.h"

#include "foundation/document/CSDoc.h"
#include "foundation/propsets/CSSummaryInfo.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/WindowState.h"
#include "platform/kernel/CurrentUser.h"
#include "tests/widgets/sheets/SheetsFixture.h"

#include <string>
#include <vector>

namespace {

std::u16string docPropertiesText(const CString& text)
{
    return std::u16string(text.GetString());
}

// The sheet with what a test watches of its Summary page once it is open:
// which edits are read-only and whether the check box is enabled.
class DocPropertiesWatchedSheet : public CSDocPropertiesDialog {
public:
    using CSDocPropertiesDialog::CSDocPropertiesDialog;
    // One entry per edit, in the order of the id list in OnInitDialog: author, keywords, subject,
    // comments, title, template.
    std::vector<bool> readOnly;
    bool checkEnabled = false;

protected:
    BOOL OnInitDialog() override
    {
        // The base comes first, since the page window whose controls are read below exists only
        // after it.
        const BOOL focus = CSDocPropertiesDialog::OnInitDialog();
        HWND page = m_summaryPage.m_hWnd;
        for (int id : {CSSummPage::AuthorId, CSSummPage::KeywordsId, CSSummPage::SubjectId, CSSummPage::CommentsId,
                 CSSummPage::TitleId, CSSummPage::TemplateNameId})
            readOnly.push_back((GetWindowLongPtrW(::GetDlgItem(page, id), GWL_STYLE) & ES_READONLY) != 0);
        checkEnabled = ::IsWindowEnabled(::GetDlgItem(page, CSSummPage::SavePreviewId)) != 0;
        return focus;
    }
};

class CSDocPropertiesDialogTest : public sheetstest::SheetsFixture {
protected:
    void SetUp() override
    {
        SheetsFixture::SetUp();
        ASSERT_TRUE(document.newSummaryInfo());
        // Borrowed from the document, which has to have created it first; the test never deletes
        // it.
        summary = document.getSummaryInfo();
        ASSERT_NE(summary, nullptr);
        ASSERT_TRUE(summary->setTitle(CString(u"Old title")));
        ASSERT_TRUE(summary->setAuthor(CString(u"Ann")));
    }
    CString title() const
    {
        // Reads the property afresh on each call, so it shows what a closed sheet really wrote.
        CString text;
        (void)summary->getTitle(text);
        return text;
    }
    CSDoc document;
    CSSummaryInfo* summary = nullptr;
};

// From the first field, Author, three tabs reach the title.
constexpr const char* docPropertiesToTitle = "tab\ntab\ntab\n";

TEST_F(CSDocPropertiesDialogTest, OkWritesTheTypedTitleAndTheCheckBox)
{
    DocPropertiesWatchedSheet sheet(&document, nullptr, 1);
    // Three more tabs from the title reach the check box.
    const std::string steps = std::string(docPropertiesToTitle)
                              + "key End\nkey Shift+Home\ntype New title\ntab\ntab\ntab\nkey Space\nkey Enter\n";
    EXPECT_EQ(runModal(sheet, steps.c_str()), IDOK);
    EXPECT_EQ(docPropertiesText(title()), u"New title");
    EXPECT_EQ(document.getSavePreviewPicture(), 1);
    // The author was only passed by tabbing, so it has to come back unchanged.
    CString author;
    ASSERT_TRUE(summary->getText(SummaryProperty::Author, author));
    EXPECT_EQ(docPropertiesText(author), u"Ann");
    EXPECT_EQ(sheet.readOnly, std::vector<bool>(6, false));
    EXPECT_TRUE(sheet.checkEnabled);
}

TEST_F(CSDocPropertiesDialogTest, CancelKeepsTheTitle)
{
    // Both ways out are tried: the Escape key and a click on the control with id 2, IDCANCEL.
    for (const char* end : {"key Escape\n", "click 2\n"}) {
        CSDocPropertiesDialog sheet(&document, nullptr, 1);
        const std::string steps = std::string(docPropertiesToTitle) + "type Changed\n" + end;
        EXPECT_EQ(runModal(sheet, steps.c_str()), IDCANCEL) << end;
        EXPECT_EQ(docPropertiesText(title()), u"Old title") << end;
        EXPECT_EQ(document.getSavePreviewPicture(), 0);
    }
}

TEST_F(CSDocPropertiesDialogTest, EditableZeroMakesEveryFieldReadOnly)
{
    // The last argument, 0, turns editing off. Read-only edits still take the focus, so the same
    // tabs reach the title, where the typing has no effect; Enter still ends with IDOK.
    DocPropertiesWatchedSheet sheet(&document, nullptr, 0);
    const std::string steps = std::string(docPropertiesToTitle) + "type Changed\nkey Enter\n";
    EXPECT_EQ(runModal(sheet, steps.c_str()), IDOK);
    EXPECT_EQ(sheet.readOnly, std::vector<bool>(6, true));
    EXPECT_FALSE(sheet.checkEnabled);
    EXPECT_EQ(docPropertiesText(title()), u"Old title");
}

TEST_F(CSDocPropertiesDialogTest, ThePagesOpenOnTheSummaryValues)
{
    ASSERT_TRUE(summary->setComments(CString(u"Monthly")));
    CSDocPropertiesDialog sheet(&document, nullptr, 1);
    EXPECT_EQ(runModal(sheet, "key Escape\n"), IDCANCEL);
    // The members keep the loaded values after the sheet has closed, and Escape has written
    // nothing back.
    EXPECT_EQ(docPropertiesText(sheet.m_summaryPage.m_title), u"Old title");
    EXPECT_EQ(docPropertiesText(sheet.m_summaryPage.m_author), u"Ann");
    EXPECT_EQ(docPropertiesText(sheet.m_summaryPage.m_comments), u"Monthly");
    EXPECT_EQ(sheet.m_summaryPage.m_application, CSSummaryInfo::applicationName());
    // No save was recorded in this summary, and the revision then shows as "0" rather than as an
    // empty text.
    EXPECT_EQ(docPropertiesText(sheet.m_statPage.m_revision), u"0");
}

} // namespace
