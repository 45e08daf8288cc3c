/*
 * Stores only the two full field lists and the pairs, as two parallel vectors in which the same
 * index makes one pair. The free fields are worked out afresh on each call, so map and unmap need
 * to change nothing but the pairs.
 */
#include "designer/formula/VReportPartMapFieldDialogModel.h"

#include <algorithm>

namespace {

// Keeps the order of names. Comparison is by text, so one used name removes every equal entry.
std::vector<CString> without(const std::vector<CString>& names, const std::vector<CString>& used)
{
    std::vector<CString> rest;
    for (const CString& name : names) {
        if (std::find(used.begin(), used.end(), name) == used.end())
            rest.push_back(name);
    }
    return rest;
}

} // namespace

VReportPartMapFieldDialogModel::VReportPartMapFieldDialogModel(std::vector<CString> reportFields,
    std::vector<CString> contextFields)
    : m_contextFields(std::move(contextFields)), m_reportFields(std::move(reportFields))
{
}

std::vector<CString> VReportPartMapFieldDialogModel::unmappedFields() const
{
    return without(m_contextFields, m_mappedFrom);
}

std::vector<CString> VReportPartMapFieldDialogModel::availableReportFields() const
{
    return without(m_reportFields, m_mappedTo);
}

bool VReportPartMapFieldDialogModel::canMap(int32_t unmappedIndex, int32_t reportIndex) const
{
    return unmappedIndex >= 0 && unmappedIndex < static_cast<int32_t>(unmappedFields().size()) && reportIndex >= 0
        && reportIndex < static_cast<int32_t>(availableReportFields().size());
}

bool VReportPartMapFieldDialogModel::map(int32_t unmappedIndex, int32_t reportIndex)
{
    if (!canMap(unmappedIndex, reportIndex))
        return false;
    // The index must be resolved before the push, since the pushed name leaves the unmapped list.
    m_mappedFrom.push_back(unmappedFields()[static_cast<size_t>(unmappedIndex)]);
    m_mappedTo.push_back(availableReportFields()[static_cast<size_t>(reportIndex)]);
    return true;
}

int32_t VReportPartMapFieldDialogModel::unmap(int32_t pair)
{
    if (!canUnmap(pair))
        return -2;
    m_mappedFrom.erase(m_mappedFrom.begin() + pair);
    m_mappedTo.erase(m_mappedTo.begin() + pair);
    // Removing pair 2 of 0 to 2 leaves two pairs and gives 1; removing pair 0 gives 0, the pair
    // that moved up.
    return keptSelection(pair, m_mappedFrom.size());
}

int32_t VReportPartMapFieldDialogModel::keptSelection(int32_t index, size_t count)
{
    if (count == 0)
        return -1;
    // A negative index becomes 0, so a tree that has items gets a selection.
    return std::min(std::max(index, 0), static_cast<int32_t>(count) - 1);
}
