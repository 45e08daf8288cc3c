#pragma once
// `lumora design --dialog export-custom-function --file REPOSITORY [--name
// FOLDER]`: the folder chooser of Add to Repository over the folders of the
// repository file REPOSITORY, FOLDER (the beginning of a folder's name)
// selected first; on OK it prints the folder chosen. Nothing is written.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunExportCustomFunctionDesignDialog(const DesignContext& context, HeadlessDesignSession& session,
    DesignOutcome& outcome);
