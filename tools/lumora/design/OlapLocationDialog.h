#pragma once
// `lumora design REPORT --dialog olap-location --object NAME`: the OLAP cube
// location dialog on the OLAP grid NAME. Select's file dialog accepts the
// cube description it proposes (the grid's own), as Enter would; on OK the
// chosen location is given to every grid on the old one, as the location
// update does, and the report is saved.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunOlapLocationDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
