/*
 * Runs the designer's find dialog, from its registration with the host to the search itself.
 * findTextInDesigner creates a searcher and shows the dialog modally; OnCmdMsg then reads the
 * controls into the members and starts findNext or markAll on that searcher. The search flags and
 * the text history live in the shared FindTextOptions, so they carry over from one dialog to the
 * next. Those options may be absent, and each use checks for that.
 */
#include "designer/formula/VFindDialogdsr.h"

#include "automation/designer/ReportTextSearcher.h"
#include "designer/format/VDesignerHost.h"
#include "foundation/utilities/FindTextOptions.h"
#include "foundation/strings/CSString.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/mfc/windows/CDataExchange.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

#include <new>

IMPLEMENT_DYNAMIC(VFindDialogdsr, CSDialog)

namespace {

// What findTextInDesigner returns when the dialog cannot be allocated; 0 means it was shown.
constexpr uint32_t findDialogNotMade = 14594;
constexpr LRESULT listError = -1;

CString comboEntry(HWND combo, int index)
{
    const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    // A negative length is the combo box's error answer, for instance for an index out of range.
    if (length < 0)
        return CString();
    // CB_GETLBTEXT also writes a terminating null that the length leaves out. For "Total" the
    // length is 5, the buffer holds 6, and the resize below drops the null again.
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return CString(text);
}

} // namespace

VFindDialogdsr::VFindDialogdsr(ReportTextSearcher& searcher, CWnd* parent)
    : CSDialog(TemplateId, parent), m_searcher(searcher)
{
    if (const FindTextOptions* options = getFindTextOptions()) {
        m_matchCase = options->matchCase;
        m_wholeWord = options->wholeWord;
        // m_direction is the radio index that DoDataExchange uses: 0 for up, 1 for down.
        m_direction = options->searchDown ? 1 : 0;
    }
}

BOOL VFindDialogdsr::OnInitDialog()
{
    CSDialog::OnInitDialog();
    const HWND combo = GetDlgItem(FindTextCombo);
    ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    const FindTextOptions* options = getFindTextOptions();
    if (options && !options->history.empty()) {
        // Each entry goes in at the top, so the list shows the history reversed: the last entry
        // comes first and is the one selected.
        for (const CString& entry : options->history)
            ::SendMessageW(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(entry.GetString()));
        ::SendMessageW(combo, CB_SETCURSEL, 0, 0);
    } else {
        ::EnableWindow(GetDlgItem(FindNextButton), FALSE);
        ::EnableWindow(GetDlgItem(MarkAllButton), FALSE);
    }
    return TRUE;
}

void VFindDialogdsr::DoDataExchange(CDataExchange* exchange)
{
    CSDialog::DoDataExchange(exchange);
    DDX_Text(exchange, FindTextCombo, m_findText);
    DDX_Check(exchange, MatchCaseBox, m_matchCase);
    DDX_Check(exchange, WholeWordBox, m_wholeWord);
    // DDX_Radio counts through the group that starts at UpRadio, so the radio buttons' order in
    // the template decides what 0 and 1 mean.
    DDX_Radio(exchange, UpRadio, m_direction);
}

void VFindDialogdsr::enableButtons()
{
    // Looks at the member, not the control, so callers must bring m_findText up to date first.
    const BOOL enable = m_findText.IsEmpty() ? FALSE : TRUE;
    ::EnableWindow(GetDlgItem(FindNextButton), enable);
    ::EnableWindow(GetDlgItem(MarkAllButton), enable);
}

BOOL VFindDialogdsr::OnCmdMsg(UINT id, int code)
{
    FindTextOptions* options = getFindTextOptions();
    switch (id) {
    case FindTextCombo:
        if (code != CBN_EDITCHANGE && code != CBN_SELCHANGE)
            break;
        if (code == CBN_SELCHANGE) {
            const HWND combo = GetDlgItem(FindTextCombo);
            const LRESULT chosen = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
            // At CBN_SELCHANGE the edit field does not hold the new choice yet, so the text is
            // read from the chosen list entry instead of through UpdateData. With no selection it
            // becomes empty, which disables both buttons.
            m_findText = chosen == listError ? CString() : comboEntry(combo, static_cast<int>(chosen));
        } else {
            UpdateData(TRUE);
        }
        enableButtons();
        return TRUE;
    case MatchCaseBox:
    case WholeWordBox:
    case UpRadio:
    case DownRadio:
        if (code != BN_CLICKED)
            break;
        UpdateData(TRUE);
        // The flags are saved at each click, so they are kept even when the dialog is cancelled.
        if (options) {
            options->matchCase = static_cast<int16_t>(m_matchCase);
            options->wholeWord = static_cast<int16_t>(m_wholeWord);
            options->searchDown = static_cast<int16_t>(m_direction == 1 ? 1 : 0);
        }
        return TRUE;
    case FindNextButton:
    case MarkAllButton:
        if (code != BN_CLICKED)
            break;
        UpdateData(TRUE);
        // Recorded before the search runs, so a text that is not found enters the history too.
        addToHistory(m_findText);
        if (id == FindNextButton)
            findNext();
        else
            markAll();
        return TRUE;
    case CancelButton:
        if (code != BN_CLICKED)
            break;
        OnCancel();
        return TRUE;
    default:
        break;
    }
    // Notifications the cases above leave with break end up here as well.
    return CSDialog::OnCmdMsg(id, code);
}

void VFindDialogdsr::addToHistory(const CString& text)
{
    const HWND combo = GetDlgItem(FindTextCombo);
    if (!text.IsEmpty()) {
        const auto count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
        bool listed = false;
        // Stops at the first equal entry. A text already listed is neither added again nor moved
        // to the top.
        for (int i = 0; i < count && !listed; ++i)
            listed = comboEntry(combo, i) == text;
        FindTextOptions* options = getFindTextOptions();
        if (!listed && options) {
            options->addToHistory(text);
            ::SendMessageW(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
            // The insertion can exceed the limit by one. With a limit of 10 there are then 11
            // entries, and deleting index 10 removes the bottom one.
            if (::SendMessageW(combo, CB_GETCOUNT, 0, 0) > options->historyLimit)
                ::SendMessageW(combo, CB_DELETESTRING, static_cast<WPARAM>(options->historyLimit), 0);
            ::SetWindowTextW(combo, text.GetString());
        }
    }
    ::SendMessageW(combo, CB_SETEDITSEL, 0, static_cast<LPARAM>(MAKELONG(0, 0xFFFF)));
    ::SetFocus(combo);
}

void VFindDialogdsr::findNext()
{
    bool passedEnd = false;
    RDReportObject* hit = m_searcher.findNextObject(m_findText, m_direction == 1, m_matchCase != 0,
        m_wholeWord != 0, passedEnd);
    // Separate from the result: after this message there can still be a hit to select, or the
    // not-found message follows.
    if (passedEnd) {
        CString message;
        message.LoadString(PassedEndMessage);
        MessageBoxW(m_hWnd, message.GetString(), message.GetString(), MB_OK | MB_ICONASTERISK);
    }
    if (hit)
        m_searcher.selectObjects({hit});
    else
        showNotFound();
}

void VFindDialogdsr::markAll()
{
    const uint32_t options = (m_matchCase ? ReportTextSearcher::MatchCase : 0)
        | (m_wholeWord ? ReportTextSearcher::WholeWord : 0);
    if (!m_searcher.MarkAll(m_findText, options))
        showNotFound();
}

void VFindDialogdsr::showNotFound()
{
    CSString message;
    CString caption;
    // If the message text cannot be built, the user gets no message at all.
    if (!message.formatResource(NotFoundMessage, {m_findText.GetString()}))
        return;
    caption.LoadString(ApplicationName);
    MessageBoxW(m_hWnd, message.GetString(), caption.GetString(), MB_OK | MB_ICONEXCLAMATION);
}

uint32_t findTextInDesigner(RDReportDocument& document, RDReportObject* object, HWND)
{
    // The dialog keeps a reference to this local searcher, which works because DoModal returns,
    // and the dialog is deleted, before the function ends.
    ReportTextSearcher searcher(document, object);
    // The dialog has no parent: it stays over whichever window the host shows.
    auto* dialog = new (std::nothrow) VFindDialogdsr(searcher, nullptr);
    // The nothrow form of new returns null on failure instead of throwing.
    if (!dialog)
        return findDialogNotMade;
    dialog->DoModal();
    delete dialog;
    // The result of DoModal is not looked at, so closing the dialog without a search also counts
    // as success.
    return 0;
}

void InstallFindTextDialog()
{
    // The host gets true when the dialog was shown, whether or not anything was found.
    VDesignerHost::instance().registerFindDialog([](RDReportDocument& document, RDReportObject* start) {
        return findTextInDesigner(document, start, nullptr) == 0;
    });
}
