/*
 * Makes page messages for the status bar and writes them, with up to two prefixes, to pane 0. The
 * constructor's two flags decide which prefixes appear; their texts arrive with the bar.
 */
#include "data/status/DSStatusBarStatusSink.h"

#include "data/status/StatusTexts.h"
#include "foundation/strings/MessageFormatter.h"

IMPLEMENT_DYNAMIC(DSStatusBarStatusSink, DSStatusSink)

DSStatusBarStatusSink::DSStatusBarStatusSink(bool subreport, bool prefixed)
    : m_subreport(subreport ? 1 : 0), m_prefixed(prefixed ? 1 : 0)
{
}

void DSStatusBarStatusSink::attachStatusBar(DSStatusBarTarget* bar, const CString& firstPrefix,
    const CString& secondPrefix)
{
    m_bar = bar;
    m_firstPrefix = firstPrefix;
    m_secondPrefix = secondPrefix;
}

// With both flags set, first prefix A, second prefix B and message M give "B  A: M"; with neither,
// the text is M alone.
CString DSStatusBarStatusSink::paneText() const
{
    CString text;
    if (m_prefixed) {
        text += m_secondPrefix;
        text += u"  ";
    }
    if (m_subreport) {
        text += m_firstPrefix;
        text += u": ";
    }
    text += m_message;
    return text;
}

void DSStatusBarStatusSink::show(uint32_t id, uint32_t page)
{
    // Stored before the test, so the message stays current even while the pane is not written.
    m_message = FormatStatusText(id, {page});
    if (m_bar && m_suppressed == 0)
        m_bar->setPaneText(0, paneText());
}

void DSStatusBarStatusSink::generatingPage(uint32_t page)
{
    show(StatusText::GeneratingPage, page);
}

void DSStatusBarStatusSink::formattingPage(uint32_t page)
{
    show(StatusText::FormattingPage, page);
}
