/*
 * Turns the export dialog's control changes and the formatter's page callbacks into status and
 * count lines on the caller's progress lines, which also set the count interval.
 */
#include "tools/lumora/pages/ExportProgressPrinter.h"

#include "data/status/StatusTexts.h"
#include "tools/lumora/host/ProgressLines.h"

uint32_t ExportProgressPrinter::countInterval() const
{
    return m_lines.interval();
}

void ExportProgressPrinter::controlChanged(int32_t id)
{
    if (id == StatusLine) {
        m_lines.status(controlText(StatusLine).ToUtf8());
    } else if (id == Percentage) {
        // The counts are read only when the percentage is written; an empty current count shows as
        // 0 and an empty total as ?, giving "records 0 of ?".
        const CString current = controlText(CurrentCount);
        const CString total = controlText(TotalCount);
        m_lines.count("records " + (current.IsEmpty() ? std::string("0") : current.ToUtf8()) + " of "
            + (total.IsEmpty() ? std::string("?") : total.ToUtf8()) + ", " + controlText(Percentage).ToUtf8()
            + " % complete");
    }
}

void PageFormattingProgress::showPage(uint32_t pageNumber)
{
    CString status;
    if (!status.LoadString(StatusText::DeterminingTotalPageCount))
        status.Empty();
    m_lines.status(status.ToUtf8());
    m_lines.count("page " + std::to_string(pageNumber));
}
