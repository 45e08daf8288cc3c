/*
 * Keeps one unowned wizard pointer; install replaces it, and null clears it.
 */
#include "commands/report/RDReportWizard.h"

namespace {
RDReportWizard* installedWizard = nullptr;
}

void RDReportWizard::install(RDReportWizard* wizard)
{
    installedWizard = wizard;
}

RDReportWizard* RDReportWizard::installed()
{
    return installedWizard;
}
