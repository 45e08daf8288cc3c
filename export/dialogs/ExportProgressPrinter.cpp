/*
 * Prints progress from the texts the base class holds: it stores a control's new text before this
 * hook runs, so controlText already answers the new value here.
 */
#include "export/dialogs/ExportProgressPrinter.h"

void ExportProgressPrinter::controlChanged(int32_t id)
{
    if (!m_output)
        return;
    if (id == StatusLine) {
        std::fprintf(m_output, "%s\n", controlText(StatusLine).ToUtf8().c_str());
    } else if (id == Percentage) {
        // New counts alone print nothing; they wait here for the next percentage.
        const CString current = controlText(CurrentCount);
        const CString total = controlText(TotalCount);
        std::fprintf(m_output, "records %s of %s, %s %% complete\n",
                     current.IsEmpty() ? "0" : current.ToUtf8().c_str(),
                     total.IsEmpty() ? "?" : total.ToUtf8().c_str(), controlText(Percentage).ToUtf8().c_str());
    }
    std::fflush(m_output);
}
