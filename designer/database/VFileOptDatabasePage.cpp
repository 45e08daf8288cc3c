#include "designer/database/VFileOptDatabasePage.h"

#include "automation/shared/DBManagerOptions.h"
#include "platform/mfc/windows/CDataExchange.h"

IMPLEMENT_DYNAMIC(VFileOptDatabasePage, CSPropertyPage)

VFileOptDatabasePage::VFileOptDatabasePage() : CSPropertyPage(TemplateId) {}

void VFileOptDatabasePage::loadOptions()
{
    if (const DBManagerOptions* options = DBManagerOptions::getInstance())
        m_displayMode = static_cast<uint16_t>(options->displayDBFieldBy);
}

void VFileOptDatabasePage::applyOptions()
{
    if (DBManagerOptions* options = DBManagerOptions::getInstance())
        options->setDisplayDBFieldBy(static_cast<int16_t>(m_displayMode & 0xFFFF));
}

void VFileOptDatabasePage::DoDataExchange(CDataExchange* exchange)
{
    CSPropertyPage::DoDataExchange(exchange);
    int mode = m_displayMode;
    DDX_Radio(exchange, ShowNameId, mode);
    m_displayMode = mode;
    if (exchange->m_bSaveAndValidate) {
        if (DBManagerOptions* options = DBManagerOptions::getInstance())
            options->raiseChangeCounter();
    }
}

BOOL VFileOptDatabasePage::OnKillActive()
{
    if (!UpdateData(TRUE))
        return FALSE;
    applyOptions();
    return CSPropertyPage::OnKillActive();
}

BOOL VFileOptDatabasePage::OnCmdMsg(UINT id, int code)
{
    if (code == BN_CLICKED) {
        switch (id) {
        case ShowNameId:
            onShowName();
            return TRUE;
        case ShowDescriptionId:
            onShowDescription();
            return TRUE;
        case ShowBothId:
            onShowBoth();
            return TRUE;
        default:
            break;
        }
    }
    return CSPropertyPage::OnCmdMsg(id, code);
}
