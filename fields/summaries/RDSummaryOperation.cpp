/*
 * Turns an operation code into its table entry and into a display name. The name starts from a
 * string-table format, or from the entry's English text when that string cannot be loaded, and a
 * percentage wraps the finished name in a second format. An unknown code, an empty field name and
 * failed formatting all end in an empty string.
 */
#include "fields/summaries/RDSummaryOperation.h"

#include "foundation/strings/CSString.h"
#include "foundation/strings/MessageFormatter.h"

#include <array>

namespace {

// A row's position is its operation code, so reordering or inserting rows changes what codes mean:
// Count must stay row 6 and DistinctCount row 9 to match CountOperation and
// DistinctCountOperation. No row sets both hasParameter and hasSecondField, and FormatSummaryName
// relies on that by testing them as alternatives.
constexpr std::array<RDSummaryOperation, 19> kOperations = {{
    {u"Sum (", u"PercentOfSum (", u"Sum of %1s", true, false, false},
    {u"Average (", u"PercentOfAverage (", u"Avg of %1s", true, false, false},
    {u"Variance (", nullptr, u"Var of %1s", true, false, false},
    {u"StdDev (", nullptr, u"StdDev of %1s", true, false, false},
    {u"Maximum (", u"PercentOfMaximum (", u"Max of %1s", false, false, false},
    {u"Minimum (", u"PercentOfMinimum (", u"Min of %1s", false, false, false},
    {u"Count (", u"PercentOfCount (", u"Count of %1s", false, false, false},
    {u"PopulationVariance (", nullptr, u"PopVar of %1s", true, false, false},
    {u"PopulationStdDev (", nullptr, u"PopStdDev of %1s", true, false, false},
    {u"DistinctCount (", u"PercentOfDistinctCount (", u"DistinctCount of %1s", false, false, false},
    {u"Correlation (", nullptr, u"Cor of %1s with %2s", true, false, true},
    {u"Covariance (", nullptr, u"Cov of %1s with %2s", true, false, true},
    {u"WeightedAverage (", nullptr, u"Weighted avg of %1s with %2s", true, false, true},
    {u"Median (", nullptr, u"Median of %1s", true, false, false},
    {u"PthPercentile (", nullptr, u"Pth percentile (P = %1d) of %2s", true, true, false},
    {u"NthLargest (", nullptr, u"Nth largest (N = %1d) of %2s ", false, true, false},
    {u"NthSmallest (", nullptr, u"Nth smallest (N = %1d) of %2s", false, true, false},
    {u"Mode (", nullptr, u"Mode of %1s", false, false, false},
    {u"NthMostFrequent (", nullptr, u"Nth most freq (N = %1d) of %2s", false, true, false},
}};

CSString loadFormat(UINT id, const char16_t* fallback)
{
    CSString format;
    if (!format.loadStringSafe(id))
        format = fallback;
    return format;
}

CString format(const CSString& text, MessageArguments arguments)
{
    // Names are built from field names, which are far shorter than this.
    std::array<char16_t, 1024> buffer{};
    if (!FormatMessageText(buffer.data(), buffer.size(), text, arguments))
        return CString();
    return CString(buffer.data());
}

} // namespace

const RDSummaryOperation* FindSummaryOperation(int32_t operation)
{
    // Checked while still signed, as a negative code cast to size_t would become a huge index.
    if (operation < 0 || operation >= static_cast<int32_t>(kOperations.size()))
        return nullptr;
    return &kOperations[static_cast<size_t>(operation)];
}

CString FormatSummaryName(int32_t operation, const CString& name, const CString& secondName, int32_t parameter,
    bool percentage)
{
    const RDSummaryOperation* entry = FindSummaryOperation(operation);
    if (!entry || name.IsEmpty())
        return CString();
    // Operation 15 asks for string 22170; with the fallback text, parameter 5 and the name Amount,
    // it reads "Nth largest (N = 5) of Amount ".
    const CSString text = loadFormat(SummaryOperationNameBaseId + static_cast<UINT>(operation), entry->displayName);
    CString result;
    if (entry->hasSecondField) {
        const MessageArgument arguments[] = {MessageArgument(name), MessageArgument(secondName)};
        result = format(text, arguments);
    } else if (entry->hasParameter) {
        // The parameter goes first because these formats number it %1d and the field %2s.
        const MessageArgument arguments[] = {MessageArgument(parameter), MessageArgument(name)};
        result = format(text, arguments);
    } else {
        const MessageArgument arguments[] = {MessageArgument(name)};
        result = format(text, arguments);
    }
    // An empty result is returned as it is, since wrapping it would give a percentage of nothing.
    if (!percentage || result.IsEmpty())
        return result;
    const MessageArgument wrapped[] = {MessageArgument(result)};
    return format(loadFormat(SummaryPercentageNameId, u"Percentage of %1s"), wrapped);
}
