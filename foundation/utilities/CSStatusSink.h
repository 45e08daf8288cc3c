#pragma once
// The base of the progress and status callbacks that long operations report
// to. The base does nothing with a report; the data engine's sinks give the
// reports meaning. A sink is made with no reference: every holder takes one
// with addRef and gives it up with release, and the last release deletes it.
#include "foundation/object/CSObject.h"

class CSStatusSink : public CSObject {
    DECLARE_DYNAMIC(CSStatusSink)
public:
    CSStatusSink() = default;

    // An operation starts reporting.
    virtual void statusStart();
    // Progress: `current` of `total`, the caller's scale or context value and
    // a message id.
    virtual void reportProgress(uint32_t current, uint32_t total, uint32_t scale, uint32_t messageId);
    // The reports so far are void.
    virtual void resetStatus();
    // Takes one more reference.
    virtual void addRef();
    // Gives up one reference. At 0 the holder's pointer (when a holder is
    // given) is set to null and the sink is deleted.
    virtual void release(CSStatusSink** holder = nullptr);

    // The named reports of the engine's long operations, in the order the
    // sinks override them; the base ignores every one.
    virtual void generatingPage(uint32_t page);
    virtual void formattingPage(uint32_t page);
    virtual void readingRecords(uint32_t current, uint32_t total, uint16_t converting, uint16_t fromSavedData);
    virtual void reportOfPair(uint32_t first, uint32_t second);
    virtual void setTotal(uint32_t total);
    virtual void setProgress(uint32_t current, uint32_t total);
    virtual void reportRange(uint32_t first, uint32_t last);
    virtual void reportCountA(uint32_t current, uint32_t total);
    virtual void reportCountB(uint32_t current, uint32_t total);
    virtual void calculatingCrossTabSummaries();
    virtual void buildingCrossTabGrid();
    virtual void fillingCrossTabGrid();
    virtual void adjustingCrossTabGrid();
    virtual void savingSubreportData(uint16_t index, uint16_t count);
    virtual void loadingOldSavedRecords();
    virtual void calculatingAdvancedChart();
    virtual void loadingSavedRecords();
    virtual void loadingFormulaRecords();
    virtual void loadingMemoFieldValues();
    virtual void loadingIndex();
    virtual void savingDataRecords();
    virtual void savingFormulaRecords();
    virtual void savingMemoValues();
    virtual void savingIndex();
    virtual void compressingSummaries();
    virtual void loadingSummaries();
    virtual void savingSummaries();
    virtual void determiningTotalPageCount();
    virtual void generatingGroupTree();
    virtual void searchingReport();
    virtual void readingOlapGridCells(uint32_t done, uint32_t total);
    virtual void accessingDatabase();
    // An operation has finished reporting.
    virtual void statusEnd();

    uint16_t getReferenceCount() const { return m_referenceCount; }

protected:
    ~CSStatusSink() override = default;

private:
    uint16_t m_referenceCount = 0;
};
