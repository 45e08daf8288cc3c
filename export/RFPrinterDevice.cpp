/*
 * Carries a print job's requests to a report printer through a device context and a port over it.
 * open() must come first: until the port exists, document, page and copy calls answer false.
 * m_inDocument follows startDoc and endDoc, so that at most one document is open and the
 * destructor knows whether to abort one.
 */
#include "export/RFPrinterDevice.h"

#include "formatting/pages/PFFormattedPage.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/printers/Printer.h"

#include <new>

RFPrinterDevice::RFPrinterDevice(Printer& printer) : m_printer(printer) {}

RFPrinterDevice::~RFPrinterDevice()
{
    if (m_inDocument)
        (void)endDoc(true);
    if (m_port) {
        (void)m_port->selectFont(nullptr, 0);
        (void)m_port->setParentPort(nullptr);
        // The port holds a pointer to m_context, so it goes first.
        m_port.reset();
    }
}

SIZE RFPrinterDevice::getPageSize()
{
    return m_printer.getPaperSize();
}

void RFPrinterDevice::getUnprintableMargins(std::array<int32_t, 4>& margins)
{
    // Zeroed first because the result of getMinimumMargins is ignored.
    margins = {0, 0, 0, 0};
    (void)m_printer.getMinimumMargins(margins[0], margins[1], margins[2], margins[3]);
}

bool RFPrinterDevice::open()
{
    // A second call keeps the context and port already made.
    if (m_port)
        return true;
    if (!m_printer.createDC(m_context))
        return false;
    m_port.reset(new (std::nothrow) CSPort(&m_context));
    return m_port != nullptr;
}

POINT RFPrinterDevice::toDevice(POINT twips)
{
    return m_port ? POINT{m_port->scaleX(twips.x), m_port->scaleY(twips.y)} : twips;
}

bool RFPrinterDevice::supportsCollation()
{
    return m_printer.canCollate() != 0;
}

int32_t RFPrinterDevice::getMaxCopies()
{
    return m_printer.getMaxCopies();
}

bool RFPrinterDevice::setCopies(int32_t copies, bool collate)
{
    return m_port && m_printer.resetDC(m_context, copies, collate ? 1 : 0) != 0;
}

bool RFPrinterDevice::startDoc(const CString& jobName, const CString& outputFile)
{
    // A document must be ended before the next one starts.
    if (!m_port || m_inDocument)
        return false;
    m_inDocument = m_port->startDoc(jobName, outputFile.IsEmpty() ? nullptr : outputFile.GetString());
    return m_inDocument;
}

bool RFPrinterDevice::startPage()
{
    return m_port && m_port->startPage();
}

bool RFPrinterDevice::drawPage(PFFormattedPage& page, POINT origin, int32_t shift, const RECT& printable)
{
    if (!m_port)
        return false;
    const int saved = m_context.SaveDC();
    (void)m_context.SetViewportOrg(origin.x, origin.y);
    // Clipping follows the origin change, so the rectangle is measured from the page's origin.
    // RestoreDC takes back both, leaving the next slice a fresh start.
    const bool clipped = m_port->intersectClipRect(printable) != ERROR;
    // A page with an object that fails to draw is printed all the same.
    if (clipped)
        (void)page.draw(*m_port, -shift, 0, 0);
    (void)m_context.RestoreDC(saved);
    return clipped;
}

bool RFPrinterDevice::endPage()
{
    return m_port && m_port->endPage();
}

bool RFPrinterDevice::endDoc(bool abort)
{
    if (!m_port || !m_inDocument)
        return false;
    // Cleared before the port is asked, so a failed end is not tried again by the destructor.
    m_inDocument = false;
    return m_port->endDoc(abort);
}
