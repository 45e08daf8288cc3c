/*
 * Stands in for the data side of formatting so that a test can drive a section formatter without a
 * database or a report run. Calls that return a status answer 0, and the calls that would change
 * position or formula state do nothing. The page number, total and flags passed to the setters
 * land in public fields, which a test can read afterwards. Only the two option getters create
 * objects, a new one for each call.
 */
#pragma once
// A data context standing on the one record of a report without groups,
// for tests of what formats a single section: the record opens and closes
// the report, never moves on, evaluates nothing, gives every section its
// design options and keeps the page values and flags it is told.
#include "formatting/pages/PFPageStartInfo.h"
#include "formatting/state/PFFormattingDataContext.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"

#include <cstdint>

class OneRecordDataContext : public PFFormattingDataContext {
public:
    bool isEndOfData() const override { return false; }
    // Level 0 is reported as the outermost one, here and in closesGroups.
    bool opensGroups(uint16_t& outermostLevel) const override
    {
        outermostLevel = 0;
        return true;
    }
    bool closesGroups(uint16_t& outermostLevel) const override
    {
        outermostLevel = 0;
        return true;
    }
    void markOpensAndClosesAllGroups() override {}
    uint16_t getRecordLevel() const override { return 0xFFFF; }
    int32_t getHierarchyLevel() const override { return 0; }
    uint32_t getRecordNumber() const override { return 1; }
    void getRecordPosition(PFRecordPosition& position) const override { position = PFRecordPosition{}; }
    uint32_t moveToRecord(const PFRecordPosition&, FLFormulaState*, uint16_t, uint16_t) override { return 0; }
    uint32_t startReport() override { return 0; }
    uint32_t moveToNextRecord(bool) override { return 0; }
    // Tells the caller that moving is pointless; the move methods return 0 without changing the
    // record.
    bool cannotMove() const override { return true; }
    uint32_t evaluateSection(RDSection*) override { return 0; }
    // The new instance carries one use, taken on the caller's behalf. No pointer to it is kept
    // here, so the caller has to give that use back.
    uint32_t getEffectiveOptions(RDSection* section, RDSectionOptionsInstance*& options) override
    {
        options = new RDSectionOptionsInstance(section->getSectionOptions());
        options->addUse();
        return 0;
    }
    // Built from the kind and header of the section's code alone, so the design options of the
    // section itself do not enter. The caller owns one use, as above.
    uint32_t getEffectiveAreaOptions(RDSection* section, RDSectionOptionsInstance*& options) override
    {
        const RDSectionCode& code = section->getSectionCode();
        options = new RDSectionOptionsInstance(code.getKind(), code.getHeader(), 0);
        options->addUse();
        return 0;
    }
    void setHeaderPass(bool on) override { headerPass = on; }
    void setFirstRecordOfPage(bool on) override { firstRecordOfPage = on; }
    void setRepeatingHeaders(bool on) override { repeatingHeaders = on; }
    void setAlternateContent(bool on) override { alternateContent = on; }
    uint32_t setPageNumber(int32_t displayed) override
    {
        pageNumber = displayed;
        return 0;
    }
    uint32_t setTotalPageCount(uint32_t total, const CString&) override
    {
        totalPageCount = total;
        return 0;
    }
    FLFormulaState* getPrintTimeFormulaState() override { return nullptr; }
    void restoreFormulaState(FLFormulaState*) override {}
    const DSRunningTotalSummaryUnion* getRunningTotals() const override { return nullptr; }
    void setRunningTotals(const DSRunningTotalSummaryUnion&) override {}
    // No snapshot is ever created, so giving and releasing one have nothing to do.
    PFValueSnapshot* takeValueSnapshot() override { return nullptr; }
    void giveValueSnapshot(PFValueSnapshot*, PFFormattedSection&) override {}
    void releaseValueSnapshot(PFValueSnapshot*) override {}
    uint32_t refreshSectionValues(PFFormattedSection&) override { return 0; }

    bool headerPass = false;
    bool firstRecordOfPage = false;
    bool repeatingHeaders = false;
    bool alternateContent = false;
    int32_t pageNumber = 0;
    // Starts at a value other than 0 so that a total of 0 passed to the setter can be told from no
    // call at all.
    uint32_t totalPageCount = 0xFFFFFFFF;
};
