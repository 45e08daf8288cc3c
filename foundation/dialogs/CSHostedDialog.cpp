/*
 * Keeps a dialog's control texts in a map filled from its template and mirrors changes to a host
 * while the dialog is open. m_host doubles as the open flag.
 */
#include "foundation/dialogs/CSHostedDialog.h"

#include "foundation/dialogs/ModelessDialogHost.h"

CSHostedDialog::CSHostedDialog(uint32_t templateId, const DialogTemplateDescription& dialogTemplate)
    : m_templateId(templateId), m_template(dialogTemplate)
{
    for (const DialogItem& item : m_template.items)
        m_texts[static_cast<int32_t>(item.id)] = CString(item.title.text.c_str());
}

CSHostedDialog::~CSHostedDialog()
{
    DestroyWindow();
}

bool CSHostedDialog::create()
{
    if (m_host)
        return true;
    IModelessDialogHost* host = GetModelessDialogHost();
    if (!host->openDialog(*this))
        return false;
    // Kept so that later texts and the close go to the host that opened the dialog, even if
    // another is installed meanwhile.
    m_host = host;
    return true;
}

void CSHostedDialog::DestroyWindow()
{
    IModelessDialogHost* host = m_host;
    if (!host)
        return;
    // Cleared before the call, so a nested DestroyWindow returns at once.
    m_host = nullptr;
    host->closeDialog(*this);
}

CString CSHostedDialog::getControlText(int32_t id) const
{
    auto found = m_texts.find(id);
    return found == m_texts.end() ? CString() : found->second;
}

void CSHostedDialog::OnCancel()
{
    DestroyWindow();
}

bool CSHostedDialog::setControlText(int32_t id, const CString& text)
{
    auto found = m_texts.find(id);
    if (found == m_texts.end())
        return false;
    found->second = text;
    if (m_host)
        m_host->controlTextChanged(*this, id);
    return true;
}
