/*
 * Marks a whole report as printing through its top-level document's edit-mode word.
 */
#include "report/document/RDPrintingProgress.h"

#include "report/document/RDReportDocument.h"

RDPrintingInProgress::RDPrintingInProgress(RDReportDocument& document)
    : m_topLevel(document.getTopLevelReportDocument()), m_previousWord(m_topLevel->getEditModeWord())
{
    m_topLevel->setEditModeWord(PrintingEditMode);
}

RDPrintingInProgress::~RDPrintingInProgress()
{
    m_topLevel->setEditModeWord(m_previousWord);
}

bool IsReportPrinting(const RDReportDocument& document)
{
    // Tests the bit, so 4 and 6 both count as printing but 3 does not.
    return (document.getTopLevelReportDocument()->getEditModeWord() & RDPrintingInProgress::PrintingEditMode) != 0;
}
