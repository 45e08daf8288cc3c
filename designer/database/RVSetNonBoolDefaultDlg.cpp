#include "designer/database/RVSetNonBoolDefaultDlg.h"

#include "platform/controls/ControlMessages.h"
#include "platform/user/Dialogs.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(RVSetNonBoolDefaultDlg, RVSetDefaultValueDlg)

RVSetNonBoolDefaultDlg::RVSetNonBoolDefaultDlg(CWnd* parent, RVDefaultValueRequest& request)
    : RVSetDefaultValueDlg(TemplateId, parent, request)
{
}

std::vector<CString> RVSetNonBoolDefaultDlg::browseTexts() const
{
    std::vector<CString> texts;
    for (const std::unique_ptr<CPromptValueData>& value : m_browseValues)
        texts.push_back(value->getValueText());
    return texts;
}

void RVSetNonBoolDefaultDlg::initControls()
{
    RVSetDefaultValueDlg::initControls();
    // Entry 0 of both browse combo boxes is the empty one.
    for (const int id : {TableCombo, FieldCombo}) {
        ::SendMessageW(GetDlgItem(id), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u""));
        ::SendMessageW(GetDlgItem(id), CB_SETCURSEL, 0, 0);
    }
    ::SendMessageW(GetDlgItem(LimitCheck), BM_SETCHECK, m_request.rangeLimit ? BST_CHECKED : BST_UNCHECKED, 0);
    showTypeControls();
    onLimitOptionChanged(limitChecked());
    enableLimitControls(limitChecked());
    fillBrowseList();
}

bool RVSetNonBoolDefaultDlg::limitChecked() const
{
    return ::SendMessageW(GetDlgItem(LimitCheck), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void RVSetNonBoolDefaultDlg::fillBrowseList()
{
    HWND list = GetDlgItem(BrowseList);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const std::unique_ptr<CPromptValueData>& value : m_browseValues)
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(value->getValueText().GetString()));
    updateButtons();
}

void RVSetNonBoolDefaultDlg::updateButtons()
{
    RVSetDefaultValueDlg::updateButtons();
    if (!m_model.isEditable())
        return;
    const int32_t count = m_model.getCount();
    enable(AddAllButton, !m_browseValues.empty());
    enable(RemoveButton, count >= 1 && m_model.getSelection() >= 0);
    enable(RemoveAllButton, count >= 1);
    enable(AddButton, true);
}

void RVSetNonBoolDefaultDlg::lockIfNotEditable()
{
    RVSetDefaultValueDlg::lockIfNotEditable();
    if (m_model.isEditable())
        return;
    for (const int id : {TableCombo, FieldCombo, LimitCheck, AddButton, AddAllButton, RemoveButton, RemoveAllButton})
        enable(id, false);
    enableLimitControls(false);
}

void RVSetNonBoolDefaultDlg::addValue(std::unique_ptr<CPromptValueData> value)
{
    const CString text = value->getValueText();
    (void)m_model.insertValue(std::move(value));
    // The value leaves the browse values when it is one of them.
    for (size_t i = 0; i < m_browseValues.size(); ++i)
        if (m_browseValues[i]->getValueText() == text) {
            m_browseValues.erase(m_browseValues.begin() + static_cast<std::ptrdiff_t>(i));
            fillBrowseList();
            break;
        }
    fillValueList();
}

void RVSetNonBoolDefaultDlg::onAdd()
{
    if (!validateLimits())
        return;
    if (std::unique_ptr<CPromptValueData> value = entryValue()) {
        addValue(std::move(value));
        showSelectedBrowseValue();
    }
}

void RVSetNonBoolDefaultDlg::onAddAll()
{
    if (!validateLimits())
        return;
    bool added = false;
    for (size_t i = 0; i < m_browseValues.size();) {
        if (!isValueAllowed(*m_browseValues[i])) {
            ++i;
            continue;
        }
        std::unique_ptr<CPromptValueData> value = std::move(m_browseValues[i]);
        m_browseValues.erase(m_browseValues.begin() + static_cast<std::ptrdiff_t>(i));
        (void)m_model.insertValue(std::move(value));
        added = true;
    }
    if (!added) {
        (void)ask(NothingAddedMessage, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    fillBrowseList();
    fillValueList();
    showSelectedBrowseValue();
}

void RVSetNonBoolDefaultDlg::returnValueToBrowseList(std::unique_ptr<CPromptValueData> value)
{
    const CString text = value->getValueText();
    const bool listed = std::any_of(m_browseValues.begin(), m_browseValues.end(),
        [&](const std::unique_ptr<CPromptValueData>& browse) { return browse->getValueText() == text; });
    if (!listed)
        m_browseValues.push_back(std::move(value));
}

void RVSetNonBoolDefaultDlg::onRemove(bool all)
{
    if (all) {
        while (m_model.getCount() > 0)
            returnValueToBrowseList(m_model.removeAt(0));
    } else if (std::unique_ptr<CPromptValueData> value = m_model.removeAt(m_model.getSelection())) {
        returnValueToBrowseList(std::move(value));
    }
    fillBrowseList();
    ::SendMessageW(GetDlgItem(BrowseList), LB_SETCURSEL, m_browseValues.empty() ? static_cast<WPARAM>(-1) : 0, 0);
    fillValueList();
    showSelectedBrowseValue();
}

void RVSetNonBoolDefaultDlg::showSelectedBrowseValue()
{
    const auto selected = static_cast<int32_t>(::SendMessageW(GetDlgItem(BrowseList), LB_GETCURSEL, 0, 0));
    showBrowseValue(selected >= 0 && static_cast<size_t>(selected) < m_browseValues.size()
            ? m_browseValues[static_cast<size_t>(selected)].get()
            : nullptr);
    updateButtons();
}

bool RVSetNonBoolDefaultDlg::acceptValues()
{
    if (!validateLimits())
        return false;
    std::vector<int32_t> refused;
    for (int32_t i = 0; i < m_model.getCount(); ++i)
        if (!isWithinLimits(m_model.getAt(i)))
            refused.push_back(i);
    if (!refused.empty()) {
        if (ask(LoseValuesQuestion, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
            return false;
        for (auto index = refused.rbegin(); index != refused.rend(); ++index)
            (void)m_model.removeAt(*index);
        m_model.select(0);
        fillValueList();
    }
    return true;
}

BOOL RVSetNonBoolDefaultDlg::OnCmdMsg(UINT id, int code)
{
    const int control = static_cast<int>(id);
    if (control == BrowseList && code == LBN_SELCHANGE) {
        showSelectedBrowseValue();
        return TRUE;
    }
    if (code == BN_CLICKED) {
        switch (control) {
        case AddButton:
            onAdd();
            return TRUE;
        case AddAllButton:
            onAddAll();
            return TRUE;
        case RemoveButton:
            onRemove(false);
            return TRUE;
        case RemoveAllButton:
            onRemove(true);
            return TRUE;
        case LimitCheck:
            onLimitOptionChanged(limitChecked());
            enableLimitControls(limitChecked());
            return TRUE;
        default:
            break;
        }
    }
    return RVSetDefaultValueDlg::OnCmdMsg(id, code);
}
