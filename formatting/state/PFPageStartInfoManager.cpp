#include "formatting/state/PFPageStartInfoManager.h"

#include "formatting/pages/PFFormattedReportObject.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/mfc/core/CString.h"
#include "report/objects/RDReportObject.h"

#include <new>

namespace {

// Read once on the library's apartment thread; later questions use the
// first answer.
struct ThinningOption {
    CString text;
    bool asked = false;
    bool on = false;
};

ThinningOption& thinningOption()
{
    static ThinningOption option;
    return option;
}

} // namespace

namespace PFFormatOptions {

bool thinsOutPageStartInfo()
{
    ThinningOption& option = thinningOption();
    if (!option.asked) {
        option.on = option.text.CompareNoCase(u"Yes") == 0;
        option.asked = true;
    }
    return option.on;
}

void setThinningOutPageStartInfoText(const CString& text, bool override)
{
    ThinningOption& option = thinningOption();
    option.text = text;
    if (override)
        option.asked = false;
}

} // namespace PFFormatOptions

PFPageStartInfoManager::PFPageStartInfoManager() : m_thinning(PFFormatOptions::thinsOutPageStartInfo()) {}

PFPageStartInfoManager::~PFPageStartInfoManager()
{
    for (int32_t i = 0; i < m_list.getSize(); ++i)
        getAt(i)->release();
    m_list.setSize(0);
}

PFPageStartInfo* PFPageStartInfoManager::getAt(int32_t index) const
{
    return static_cast<PFPageStartInfo*>(m_list.getAt(index));
}

PFPageStartInfo* PFPageStartInfoManager::getLast() const
{
    return m_list.isEmpty() ? nullptr : getAt(m_list.getSize() - 1);
}

PFPageStartInfo* PFPageStartInfoManager::getFirst() const
{
    return m_list.isEmpty() ? nullptr : getAt(0);
}

bool PFPageStartInfoManager::isLastPageKnown() const
{
    const PFPageStartInfo* last = getLast();
    return last && last->lastPageKnown;
}

uint32_t PFPageStartInfoManager::getLastPageNumber() const
{
    const PFPageStartInfo* last = getLast();
    return last ? last->pageNumber : 0;
}

uint32_t PFPageStartInfoManager::getRecordCountThroughLastPage()
{
    PFPageStartInfo* last = getLast();
    if (!last)
        return 0;
    if (last->lastPageKnown)
        return last->recordCountAfterPage;
    PFPageStartInfo* before = nullptr;
    if (last->pageNumber > 1 && find(last->pageNumber - 1, before) == 0 && before)
        return before->recordCountAfterPage;
    return 0;
}

int32_t PFPageStartInfoManager::searchAtOrBelow(uint32_t pageNumber)
{
    int32_t low = 0;
    int32_t high = m_list.getSize() - 1;
    int32_t found = -1;
    while (low <= high) {
        const int32_t middle = low + (high - low) / 2;
        if (getAt(middle)->pageNumber <= pageNumber) {
            found = middle;
            if (getAt(middle)->pageNumber == pageNumber)
                break;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return found;
}

uint32_t PFPageStartInfoManager::find(uint32_t pageNumber, PFPageStartInfo*& state)
{
    state = nullptr;
    if (m_list.isEmpty())
        return 0;
    PFPageStartInfo* last = getLast();
    if (last->pageNumber <= pageNumber) {
        state = last;
        return 0;
    }
    if (!m_thinning) {
        const int32_t next = m_cursor + 1;
        if (next < m_list.getSize() && getAt(next)->pageNumber == pageNumber) {
            m_cursor = next;
            state = getAt(next);
            return 0;
        }
    }
    ++m_searches;
    const int32_t index = searchAtOrBelow(pageNumber);
    if (index < 0)
        return 0;
    if (!m_thinning)
        m_cursor = index;
    state = getAt(index);
    return 0;
}

void PFPageStartInfoManager::merge(PFPageStartInfo& kept, PFPageStartInfo& newer)
{
    kept.setPrintTimeState(newer.getPrintTimeState());
    // Sharing the newer record's states cannot fail for want of memory
    // when the kept record already had room for as many; otherwise the
    // kept record goes on without them, as a record that has none.
    (void)kept.copyIncrementalStates(&newer);
    for (int32_t i = 0; i < kept.getObjectStateCount(); ++i) {
        PFFormattedReportObjectState* own = kept.getObjectState(i);
        if (!own->reportObject || !own->reportObject->isSubreportObject())
            continue;
        if (const PFFormattedReportObjectState* theirs = newer.findObjectState(own->reportObject))
            own->copyFrom(*theirs);
    }
}

uint32_t PFPageStartInfoManager::add(PFPageStartInfo* state)
{
    if (m_thinning) {
        if (m_insertions > ThinningInterval) {
            thinOut();
            m_insertions = 0;
        } else {
            ++m_insertions;
        }
    }
    const int32_t at = m_list.isEmpty() ? -1 : searchAtOrBelow(state->pageNumber);
    if (at >= 0 && getAt(at)->pageNumber == state->pageNumber) {
        if (getAt(at) != state)
            merge(*getAt(at), *state);
        return 0;
    }
    const PFPageStartInfo* last = getLast();
    if (last && last->pageNumber + 1 == state->pageNumber && last->resetPageNumberAfter)
        state->displayedPageNumber = 1;
    if (!m_list.insertAt(state, at + 1))
        return ReportError(14594);
    state->addRef();
    return 0;
}

void PFPageStartInfoManager::thinOut()
{
    const int32_t count = m_list.getSize();
    if (count <= 2 * KeptAtEachEnd)
        return;
    uint32_t span = (getLast()->pageNumber - getFirst()->pageNumber) / ThinnedSpans;
    if (span < 1)
        span = 1;
    uint32_t previousKept = getFirst()->pageNumber;
    CSObjectArray kept;
    if (!kept.setSize(count))
        return;
    int32_t keptCount = 0;
    for (int32_t i = 0; i < count; ++i) {
        PFPageStartInfo* state = getAt(i);
        const bool atAnEnd = i < KeptAtEachEnd || i >= count - KeptAtEachEnd;
        if (!atAnEnd && state->pageNumber - previousKept < span) {
            state->release();
            continue;
        }
        if (!atAnEnd)
            previousKept = state->pageNumber;
        kept.setAt(keptCount++, state);
    }
    kept.setSize(keptCount);
    m_list.swap(kept);
    m_cursor = 0;
}

void PFPageStartInfoManager::dropFrom(uint32_t pageNumber)
{
    while (!m_list.isEmpty() && getLast()->pageNumber >= pageNumber) {
        PFPageStartInfo* last = getLast();
        m_list.removeAt(m_list.getSize() - 1);
        last->release();
        m_fixedUp = 0;
    }
    if (PFPageStartInfo* last = getLast()) {
        last->resetPageNumberAfter = 0;
        m_fixedUp = 0;
        if (m_list.getSize() == 1)
            last->lastPageKnown = 0;
    }
    if (m_cursor >= m_list.getSize())
        m_cursor = 0;
}

bool PFPageStartInfoManager::remove(PFPageStartInfo* state)
{
    const int32_t at = m_list.find(state);
    if (at < 0)
        return false;
    m_list.removeAt(at);
    state->release();
    if (m_cursor >= m_list.getSize())
        m_cursor = 0;
    return true;
}

uint32_t PFPageStartInfoManager::fixUpRunTotals()
{
    PFPageStartInfo* last = getLast();
    if (!last || !last->lastPageKnown || m_fixedUp)
        return 0;
    // Holders of subreports whose instance has not reached its first page
    // yet in the walk backwards; those still here at the end are deleted.
    CSObjectArray open;
    uint32_t status = 0;
    int32_t runTotal = last->displayedPageNumber;
    for (int32_t i = m_list.getSize() - 1; i >= 0 && status == 0; --i) {
        PFPageStartInfo* state = getAt(i);
        if (state->resetPageNumberAfter)
            runTotal = state->displayedPageNumber;
        state->runTotalPages = runTotal;
        for (int32_t k = 0; k < state->getObjectStateCount() && status == 0; ++k) {
            const PFFormattedReportObjectState* objectState = state->getObjectState(k);
            const RDReportObject* object = objectState->reportObject;
            PFPageStartInfo* own = objectState->getSubreportStartInfo();
            if (!object || !own || !object->isSubreportObject() || object->isOnDemand())
                continue;
            PFRptObjTPCHolder* holder = nullptr;
            int32_t at = -1;
            for (int32_t h = 0; h < open.getSize(); ++h)
                if (static_cast<PFRptObjTPCHolder*>(open.getAt(h))->subreportObject == object) {
                    holder = static_cast<PFRptObjTPCHolder*>(open.getAt(h));
                    at = h;
                    break;
                }
            if (!holder) {
                holder = new (std::nothrow) PFRptObjTPCHolder(object, own->displayedPageNumber);
                if (!holder || !open.add(holder)) {
                    delete holder;
                    status = ReportError(14594);
                    break;
                }
                at = open.getSize() - 1;
            }
            if (own->resetPageNumberAfter)
                holder->runTotal = own->displayedPageNumber;
            own->runTotalPages = holder->runTotal;
            if (own->pageNumber == 2 && i > 0) {
                // The instance began on the previous main page: its total is
                // found there by the record at which it began.
                holder->recordMark = state->recordPosition.firstCounter;
                open.removeAt(at);
                status = getAt(i - 1)->addSubreportTotal(holder);
            }
        }
    }
    open.deleteAll();
    if (status == 0)
        m_fixedUp = 1;
    return status;
}
