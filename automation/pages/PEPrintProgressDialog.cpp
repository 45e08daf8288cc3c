#include "automation/pages/PEPrintProgressDialog.h"

#include "export/RFReportRouter.h"
#include "platform/user/Windows.h"

namespace {

// The window class ordinals of dialog template items.
constexpr WORD ButtonClass = 0x0080;
constexpr WORD StaticClass = 0x0082;

DialogItem templateItem(DWORD id, WORD windowClass, const char16_t* text, SHORT x, SHORT y, SHORT cx, SHORT cy,
    DWORD style)
{
    DialogItem item;
    item.style = WS_CHILD | WS_VISIBLE | style;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.id = id;
    item.windowClass = DialogName::fromOrdinal(windowClass);
    item.title = DialogName::fromText(text);
    return item;
}

DialogTemplateDescription makeTemplate()
{
    DialogTemplateDescription description;
    description.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    description.cx = 177;
    description.cy = 81;
    description.title = u"Printing Records";
    description.font.pointSize = 8;
    description.font.face = u"MS Shell Dlg";
    description.items = {
        templateItem(PEPrintProgressDialog::CopyLine, StaticClass, u"Copy: 1", 29, 12, 115, 11,
            SS_CENTER | WS_BORDER | WS_GROUP),
        templateItem(PEPrintProgressDialog::PageLine, StaticClass, u"Printing Page 1", 29, 30, 115, 11,
            SS_CENTER | WS_BORDER | WS_GROUP),
        templateItem(PEPrintProgressDialog::CancelButton, ButtonClass, u"Cancel Printing", 29, 59, 117, 14,
            BS_PUSHBUTTON),
    };
    return description;
}

} // namespace

const DialogTemplateDescription& PEPrintProgressDialog::dialogTemplate()
{
    static const DialogTemplateDescription description = makeTemplate();
    return description;
}

PEPrintProgressDialog::PEPrintProgressDialog(RFReportRouter* router)
    : CSHostedDialog(TemplateId, dialogTemplate()), m_router(router)
{
}

void PEPrintProgressDialog::setStatusText(const CString& text)
{
    (void)setControlText(PageLine, text);
}

void PEPrintProgressDialog::setStatusText2(const CString& text)
{
    (void)setControlText(CopyLine, text);
}

void PEPrintProgressDialog::OnCancel()
{
    if (m_router)
        (void)m_router->cancel(1);
}
