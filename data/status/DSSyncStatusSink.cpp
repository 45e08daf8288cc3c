/*
 * Turns the reports of a long operation into one stored message and a pair of progress numbers,
 * then gives the host a turn through yieldToHost. Some texts are loaded by the constructor and
 * copied from m_texts; the others are fetched from the string table at each report. A report sets
 * its fields before it yields, because host code that runs during the yield may read them. Fields
 * that a report does not touch keep their last value, so a message can stand beside the progress
 * of an earlier report.
 */
#include "data/status/DSSyncStatusSink.h"

#include "data/status/StatusTexts.h"
#include "foundation/strings/MessageFormatter.h"
#include "report/document/RDReportDocument.h"

IMPLEMENT_DYNAMIC(DSSyncStatusSink, DSStatusSink)

namespace {

CString loadedText(uint32_t id)
{
    CString text;
    // A missing string gives an empty text, and the constructor carries on.
    if (!text.LoadString(id))
        return CString();
    return text;
}

// The counting form is kept within this many characters.
constexpr int MaxCountText = 64;

} // namespace

DSSyncStatusSink::DSSyncStatusSink(RDReportDocument* document) : m_document(document)
{
    m_of = loadedText(StatusText::Of);
    m_texts[ReadingRecords] = loadedText(StatusText::ReadingRecords);
    m_texts[ReadingSavedRecords] = loadedText(StatusText::ReadingSavedRecords);
    m_texts[ConvertingRecords] = loadedText(StatusText::ConvertingRecords);
    m_texts[SortingRecords] = loadedText(StatusText::SortingRecords);
    m_texts[RecalculatingSummaries] = loadedText(StatusText::RecalculatingSummaries);
    m_texts[RecalculatingFormulas] = loadedText(StatusText::RecalculatingFormulas);
    m_texts[CalculatingCrossTabSummaries] = loadedText(StatusText::CalculatingCrossTabSummaries);
    m_texts[BuildingCrossTabGrid] = loadedText(StatusText::BuildingCrossTabGrid);
    m_texts[FillingCrossTabGrid] = loadedText(StatusText::FillingCrossTabGrid);
}

bool DSSyncStatusSink::yieldToHost()
{
    ++m_yields;
    if (!m_document)
        return true;
    return m_document->yieldToHost();
}

void DSSyncStatusSink::showText(Text text)
{
    m_message = m_texts[text];
    yieldToHost();
}

void DSSyncStatusSink::showString(uint32_t id)
{
    // The empty insert list suits texts without placeholders; a missing string empties the
    // message.
    m_message = FormatStatusText(id, {});
    yieldToHost();
}

void DSSyncStatusSink::reportProgress(uint32_t current, uint32_t total, uint32_t scale, uint32_t messageId)
{
    // With neither a total nor a scale there is nothing to measure, so the message id is ignored
    // too and the host gets no turn.
    if (total == 0 && scale == 0)
        return;
    if (messageId != 0)
        m_message = loadedText(messageId);
    if (current > total) {
        // Past the expected end: keep the bar a tenth short of full.
        m_progress = current;
        // For example, 120 of 100 gives progress 120 and maximum 132; the scale is not used here.
        m_maximum = current / 10 + current;
    } else if (scale != 0) {
        uint32_t scaled = 0;
        // A total of 0 gets here only with current 0, and skipping the division leaves the
        // progress at 0.
        if (total != 0) {
            // Doubles keep the product from overflowing 32 bits: 30 of 120 on a scale of 1000
            // gives 250.
            const double part = static_cast<double>(current) / static_cast<double>(total) * static_cast<double>(scale);
            scaled = part >= static_cast<double>(scale) ? scale : static_cast<uint32_t>(part);
        }
        m_progress = scaled;
        m_maximum = scale;
    } else {
        m_progress = current;
        m_maximum = total;
    }
    yieldToHost();
}

void DSSyncStatusSink::resetStatus()
{
    m_progress = 0;
    m_maximum = 0;
    m_message.Empty();
    yieldToHost();
}

void DSSyncStatusSink::generatingPage(uint32_t page)
{
    m_message = FormatStatusText(StatusText::GeneratingPage, {page});
    yieldToHost();
}

void DSSyncStatusSink::formattingPage(uint32_t page)
{
    m_message = FormatStatusText(StatusText::FormattingPage, {page});
    yieldToHost();
}

void DSSyncStatusSink::readingRecords(uint32_t current, uint32_t total, uint16_t converting, uint16_t fromSavedData)
{
    // Converting wins over saved data: flags 1 and 1 pick ConvertingRecords, 0 and 1 pick
    // ReadingSavedRecords, 0 and 0 pick ReadingRecords.
    m_message = m_texts[converting ? ConvertingRecords : fromSavedData ? ReadingSavedRecords : ReadingRecords];
    m_progress = current;
    // A total of 0 is stored here as it comes, where setProgress would ignore it.
    m_maximum = total;
    yieldToHost();
}

void DSSyncStatusSink::reportOfPair(uint32_t first, uint32_t second)
{
    m_message = FormatStatusText(StatusText::PairOf, {first, second});
    yieldToHost();
}

void DSSyncStatusSink::setTotal(uint32_t total)
{
    m_maximum = total;
    yieldToHost();
}

void DSSyncStatusSink::setProgress(uint32_t current, uint32_t total)
{
    // A total of 0 leaves both numbers alone, but the host still gets its turn.
    if (total != 0) {
        m_progress = current;
        m_maximum = total;
    }
    yieldToHost();
}

void DSSyncStatusSink::reportRange(uint32_t first, uint32_t last)
{
    m_message = FormatStatusText(StatusText::Range, {first, last});
    yieldToHost();
}

void DSSyncStatusSink::showCount(uint32_t current, uint32_t total)
{
    CString text = StatusNumberText(static_cast<int32_t>(current));
    // The numbers are joined by the loaded text with no spaces added, so 3 and 10 read "3 of 10".
    text += m_of;
    text += StatusNumberText(static_cast<int32_t>(total));
    // Each number takes at most 11 characters, sign included, so the cut can only matter when the
    // joining text is longer than 42.
    m_message = text.GetLength() > MaxCountText ? text.Left(MaxCountText) : text;
    m_progress = current;
    m_maximum = total;
    yieldToHost();
}

void DSSyncStatusSink::reportCountA(uint32_t current, uint32_t total)
{
    showCount(current, total);
}

void DSSyncStatusSink::reportCountB(uint32_t current, uint32_t total)
{
    showCount(current, total);
}

void DSSyncStatusSink::calculatingCrossTabSummaries()
{
    showText(CalculatingCrossTabSummaries);
}

void DSSyncStatusSink::buildingCrossTabGrid()
{
    showText(BuildingCrossTabGrid);
}

void DSSyncStatusSink::fillingCrossTabGrid()
{
    showText(FillingCrossTabGrid);
}

void DSSyncStatusSink::adjustingCrossTabGrid()
{
    showString(StatusText::AdjustingCrossTabGrid);
}

void DSSyncStatusSink::savingSubreportData(uint16_t index, uint16_t count)
{
    m_message = FormatStatusText(StatusText::SavingSubreportData, {index, count});
    m_maximum = count;
    m_progress = index > count ? static_cast<uint32_t>(count) - 1 : index;
    yieldToHost();
}

void DSSyncStatusSink::loadingOldSavedRecords()
{
    showString(StatusText::LoadingOldSavedRecords);
}

void DSSyncStatusSink::calculatingAdvancedChart()
{
    showString(StatusText::CalculatingAdvancedChart);
}

void DSSyncStatusSink::loadingSavedRecords()
{
    showString(StatusText::LoadingSavedRecords);
}

void DSSyncStatusSink::loadingFormulaRecords()
{
    showString(StatusText::LoadingFormulaRecords);
}

void DSSyncStatusSink::loadingMemoFieldValues()
{
    showString(StatusText::LoadingMemoFieldValues);
}

void DSSyncStatusSink::loadingIndex()
{
    showString(StatusText::LoadingIndex);
}

void DSSyncStatusSink::savingDataRecords()
{
    showString(StatusText::SavingDataRecords);
}

void DSSyncStatusSink::savingFormulaRecords()
{
    showString(StatusText::SavingFormulaRecords);
}

void DSSyncStatusSink::savingMemoValues()
{
    showString(StatusText::SavingMemoValues);
}

void DSSyncStatusSink::savingIndex()
{
    showString(StatusText::SavingIndex);
}

void DSSyncStatusSink::compressingSummaries()
{
    showString(StatusText::CompressingSummaries);
}

void DSSyncStatusSink::loadingSummaries()
{
    showString(StatusText::LoadingSummaries);
}

void DSSyncStatusSink::savingSummaries()
{
    showString(StatusText::SavingSummaries);
}

void DSSyncStatusSink::determiningTotalPageCount()
{
    showString(StatusText::DeterminingTotalPageCount);
}

void DSSyncStatusSink::generatingGroupTree()
{
    showString(StatusText::GeneratingGroupTree);
}

void DSSyncStatusSink::searchingReport()
{
    showString(StatusText::SearchingReport);
}

void DSSyncStatusSink::readingOlapGridCells(uint32_t done, uint32_t total)
{
    // A done count above the total changes nothing, though the host still gets its turn.
    if (done <= total) {
        m_progress = done;
        m_maximum = total;
        // Total 0 implies done 0 here, and the divisor 1 turns that into 0 percent.
        const uint64_t divisor = total == 0 ? 1 : total;
        // The product needs 64 bits once done passes 42,949,672, as 100 times more no longer fits
        // 32. The division rounds down, so 1 of 3 shows 33, and done being no greater than total
        // keeps the result within 100.
        const auto percent = static_cast<uint16_t>(static_cast<uint64_t>(done) * 100 / divisor);
        m_message = FormatStatusText(StatusText::ReadingOlapGridCells, {percent});
    }
    yieldToHost();
}

void DSSyncStatusSink::accessingDatabase()
{
    showString(StatusText::AccessingDatabase);
}
