#pragma once
// `lumora design --dialog supply-value --name TYPE`: the Supply Value
// dialog for a value of the formula type TYPE ("number", "string range",
// "date array", "currency range array" …); on OK it prints the value.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunSupplyValueDesignDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
