#pragma once
// The page-start records of one report instance, sorted by page number,
// each held by a reference. A request for page n starts from the record
// with the greatest page number not above n; sequential requests walk a
// cursor instead of searching. With the process-wide option
// "ThinningOutPageStartInfo" of "FormatOptions" set to "Yes", long reports
// keep only some of the middle records (every 49th insertion thins them
// to about 96 spread evenly, the first and last 6 always kept).
#include "foundation/containers/CSObArray.h"

#include <cstdint>

class CString;
class PFPageStartInfo;

namespace PFFormatOptions {
// Whether page-start records are thinned out; read from the option's
// stored text the first time it is asked ("Yes" compared without case,
// anything else off). Without an installed text it is off.
bool thinsOutPageStartInfo();
// The option group installs the stored text; it takes effect on the next
// question only when none was asked yet, unless `override` (tests and a
// reloaded option group).
void setThinningOutPageStartInfoText(const CString& text, bool override = false);
} // namespace PFFormatOptions

class PFPageStartInfoManager : public CSObject {
public:
    static constexpr int32_t ThinningInterval = 48;
    static constexpr int32_t KeptAtEachEnd = 6;
    static constexpr uint32_t ThinnedSpans = 96;

    // Thinning as the process option says.
    PFPageStartInfoManager();
    explicit PFPageStartInfoManager(bool thinning) : m_thinning(thinning) {}
    // Releases every record.
    ~PFPageStartInfoManager() override;
    PFPageStartInfoManager(const PFPageStartInfoManager&) = delete;
    PFPageStartInfoManager& operator=(const PFPageStartInfoManager&) = delete;

    // The record with the greatest page number not above `pageNumber`; none
    // when there is none (still success).
    [[nodiscard]] uint32_t find(uint32_t pageNumber, PFPageStartInfo*& state);
    // A record of a page already kept is merged into that one (its
    // print-time and incremental states, and the states of subreport
    // objects); any other is referenced and inserted in page order, shown
    // as page 1 when the record before ends a numbering run. 14594 when
    // the list cannot grow.
    [[nodiscard]] uint32_t add(PFPageStartInfo* state);
    // Releases every record of page `pageNumber` or later.
    void dropFrom(uint32_t pageNumber);
    // Takes the record out of the list (releasing the list's reference);
    // false when it is not kept.
    bool remove(PFPageStartInfo* state);
    // Once the last page is known: every record's runTotalPages becomes
    // the length of its numbering run, and the in-place subreports' own
    // records theirs. Runs once until dropFrom takes the last page away.
    // 14594 without memory.
    [[nodiscard]] uint32_t fixUpRunTotals();
    bool isFixUpDone() const { return m_fixedUp != 0; }

    bool isLastPageKnown() const;
    uint32_t getLastPageNumber() const;
    PFPageStartInfo* getLast() const;
    PFPageStartInfo* getFirst() const;
    // The record count at the end of the last page when it is the report's
    // last, else at the end of the page before it.
    uint32_t getRecordCountThroughLastPage();

    int32_t getCount() const { return m_list.getSize(); }
    PFPageStartInfo* getAt(int32_t index) const;
    bool isThinning() const { return m_thinning; }
    // How many finds had to search (the others were answered by the cursor
    // or the last record).
    uint32_t getSearchCount() const { return m_searches; }

private:
    // The index of the record with the greatest page number not above
    // `pageNumber`; -1 when every record is later.
    int32_t searchAtOrBelow(uint32_t pageNumber);
    void merge(PFPageStartInfo& kept, PFPageStartInfo& newer);
    void thinOut();

    CSObjectArray m_list;
    bool m_thinning;
    uint16_t m_fixedUp = 0;
    int32_t m_cursor = 0;
    int32_t m_insertions = 0;
    uint32_t m_searches = 0;
};
