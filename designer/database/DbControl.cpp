#include "designer/database/DbControl.h"

#include "designer/database/DbLogonPage.h"
#include "designer/database/LogonPropertyAccess.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/Dialogs.h"
#include "platform/user/WindowState.h"

DbControl::~DbControl() = default;

void DbControl::attach(DbLogonPage* page, IQEProperty* property)
{
    m_page = page;
    m_property = ComPtr<IQEProperty>(property);
}

void DbControl::handleNotification(WPARAM, LPARAM) {}

void DbControl::applyUpdate(IQEProperty* typeItem, IQEProperty* valueItem)
{
    ULONG type = 0;
    short on = 0;
    if (!readUpdateType(typeItem, type) || (type != LogonUpdateShow && type != LogonUpdateEnable))
        return;
    if (SUCCEEDED(LogonPropertyAccess::getBoolValue(valueItem, on)))
        showOrEnable(type, on != 0);
}

bool DbControl::readUpdateType(IQEProperty* typeItem, ULONG& type) const
{
    return SUCCEEDED(LogonPropertyAccess::getUIntValue(typeItem, type));
}

void DbControl::showOrEnable(ULONG type, bool on)
{
    for (CWnd* window : {getWindow(), static_cast<CWnd*>(&m_label)}) {
        if (!window->m_hWnd)
            continue;
        if (type == LogonUpdateShow)
            window->ShowWindow(on ? SW_SHOW : SW_HIDE);
        else
            window->EnableWindow(on);
    }
}

void DbControl::setFocus()
{
    if (getWindow()->m_hWnd)
        getWindow()->SetFocus();
}

void DbControl::destroyWindows()
{
    if (getWindow()->m_hWnd)
        getWindow()->DestroyWindow();
    if (m_label.m_hWnd)
        m_label.DestroyWindow();
}

void DbControl::listValuesOf(IQEProperty* item, std::vector<CString>& texts)
{
    CSStringArray values;
    if (FAILED(LogonPropertyAccess::getListValues(item, values)))
        return;
    for (int32_t index = 0; index < values.getSize(); ++index)
        texts.push_back(values.getAt(index));
}

namespace {

// The engine's answer to an action may set a control that reports again:
// an engine that keeps asking is followed this deep, no further. Used on
// the user-interface thread only.
constexpr int dbControlNestingLimit = 16;
int dbControlNesting = 0;

} // namespace

void DbControl::reportAction(const char16_t* uiMessage)
{
    ComPtr<IQEProperty> handler;
    ULONG code = 0;
    if (dbControlNesting >= dbControlNestingLimit || !m_page
        || FAILED(LogonPropertyAccess::findProperty(m_property.get(), LogonPropInfo::RequestHandler, handler.out(),
            false))
        || FAILED(LogonPropertyAccess::getUIntValue(handler.get(), code)))
        return;
    ++dbControlNesting;
    m_page->storeValues();
    ComPtr<IQECollection> updates;
    m_page->sendRequest(code, uiMessage, updates.out());
    if (updates)
        m_page->processUpdates(updates.get());
    --dbControlNesting;
}

// Edit.

void DbEditBox::getText(CString& text)
{
    text = m_hWnd ? GetWindowText() : CString();
}

void DbEditBox::storeValue()
{
    if ((LogonPropertyAccess::optionsOf(m_property.get()) & LogonOptionSecret) && !m_typed)
        return;
    CString text;
    getText(text);
    (void)LogonPropertyAccess::setStringValue(m_property.get(), text);
}

void DbEditBox::loadValue(bool)
{
    if (LogonPropertyAccess::optionsOf(m_property.get()) & LogonOptionSecret)
        return;
    CString value;
    if (FAILED(LogonPropertyAccess::getStringValue(m_property.get(), value)) || !m_hWnd)
        return;
    m_loading = true;
    SetWindowText(value);
    m_loading = false;
}

void DbEditBox::handleNotification(WPARAM wParam, LPARAM)
{
    if (HIWORD(wParam) == EN_CHANGE && !m_loading)
        m_typed = true;
}

void DbEditBox::applyUpdate(IQEProperty* typeItem, IQEProperty* valueItem)
{
    ULONG type = 0;
    CString value;
    if (readUpdateType(typeItem, type) && type == LogonUpdateValue) {
        if (SUCCEEDED(LogonPropertyAccess::getStringValue(valueItem, value)) && m_hWnd) {
            m_loading = true;
            SetWindowText(value);
            m_loading = false;
            // The engine's value stands as if typed: it is written back.
            m_typed = true;
        }
        return;
    }
    DbControl::applyUpdate(typeItem, valueItem);
}

// List box.

int DbListBox::startingWith(const CString& text) const
{
    const int count = GetCount();
    for (int index = 0; index < count; ++index) {
        CString item;
        if (GetText(index, item) == LB_ERR || item.GetLength() < text.GetLength())
            continue;
        if (item.Left(text.GetLength()).CompareNoCase(text) == 0)
            return index;
    }
    return -1;
}

void DbListBox::addChoices(const std::vector<CString>& texts)
{
    for (const CString& text : texts) {
        bool present = false;
        const int count = GetCount();
        for (int index = 0; index < count && !present; ++index) {
            CString item;
            present = GetText(index, item) != LB_ERR && item.CompareNoCase(text) == 0;
        }
        if (!present)
            AddString(text);
    }
}

void DbListBox::getText(CString& text)
{
    text.Empty();
    if (const int selected = m_hWnd ? GetCurSel() : LB_ERR; selected != LB_ERR)
        (void)GetText(selected, text);
}

void DbListBox::storeValue()
{
    CString text;
    getText(text);
    (void)LogonPropertyAccess::setStringValue(m_property.get(), text);
}

void DbListBox::loadValue(bool)
{
    CString value;
    if (FAILED(LogonPropertyAccess::getStringValue(m_property.get(), value)) || !m_hWnd)
        return;
    if (const int found = startingWith(value); found >= 0)
        SetCurSel(found);
}

void DbListBox::handleNotification(WPARAM wParam, LPARAM)
{
    if (HIWORD(wParam) == LBN_SELCHANGE)
        reportAction(LogonPropInfo::SelectionChanged);
    else if (HIWORD(wParam) == LBN_DBLCLK)
        reportAction(LogonPropInfo::DoubleClick);
}

void DbListBox::applyUpdate(IQEProperty* typeItem, IQEProperty* valueItem)
{
    ULONG type = 0;
    if (readUpdateType(typeItem, type) && type == LogonUpdateValue) {
        CString value;
        if (FAILED(LogonPropertyAccess::getStringValue(valueItem, value)) || !m_hWnd)
            return;
        const int found = startingWith(value);
        if (found < 0)
            return;
        SetCurSel(found);
        reportAction(LogonPropInfo::SelectionChanged);
        return;
    }
    DbControl::applyUpdate(typeItem, valueItem);
}

// Combo box.

void DbComboBox::getText(CString& text)
{
    text = m_hWnd ? GetWindowText() : CString();
}

void DbComboBox::storeValue()
{
    CString text;
    getText(text);
    (void)LogonPropertyAccess::setStringValue(m_property.get(), text);
}

void DbComboBox::selectOrShow(const CString& value)
{
    const int count = GetCount();
    for (int index = 0; index < count; ++index) {
        CString item;
        if (GetLBText(index, item) == CB_ERR || item.GetLength() < value.GetLength())
            continue;
        if (item.Left(value.GetLength()).CompareNoCase(value) == 0) {
            SetCurSel(index);
            return;
        }
    }
    SetWindowText(value);
}

void DbComboBox::loadValue(bool)
{
    CString value;
    if (FAILED(LogonPropertyAccess::getStringValue(m_property.get(), value)) || !m_hWnd)
        return;
    selectOrShow(value);
}

void DbComboBox::addChoices(const std::vector<CString>& texts)
{
    for (const CString& text : texts) {
        bool present = false;
        const int count = GetCount();
        for (int index = 0; index < count && !present; ++index) {
            CString item;
            present = GetLBText(index, item) != CB_ERR && item.CompareNoCase(text) == 0;
        }
        if (!present)
            AddString(text);
    }
}

void DbComboBox::replaceChoices(const std::vector<CString>& texts)
{
    ResetContent();
    addChoices(texts);
}

void DbComboBox::handleNotification(WPARAM wParam, LPARAM)
{
    if (HIWORD(wParam) == CBN_SELCHANGE)
        reportAction(LogonPropInfo::SelectionChanged);
    else if (HIWORD(wParam) == CBN_DROPDOWN)
        reportAction(LogonPropInfo::DropDown);
}

void DbComboBox::applyUpdate(IQEProperty* typeItem, IQEProperty* valueItem)
{
    ULONG type = 0;
    if (!readUpdateType(typeItem, type) || !m_hWnd)
        return;
    if (type == LogonUpdateChoices) {
        CSStringArray values;
        if (FAILED(LogonPropertyAccess::getListValues(valueItem, values)))
            return;
        std::vector<CString> texts;
        for (int32_t index = 0; index < values.getSize(); ++index)
            texts.push_back(values.getAt(index));
        replaceChoices(texts);
        return;
    }
    if (type == LogonUpdateValue) {
        CString value;
        if (SUCCEEDED(LogonPropertyAccess::getStringValue(valueItem, value)))
            selectOrShow(value);
        return;
    }
    DbControl::applyUpdate(typeItem, valueItem);
}

// Check and radio buttons.

void DbCheckBox::getText(CString& text)
{
    const bool on = m_hWnd && SendMessage(BM_GETCHECK) == static_cast<LRESULT>(BST_CHECKED);
    text = on ? u"TRUE" : u"FALSE";
}

void DbCheckBox::storeValue()
{
    if (!m_hWnd)
        return;
    const bool on = SendMessage(BM_GETCHECK) == static_cast<LRESULT>(BST_CHECKED);
    (void)LogonPropertyAccess::setBoolValue(m_property.get(), on ? -1 : 0);
}

void DbCheckBox::loadValue(bool notify)
{
    short value = 0;
    if (FAILED(LogonPropertyAccess::getBoolValue(m_property.get(), value)) || !m_hWnd)
        return;
    SendMessage(BM_SETCHECK, value != 0 ? BST_CHECKED : 0);
    if (notify)
        reportAction(LogonPropInfo::ButtonClick);
}

void DbCheckBox::handleNotification(WPARAM wParam, LPARAM)
{
    if (HIWORD(wParam) == BN_CLICKED)
        reportAction(LogonPropInfo::ButtonClick);
}

void DbCheckBox::applyUpdate(IQEProperty* typeItem, IQEProperty* valueItem)
{
    ULONG type = 0;
    if (readUpdateType(typeItem, type) && type == LogonUpdateValue) {
        short value = 0;
        if (FAILED(LogonPropertyAccess::getBoolValue(valueItem, value)) || !m_hWnd)
            return;
        SendMessage(BM_SETCHECK, value != 0 ? BST_CHECKED : 0);
        reportAction(LogonPropInfo::ButtonClick);
        return;
    }
    DbControl::applyUpdate(typeItem, valueItem);
}


// Action button.

void DbActionButton::handleNotification(WPARAM wParam, LPARAM)
{
    if (HIWORD(wParam) == BN_CLICKED)
        reportAction(LogonPropInfo::ButtonClick);
}

