#include "report/document/RDPrintingProgress.h"

#include "report/document/RDReportDocument.h"

#include <map>
#include <mutex>

namespace {

// The printing scopes open per top-level document; an entry lives only
// while a scope does, so a later document at the same address starts idle.
struct PrintingDocuments {
    std::mutex lock;
    std::map<const RDReportDocument*, int32_t> scopes;
};

PrintingDocuments& printingDocuments()
{
    static PrintingDocuments documents;
    return documents;
}

} // namespace

RDPrintingInProgress::RDPrintingInProgress(RDReportDocument& document)
    : m_topLevel(document.getTopLevelReportDocument())
{
    PrintingDocuments& documents = printingDocuments();
    const std::lock_guard<std::mutex> guard(documents.lock);
    ++documents.scopes[m_topLevel];
}

RDPrintingInProgress::~RDPrintingInProgress()
{
    PrintingDocuments& documents = printingDocuments();
    const std::lock_guard<std::mutex> guard(documents.lock);
    const auto found = documents.scopes.find(m_topLevel);
    if (found != documents.scopes.end() && --found->second <= 0)
        documents.scopes.erase(found);
}

bool IsReportPrinting(const RDReportDocument& document)
{
    PrintingDocuments& documents = printingDocuments();
    const std::lock_guard<std::mutex> guard(documents.lock);
    return documents.scopes.count(document.getTopLevelReportDocument()) != 0;
}

uint16_t GetAutomationState(const RDReportDocument& document)
{
    return IsReportPrinting(document) ? 4 : 1;
}
