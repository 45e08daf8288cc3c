/*
 * Formats page and copy numbers into messages for the print dialog. Each notice picks a string id
 * and one of the dialog's two lines, and show makes the text, keeps it and passes it on.
 */
#include "data/status/DSPrintProgressStatusSink.h"

#include "data/status/StatusTexts.h"
#include "foundation/strings/MessageFormatter.h"

IMPLEMENT_DYNAMIC(DSPrintProgressStatusSink, DSStatusSink)

void DSPrintProgressStatusSink::show(uint32_t id, uint32_t number, bool copyLine)
{
    // Without a dialog nothing is formatted either, so getMessage still returns the previous text.
    if (!m_dialog)
        return;
    m_message = FormatStatusText(id, {number});
    if (copyLine)
        m_dialog->setStatusText2(m_message);
    else
        m_dialog->setStatusText(m_message);
}

void DSPrintProgressStatusSink::generatingPage(uint32_t page)
{
    show(StatusText::GeneratingPage, page, false);
}

void DSPrintProgressStatusSink::formattingPage(uint32_t page)
{
    show(StatusText::FormattingPage, page, false);
}

void DSPrintProgressStatusSink::printingPage(uint32_t page)
{
    show(StatusText::PrintingPage, page, false);
}

void DSPrintProgressStatusSink::printingCopy(uint32_t copy)
{
    show(StatusText::PrintingCopy, copy, true);
}
