#include "automation/export/CMExportOptionServices.h"

#include "platform/base/HResult.h"

#include <atomic>

namespace {

std::atomic<CMExportOptionServices::RecordFinder> installedFinder{nullptr};
std::atomic<CMExportOptionServices::Prompter> installedPrompter{nullptr};

} // namespace

void CMExportOptionServices::installRecordFinder(RecordFinder finder)
{
    installedFinder.store(finder);
}

void CMExportOptionServices::installPrompter(Prompter prompter)
{
    installedPrompter.store(prompter);
}

HRESULT CMExportOptionServices::findRecord(RDReportDocument& document, CMExportOptionRecord*& record)
{
    record = nullptr;
    const RecordFinder finder = installedFinder.load();
    return finder ? finder(document, record) : E_OUTOFMEMORY;
}

HRESULT CMExportOptionServices::prompt(RDReportDocument& document, REFIID iid)
{
    const Prompter prompter = installedPrompter.load();
    return prompter ? prompter(document, iid) : E_NOTIMPL;
}
