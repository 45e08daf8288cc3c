#pragma once
// Installs the designer's editors: every family of sheets and dialogs
// registers its runners on the designer's editor factory, and the factory
// becomes the automation layer's editor factory and report-object host;
// the designer's host is given to every report the applications open.
// Called once at start by whatever shows the designer.
void InstallDesignerEditors();
