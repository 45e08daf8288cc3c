#pragma once
// The formatting context the report document holds while a page event
// runs: the page loop's data context standing on the page's records.
// Counted from 1 for its maker; detached when the event is over, so that a
// holder that kept it finds no data context rather than one that moved on.
#include "report/document/FormattingContext.h"

#include <cstdint>

class PFFormattingDataContext;

class PFPageFormattingContext final : public FormattingContext {
public:
    PFPageFormattingContext(uint32_t pageNumber, PFFormattingDataContext& dataContext)
        : m_pageNumber(pageNumber), m_dataContext(&dataContext)
    {
    }
    PFPageFormattingContext(const PFPageFormattingContext&) = delete;
    PFPageFormattingContext& operator=(const PFPageFormattingContext&) = delete;

    void addReference() override { ++m_references; }
    // The last release deletes the context.
    void releaseReference() override;
    FLFormulaState* getFormulaState() override;
    DSDataContext* getRecordDataContext() override;

    uint32_t getPageNumber() const { return m_pageNumber; }
    // The data context; none once detached.
    PFFormattingDataContext* getDataContext() const { return m_dataContext; }
    void detach() { m_dataContext = nullptr; }

private:
    ~PFPageFormattingContext() = default;

    uint32_t m_references = 1;
    uint32_t m_pageNumber;
    PFFormattingDataContext* m_dataContext;
};
