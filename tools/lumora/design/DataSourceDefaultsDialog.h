#pragma once
// `lumora design --dialog datasource-defaults [--file FOLDER] [--script
// FILE] [--render FILE.png]`: the options' "Data Source Defaults" page
// alone in a sheet, on the database options as the registry gives them;
// --file names the folder the database file dialogs last used. On OK it
// prints the data directory, the file filter and the folder the dialogs
// will start in; Cancel writes nothing. The registry is not written.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunDataSourceDefaultsDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
