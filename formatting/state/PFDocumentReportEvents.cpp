/*
 * Passes the events of page formatting on to the report document or to a section, with the
 * document marked as printing while a handler runs. The page and section events share one path,
 * which makes a context for the page, fires the event and then detaches the context. NoData needs
 * no context and hands back the handler's wish to cancel.
 */
#include "formatting/state/PFDocumentReportEvents.h"

#include "formatting/state/PFPageFormattingContext.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/document/RDPrintingProgress.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDSection.h"

#include <new>

PFDocumentReportEvents::PFDocumentReportEvents(RDReportDocument& document) : m_document(document) {}

void PFDocumentReportEvents::noData(bool& cancel)
{
    RDPrintingInProgress printing(m_document);
    uint16_t flag = 0;
    m_document.fireNoData(flag);
    cancel = flag != 0;
}

void PFDocumentReportEvents::beforeFormatPage(uint32_t pageNumber, PFFormattingDataContext& dataContext)
{
    firePageEvent(true, pageNumber, dataContext);
}

void PFDocumentReportEvents::afterFormatPage(uint32_t pageNumber, PFFormattingDataContext& dataContext)
{
    firePageEvent(false, pageNumber, dataContext);
}

template <typename Fire>
void PFDocumentReportEvents::withPageContext(uint32_t pageNumber, PFFormattingDataContext& dataContext, Fire fire)
{
    RDPrintingInProgress printing(m_document);
    // Without memory for the context the event still runs, without one.
    auto* context = new (std::nothrow) PFPageFormattingContext(pageNumber, dataContext);
    fire(context);
    // Detaching has to come before the release, which may destroy the context. If a handler kept a
    // reference, the context lives on detached. The printing mark is lifted only after both steps,
    // at the end of the scope.
    if (context) {
        context->detach();
        context->releaseReference();
    }
}

void PFDocumentReportEvents::firePageEvent(bool before, uint32_t pageNumber, PFFormattingDataContext& dataContext)
{
    const auto page = static_cast<int32_t>(pageNumber);
    withPageContext(pageNumber, dataContext, [&](PFPageFormattingContext* context) {
        if (before)
            m_document.fireBeforeFormatPage(page, context);
        else
            m_document.fireAfterFormatPage(page, context);
    });
}

bool PFDocumentReportEvents::formatSection(RDSection& section, uint32_t pageNumber,
    PFFormattingDataContext& dataContext)
{
    withPageContext(pageNumber, dataContext, [&](PFPageFormattingContext* context) {
        // The event's outcome goes no further than this: a true result clears the current error,
        // and the method answers false either way.
        if (section.fireFormatEvent(context))
            ClearCurrentError();
    });
    return false;
}
