/*
 * Holds the installed chooser in an atomic pointer and checks its answer against the fields the
 * request offered.
 */
#include "designer/format/ChooseFieldRequest.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<FieldChooserRunner> installedChooser{nullptr};

} // namespace

FieldChooserRunner SetFieldChooserRunner(FieldChooserRunner runner)
{
    return installedChooser.exchange(runner);
}

RDFieldDefinitionInterface* ChooseFieldFor(const ChooseFieldRequest& request)
{
    // Loaded once, so a swap on another thread cannot change the pointer between the test and the
    // call.
    const FieldChooserRunner runner = installedChooser.load();
    RDFieldDefinitionInterface* chosen = runner ? runner(request) : nullptr;
    const bool offered = std::find(request.fields.begin(), request.fields.end(), chosen) != request.fields.end();
    return offered ? chosen : nullptr;
}
