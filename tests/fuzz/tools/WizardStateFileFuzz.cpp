// Reads arbitrary bytes as the wizard state file of lumora new --wizard.
// Whatever it reads keeps the file's promises: a refusal says why and keeps
// nothing; a state read has its values in range, and written out and read
// again it is the same state.
#include "tools/lumora/report/WizardStateFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool summariesInRange(const std::vector<WizardStateSummary>& summaries)
{
    for (const WizardStateSummary& summary : summaries) {
        if (summary.operation < 0 || summary.operation > 19 || summary.sort < 0 || summary.sort > 2)
            return false;
    }
    return summaries.size() <= MaximumWizardStateItems;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    WizardStateFile state;
    std::string error;
    if (!ReadWizardStateFile(text, state, error)) {
        if (error.empty() || !state.fields.empty() || !state.groups.empty() || state.kind != 4)
            __builtin_trap();
        return 0;
    }
    if (state.kind < 0 || state.kind > 16 || state.style < 0 || state.style > 9 || !summariesInRange(state.summaries))
        __builtin_trap();
    for (const WizardStateGroup& group : state.groups) {
        if (group.direction < 0 || group.direction > 3 || !summariesInRange(group.summaries))
            __builtin_trap();
    }
    WizardStateFile again;
    if (!ReadWizardStateFile(WriteWizardStateFile(state), again, error))
        __builtin_trap();
    if (WriteWizardStateFile(again) != WriteWizardStateFile(state))
        __builtin_trap();
    return 0;
}
