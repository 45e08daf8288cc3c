/*
 * Supplies empty bodies for the progress callbacks, so that a derived sink overrides only the
 * reports it shows, and implements the reference count that decides how long a sink lives. Only
 * addRef and release touch the count here.
 */
#include "foundation/utilities/CSStatusSink.h"

IMPLEMENT_DYNAMIC(CSStatusSink, CSObject)

void CSStatusSink::statusStart() {}

void CSStatusSink::reportProgress(uint32_t, uint32_t, uint32_t, uint32_t) {}

void CSStatusSink::resetStatus() {}

void CSStatusSink::addRef()
{
    ++m_referenceCount;
}

// Each call must answer an earlier addRef: from a count of 0 the 16-bit decrement would wrap to
// 65535 and the sink would not be deleted.
void CSStatusSink::release(CSStatusSink** holder)
{
    if (--m_referenceCount != 0)
        return;
    // The holder's pointer is cleared only by the last release; while other references remain it
    // keeps its value.
    if (holder)
        *holder = nullptr;
    // The sink must have been made with new, and nothing may touch its members after this. The
    // virtual destructor makes the delete run the derived class's clean-up too.
    delete this;
}

void CSStatusSink::generatingPage(uint32_t) {}
void CSStatusSink::formattingPage(uint32_t) {}
void CSStatusSink::readingRecords(uint32_t, uint32_t, uint16_t, uint16_t) {}
void CSStatusSink::reportOfPair(uint32_t, uint32_t) {}
void CSStatusSink::setTotal(uint32_t) {}
void CSStatusSink::setProgress(uint32_t, uint32_t) {}
void CSStatusSink::reportRange(uint32_t, uint32_t) {}
void CSStatusSink::reportCountA(uint32_t, uint32_t) {}
void CSStatusSink::reportCountB(uint32_t, uint32_t) {}
void CSStatusSink::calculatingCrossTabSummaries() {}
void CSStatusSink::buildingCrossTabGrid() {}
void CSStatusSink::fillingCrossTabGrid() {}
void CSStatusSink::adjustingCrossTabGrid() {}
void CSStatusSink::savingSubreportData(uint16_t, uint16_t) {}
void CSStatusSink::loadingOldSavedRecords() {}
void CSStatusSink::calculatingAdvancedChart() {}
void CSStatusSink::loadingSavedRecords() {}
void CSStatusSink::loadingFormulaRecords() {}
void CSStatusSink::loadingMemoFieldValues() {}
void CSStatusSink::loadingIndex() {}
void CSStatusSink::savingDataRecords() {}
void CSStatusSink::savingFormulaRecords() {}
void CSStatusSink::savingMemoValues() {}
void CSStatusSink::savingIndex() {}
void CSStatusSink::compressingSummaries() {}
void CSStatusSink::loadingSummaries() {}
void CSStatusSink::savingSummaries() {}
void CSStatusSink::determiningTotalPageCount() {}
void CSStatusSink::generatingGroupTree() {}
void CSStatusSink::searchingReport() {}
void CSStatusSink::readingOlapGridCells(uint32_t, uint32_t) {}
void CSStatusSink::accessingDatabase() {}
void CSStatusSink::statusEnd() {}
