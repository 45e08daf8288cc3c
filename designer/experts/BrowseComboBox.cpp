/*
 * Fills a combo box from a value provider just before its list is needed and takes the item texts
 * from the same provider. The drop-down notification and the down-arrow key both lead to
 * fillFromProvider. The field variant may own its provider and must keep that in step with the
 * plain pointer in its base.
 */
#include "designer/experts/BrowseComboBox.h"

#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/InputEvents.h"

// The pointer returned with a provider set points into m_itemText and is good only until the next
// call. Null means the provider had no text.
LPCWSTR BrowseComboBox::getComboItemText(int index)
{
    if (!m_provider)
        return TExtAutoAddComboBox::getComboItemText(index);
    m_itemText.Empty();
    if (!m_provider->getValueText(index, true, true, m_itemText))
        return nullptr;
    return m_itemText.GetString();
}

BOOL BrowseComboBox::PreTranslateMessage(MSG* msg)
{
    // Only an empty list is filled here: refilling would lose the
    // selection that each press steps on from.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_DOWN && m_hWnd && !SendMessage(CB_GETCOUNT))
        fillFromProvider();
    return TExtAutoAddComboBox::PreTranslateMessage(msg);
}

BOOL BrowseComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND && HIWORD(static_cast<DWORD>(wParam)) == CBN_DROPDOWN)
        fillFromProvider();
    return TExtAutoAddComboBox::OnChildNotify(message, wParam, lParam, result);
}

// CBN_DROPDOWN arrives before the list is visible, so that fill passes the test; a list already
// open is not reset under the user.
void BrowseComboBox::fillFromProvider()
{
    if (m_provider && m_hWnd && !SendMessage(CB_GETDROPPEDSTATE))
        m_provider->fillComboBox(*this);
}

void BrowseFieldComboBox::setValueProvider(BrowseListBoxData* provider)
{
    // Setting the provider already owned must not delete it.
    if (provider != m_ownProvider.get())
        m_ownProvider.reset();
    BrowseComboBox::setValueProvider(provider);
}

void BrowseFieldComboBox::setField(RDFieldDefinition* field)
{
    // The assignment deletes the former provider while the base still points to it, so the base
    // must be given the new one right after.
    m_ownProvider = std::make_unique<BrowseListBoxData>(m_manager, field, false, false);
    BrowseComboBox::setValueProvider(m_ownProvider.get());
}

// The null window postpones the reading. Emptying the list matters too, because the down-arrow key
// refills only an empty one.
void BrowseFieldComboBox::changeField(RDFieldDefinition* field)
{
    BrowseListBoxData* provider = getValueProvider();
    const bool changed = provider && provider->getField() != field;
    if (changed)
        provider->setField(field, nullptr);
    if (changed && m_hWnd && SendMessage(CB_GETCOUNT) > 0)
        SendMessage(CB_RESETCONTENT);
}
