#pragma once
// The "Enter Parameter Values" dialog without its window: working copies of
// the caller's parameter records (those not marked as given by the host),
// the parameter list with one entry per boolean group, the selected
// parameter shown in the value-entry panel, and the commit, OK, Reset and
// Cancel rules. The caller's records change only in copyBack after OK.
#include "designer/database/VParameterValuePanel.h"

#include <memory>
#include <vector>

class RDReportDocument;

class VEnterPromptingVarValueModel {
public:
    using Failure = VParameterValuePanel::Failure;

    // `today` and `now` are the data engine's date and time numbers the
    // dates and times start from. A copy that cannot be made ends the list there.
    VEnterPromptingVarValueModel(RDReportDocument* document, const std::vector<DSPromptingVarValue*>& parameters,
        int32_t today, int32_t now);

    // The parameter list's entries; "<No parameters have any values>" alone
    // when there is no working copy.
    const std::vector<CString>& entries() const { return m_entries; }
    int32_t getSelection() const { return m_selection; }
    // Commits the shown parameter, then shows entry `index`; false (the old
    // one staying shown) when the commit is refused.
    bool select(int32_t index, Failure& failure);
    VParameterValuePanel& panel() { return m_panel; }
    const VParameterValuePanel& panel() const { return m_panel; }
    static CString caption();

    // OK: the shown parameter committed, then every copy without a value
    // completed from its first default, today and now, or false; false with
    // the refusal (and the failing parameter selected) when one cannot be.
    bool ok(Failure& failure);
    // Every copy loses its values and takes its first default; the selected one is shown again.
    void reset();
    // Cancel: the panel is cleared; the copies are dropped with the model.
    void cancel() { m_panel.clear(); }
    // The copies' values into the caller's records not marked as given, in order.
    void copyBack(const std::vector<DSPromptingVarValue*>& parameters) const;

    const std::vector<std::unique_ptr<DSPromptingVarValue>>& copies() const { return m_copies; }
    // Whether a copy of every record to ask for could be made.
    bool allCopiesMade() const { return !m_copyFailed; }

private:
    void fillEntries(RDReportDocument* document);
    // The copies in the group of copy `index`: itself alone when it is in none.
    std::vector<DSPromptingVarValue*> groupOf(size_t index) const;
    void showSelected();
    // False with the refusal when the copy can take no value by itself.
    bool complete(size_t index, Failure& failure);

    std::vector<std::unique_ptr<DSPromptingVarValue>> m_copies;
    std::vector<CString> m_entries;
    // The copy of each entry.
    std::vector<size_t> m_entryCopies;
    int32_t m_selection = -1;
    bool m_copyFailed = false;
    int32_t m_today;
    int32_t m_now;
    VParameterValuePanel m_panel;
};
