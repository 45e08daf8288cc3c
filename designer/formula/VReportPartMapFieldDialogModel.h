#pragma once
// What the "Report Part Map Fields" dialog edits apart from its window: the
// pairs mapping each field of a pasted data context onto a field of the
// report. A context field is mapped once and a report field used as a
// target once; the dialog is confirmed only when every context field is
// mapped.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class VReportPartMapFieldDialogModel {
public:
    VReportPartMapFieldDialogModel(std::vector<CString> reportFields, std::vector<CString> contextFields);

    // The trees in their order: context fields not yet mapped from, report
    // fields not yet mapped to.
    std::vector<CString> unmappedFields() const;
    std::vector<CString> availableReportFields() const;
    const std::vector<CString>& mappedFrom() const { return m_mappedFrom; }
    const std::vector<CString>& mappedTo() const { return m_mappedTo; }

    // "&Map": the pair of the two trees' items at these indices; false when
    // either is out of range. The new pair is the last.
    bool map(int32_t unmappedIndex, int32_t reportIndex);
    // "&Unmap": the pair at `pair` removed; the row selected after it (the
    // neighbouring one, -1 when none is left), or -2 when `pair` is out of
    // range.
    int32_t unmap(int32_t pair);
    // A tree's selection after it was refilled: the same index, or the last.
    static int32_t keptSelection(int32_t index, size_t count);

    bool canMap(int32_t unmappedIndex, int32_t reportIndex) const;
    bool canUnmap(int32_t pair) const { return pair >= 0 && pair < static_cast<int32_t>(m_mappedFrom.size()); }
    // OK: nothing left unmapped.
    bool canConfirm() const { return unmappedFields().empty(); }

private:
    std::vector<CString> m_contextFields;
    std::vector<CString> m_reportFields;
    std::vector<CString> m_mappedFrom;
    std::vector<CString> m_mappedTo;
};
