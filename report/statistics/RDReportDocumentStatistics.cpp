// The report document's and definition's performance statistics: which
// categories describe a document, in which order.
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/statistics/RDPerformanceCollector.h"
#include "report/statistics/RDReportDefPerformanceStats.h"

#include <memory>
#include <new>

namespace {

// Collects the category and appends it. One that cannot be made or
// appended is left out with 14594 in the error chain; the collection's own
// status is not reported.
void collectInto(RDPerformanceStatsCategoryList& list, std::unique_ptr<RDPerformanceStatsCategory> category)
{
    // The callers allocate with nothrow new, so a failed allocation arrives here as null.
    if (!category) {
        (void)ReportError(Status::MemoryFull);
        return;
    }
    (void)category->collect();
    // The list does not own its entries, so after release the category is left to whoever empties
    // the list. If add fails, the unique_ptr still holds it and deletes it on return. The status
    // of collect was dropped, so a category whose collection failed is listed with the rows it
    // got.
    if (list.add(category.get()))
        category.release();
    else
        (void)ReportError(Status::MemoryFull);
}

bool hasDataToDescribe(const DSDataSourceManager* manager)
{
    return manager && manager->getDataSourceCount() > 0 && manager->isDataAvailable();
}

// Takes the category named `name` out of `list` and deletes the others.
RDPerformanceStatsCategory* takeNamed(RDPerformanceStatsCategoryList& list, const CString& name)
{
    RDPerformanceStatsCategory* found = nullptr;
    for (int32_t i = 0; i < list.getSize(); ++i) {
        RDPerformanceStatsCategory* category = list.category(i);
        // The first match is kept; a later one of the same name is deleted with the rest. The
        // caller owns the result, which is null when nothing matched.
        if (!found && category->getName().Compare(name.GetString()) == 0)
            found = category;
        else
            delete category;
    }
    // By now each pointer in the list has been deleted or handed out, so the list is emptied to
    // leave none behind.
    list.setSize(0);
    return found;
}

} // namespace

void RDReportDefinition::collectPerformanceStats(RDPerformanceStatsCategoryList& list) const
{
    collectInto(list, std::unique_ptr<RDPerformanceStatsCategory>(new (std::nothrow)
                          RDReportDefPerformanceStats(getDocument())));
}

void RDReportDocument::collectPerformanceStats(RDPerformanceStatsCategoryList& list)
{
    if (m_reportDefinition)
        m_reportDefinition->collectPerformanceStats(list);
    if (hasDataToDescribe(m_dataSourceManager.get()))
        (void)m_dataSourceManager->collectPerformanceStats(list);
    if (m_performanceCollector) {
        collectInto(list, std::unique_ptr<RDPerformanceStatsCategory>(new (std::nothrow)
                              RDTimingPerformanceStats(this, m_performanceCollector.get())));
    }
    // Subdocuments append to the same list after their parent's own categories, so a category name
    // can occur more than once in it.
    for (int32_t i = 0; i < getSubDocumentCount(); ++i) {
        if (RDReportDocument* subDocument = getSubDocument(i))
            subDocument->collectPerformanceStats(list);
    }
}

// Looks at this document only, not at its subdocuments. The local list deletes nothing itself, so
// each return after a collection goes through takeNamed, which frees the categories not asked for;
// the last return is reached with the list still empty. The caller deletes the result.
RDPerformanceStatsCategory* RDReportDocument::findPerformanceStatsCategory(const CString& name)
{
    RDPerformanceStatsCategoryList list;
    if (name.Compare(RDPerformanceStatsCategory::resourceText(RDReportDefPerformanceStats::NameId).GetString()) == 0) {
        if (m_reportDefinition)
            m_reportDefinition->collectPerformanceStats(list);
        return takeNamed(list, name);
    }
    if (hasDataToDescribe(m_dataSourceManager.get())) {
        (void)m_dataSourceManager->collectPerformanceStats(list);
        return takeNamed(list, name);
    }
    if (m_performanceCollector) {
        collectInto(list, std::unique_ptr<RDPerformanceStatsCategory>(new (std::nothrow)
                              RDTimingPerformanceStats(this, m_performanceCollector.get())));
        return takeNamed(list, name);
    }
    return nullptr;
}
