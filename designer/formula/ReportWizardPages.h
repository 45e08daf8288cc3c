#pragma once
// The report wizard's pages built into the designer, registered for their
// page identifiers (see VReportWizardPageRegistry.h); the pages not
// registered show as stand-ins. Called once where the designer's dialogs
// are installed.
void InstallReportWizardPages();
