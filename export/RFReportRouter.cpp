/*
 * Gives routers their default behaviour: cancel and option state, the hold on a status sink, and
 * record counts read from the data source. The sink is reference counted and, if it is a
 * DSSyncStatusSink, marked busy on attach and idle on destruction; the page sink is a bare
 * pointer.
 */
#include "export/RFReportRouter.h"

#include "data/status/DSSyncStatusSink.h"
#include "export/RFRoutedDataSource.h"
#include "formatting/formatter/PFPageFormatter.h"
#include "foundation/utilities/CSStatusSink.h"

void* CMSubPageProcessingContext::getDataContext()
{
    return m_formatter ? m_formatter->getDocumentContext() : nullptr;
}

RFReportRouter::RFReportRouter(RDReportDocument* document_, RFRoutedDataSource* dataSource_,
    CSObjectWithDependencies* contextKey_)
    : dataSource(dataSource_), contextKey(contextKey_), document(document_)
{
}

RFReportRouter::~RFReportRouter()
{
    if (!statusSink)
        return;
    // Idle is set before the release, which may drop the last reference.
    if (auto* sync = dynamic_cast<DSSyncStatusSink*>(statusSink))
        sync->setIdle(true);
    statusSink->release();
    statusSink = nullptr;
}

int32_t RFReportRouter::cancel(uint16_t)
{
    cancelled = 1;
    return 1;
}

uint16_t RFReportRouter::setOptions(uint16_t word)
{
    options = word;
    return options;
}

void RFReportRouter::attachStatusSink(CSStatusSink* sink)
{
    if (statusSink)
        statusSink->release();
    statusSink = sink;
    // Attaching null only lets the current sink go.
    if (!statusSink)
        return;
    statusSink->addRef();
    if (auto* sync = dynamic_cast<DSSyncStatusSink*>(statusSink))
        sync->setIdle(false);
}

PFPageDoneCallback* RFReportRouter::setPageSink(PFPageDoneCallback* sink)
{
    pageSink = sink;
    return pageSink;
}

void* RFReportRouter::getDataContext(uint16_t)
{
    return nullptr;
}

const PFSectionInstance* RFReportRouter::getCurrentSectionInstance(uint16_t)
{
    return nullptr;
}

uint32_t RFReportRouter::getRecordsRead() const
{
    // Without a data source the counts are 0.
    return dataSource ? dataSource->getRecordsRead() : 0;
}

uint32_t RFReportRouter::getRecordsSelected() const
{
    return dataSource ? dataSource->getRecordsSelected() : 0;
}

void RFReportRouter::getRecordCounts(uint32_t& read, uint32_t& selected, uint32_t& printed)
{
    read = getRecordsRead();
    selected = getRecordsSelected();
    // getRecordsPrinted is virtual, so a derived router's own count is used here.
    printed = getRecordsPrinted();
}
