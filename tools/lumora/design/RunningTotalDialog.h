#pragma once
// `lumora design REPORT --dialog running-total`: the running total expert
// making a new running total on the report; on OK the running total is
// made by one undoable command and the report saved.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunRunningTotalDesignDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
