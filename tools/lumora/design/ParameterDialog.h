#pragma once
// `lumora design REPORT --dialog parameter [--name NAME]`: the parameter
// field definition dialog, editing the parameter NAME of the report or,
// when it has none of that name, creating one (NAME in the name box).
// On OK the command it built runs on the report, which is saved; the
// parameter's name, value type and default values are printed.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunParameterDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
