#pragma once
// Installs the experts' answers to the seams the format pages and the
// report document call: the field value browser among them. Called once at
// the designer's start, after the editors are installed.
void InstallDesignerExperts();
