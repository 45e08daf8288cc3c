#pragma once
// The report wizard's groups, record selection, style and mailing label
// pages, put into the wizard's page registry in place of their stand-ins.
void RegisterReportWizardPages();
