/*
 * Gives the status sinks names for the string-table ids of their messages. Where a text is quoted,
 * %1 and %2 mark inserts, and the code that formats it must pass matching arguments in that order,
 * or the message comes out empty. The ids must agree with the entries of the string table.
 */
#pragma once
// The string-table ids of the status sinks' messages.
#include <cstdint>

namespace StatusText {
inline constexpr uint32_t FormattingPage = 16905;           // "Formatting Page %1l"
inline constexpr uint32_t GeneratingPage = 16906;           // "Generating Page %1l"
// The quoted text starts with a space, so the pair 3 and 10 reads " 3 of 10".
inline constexpr uint32_t PairOf = 16907;                   // " %1l of %2l"
inline constexpr uint32_t RecalculatingSummaries = 16908;
inline constexpr uint32_t RecalculatingFormulas = 16914;
inline constexpr uint32_t SortingRecords = 16915;
inline constexpr uint32_t Range = 16920;                    // "%1l to %2l"
inline constexpr uint32_t ReadingRecords = 16922;
inline constexpr uint32_t PrintingPage = 16972;             // "Printing Page %1l"
inline constexpr uint32_t PrintingCopy = 16973;             // "Copy:  %1l"
inline constexpr uint32_t BuildingCrossTabGrid = 16983;
inline constexpr uint32_t FillingCrossTabGrid = 16984;
inline constexpr uint32_t CalculatingCrossTabSummaries = 16985;
inline constexpr uint32_t SavingSubreportData = 16986;      // "... %1d of %2d"
// Goes between two numbers with nothing added, so its own spaces are what keeps them apart.
inline constexpr uint32_t Of = 17160;                       // " of " of the counting form
inline constexpr uint32_t AccessingDatabase = 17291;
inline constexpr uint32_t ConvertingRecords = 17459;
inline constexpr uint32_t LoadingSavedRecords = 17460;
inline constexpr uint32_t LoadingFormulaRecords = 17461;
inline constexpr uint32_t LoadingMemoFieldValues = 17462;
inline constexpr uint32_t LoadingIndex = 17463;
inline constexpr uint32_t SavingDataRecords = 17465;
inline constexpr uint32_t SavingFormulaRecords = 17466;
inline constexpr uint32_t SavingMemoValues = 17467;
inline constexpr uint32_t SavingIndex = 17468;
inline constexpr uint32_t AdjustingCrossTabGrid = 17479;
inline constexpr uint32_t DeterminingTotalPageCount = 17481;
inline constexpr uint32_t CompressingSummaries = 17483;
inline constexpr uint32_t LoadingSummaries = 17484;
inline constexpr uint32_t SavingSummaries = 17485;
// Picked by readingRecords for saved data when the converting flag is 0.
inline constexpr uint32_t ReadingSavedRecords = 17486;
inline constexpr uint32_t LoadingOldSavedRecords = 17487;
inline constexpr uint32_t CalculatingAdvancedChart = 17488;
inline constexpr uint32_t GeneratingGroupTree = 17489;
inline constexpr uint32_t SearchingReport = 17491;
// The doubled sign stands for one percent sign; the insert is a whole percentage from 0 to 100.
inline constexpr uint32_t ReadingOlapGridCells = 18028;     // "... %1l%%"
} // namespace StatusText
