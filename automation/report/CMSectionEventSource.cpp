/*
 * Delivers a section's Format event from the report model to the sinks of its automation object.
 * install registers one process-wide source, after which the report model can ask
 * hasAutomationObject and call fireFormat. Firing sets the document's formatting context, hands
 * the sinks a new formatting information object, and takes the context away before the section
 * proxy is released.
 */
#include "automation/report/CMSectionEventSource.h"

#include "automation/report/CMFormattingInfo.h"
#include "automation/sections/RDSectionProxy.h"
#include "automation/sections/SectionsAutomation.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDSection.h"

#include <new>

namespace {

// The document's formatting context is the event's for the scope's life.
class SectionFormattingScope {
public:
    SectionFormattingScope(RDReportDocument& document, FormattingContext* context) : m_document(document)
    {
        m_document.setFormattingContext(context);
    }
    // Sets null, not the context that was there before, so scopes on one document must not be
    // nested.
    ~SectionFormattingScope() { m_document.setFormattingContext(nullptr); }
    SectionFormattingScope(const SectionFormattingScope&) = delete;
    SectionFormattingScope& operator=(const SectionFormattingScope&) = delete;

private:
    RDReportDocument& m_document;
};

} // namespace

void CMSectionEventSource::install()
{
    // Static storage keeps the registered pointer valid after install returns.
    static CMSectionEventSource source;
    InstallSectionAutomation();
    (void)RDSectionEventSource::install(&source);
}

bool CMSectionEventSource::hasAutomationObject(const RDSection& section) const
{
    return section.hasProxy();
}

uint32_t CMSectionEventSource::fireFormat(RDSection& section, FormattingContext* context)
{
    auto* proxy = dynamic_cast<RDSectionProxy*>(section.getProxy());
    auto* document = dynamic_cast<RDReportDocument*>(section.getDocument());
    // A missing proxy and one of another type both end here: no event, and 0 as for success.
    if (!proxy || !document)
        return 0;
    // A sink may release the last client reference; the proxy outlives the
    // walk over its sinks.
    proxy->ExternalAddRef();
    uint32_t status = 0;
    {
        SectionFormattingScope scope(*document, context);
        auto* information = new (std::nothrow) CMFormattingInfo(document);
        if (information) {
            information->addRefAndLock();
            proxy->fireFormat(information->getFormattingInfo());
            // Released inside the scope, while the document's formatting context is still set.
            information->ExternalRelease();
        } else {
            status = ReportError(Status::MemoryFull);
        }
    }
    proxy->ExternalRelease();
    return status;
}
