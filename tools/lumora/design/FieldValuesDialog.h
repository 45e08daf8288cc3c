#pragma once
// `lumora design REPORT --dialog field-values --field NAME`: the distinct
// values of the field NAME ("{customers.country}") read from the report's
// database into the field value list, in the layout that pastes a value;
// it prints the values listed and, on "&Paste Data", the one picked.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunFieldValuesDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
