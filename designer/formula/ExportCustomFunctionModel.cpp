#include "designer/formula/ExportCustomFunctionModel.h"

#include "foundation/strings/TextComparison.h"

#include <algorithm>

ExportCustomFunctionModel::ExportCustomFunctionModel(const CSStringArray& folders, const CString& preselected)
    : m_preselected(preselected)
{
    for (int32_t index = 0; index < folders.getSize(); ++index)
        m_folders.push_back(folders.getAt(index));
    // Equal names keep the repository's order.
    std::stable_sort(m_folders.begin(), m_folders.end(), [](const CString& left, const CString& right) {
        return CompareStringsNoCase(left.GetString(), right.GetString()) < 0;
    });
}

int32_t ExportCustomFunctionModel::getInitialIndex() const
{
    if (m_folders.empty())
        return -1;
    if (m_preselected.IsEmpty())
        return 0;
    for (size_t index = 0; index < m_folders.size(); ++index)
        if (StringStartsWith(m_folders[index].GetString(), m_preselected.GetString(), false))
            return static_cast<int32_t>(index);
    return 0;
}
