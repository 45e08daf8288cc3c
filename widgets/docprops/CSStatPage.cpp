/*
 * Pushes the statistics texts one way, from the inherited fields to the page's controls, so
 * readFrom has to fill those fields before the page is created.
 */
#include "widgets/docprops/CSStatPage.h"

IMPLEMENT_DYNAMIC(CSStatPage, CSPropertyPage)

CSStatPage::CSStatPage() : CSPropertyPage(TemplateId) {}

void CSStatPage::DoDataExchange(CDataExchange* exchange)
{
    CSPropertyPage::DoDataExchange(exchange);
    // Shown only: the page never reads them back.
    if (exchange->m_bSaveAndValidate)
        return;
    DDX_Text(exchange, LastSavedById, m_lastSavedBy);
    DDX_Text(exchange, RevisionId, m_revision);
    DDX_Text(exchange, EditingTimeId, m_editingTime);
    DDX_Text(exchange, LastPrintedId, m_lastPrinted);
    DDX_Text(exchange, CreatedId, m_created);
    DDX_Text(exchange, LastSavedId, m_lastSaved);
}
