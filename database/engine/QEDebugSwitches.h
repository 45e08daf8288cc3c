#pragma once
// The query engine's diagnostic switches: whether rowsets, sessions and
// query descriptions are also written as XML files for diagnosis. Read once
// per process from the product's "QueryEngine" key (each on when its value
// is not 0; off when absent).
struct QEDebugSwitches {
    bool writeRowsetToXml = false;
    bool writeSessionToXml = false;
    bool writeQueryInfoToXml = false;
};

// The switches as the registry holds them now.
QEDebugSwitches ReadQueryEngineDebugSwitches();
// The switches, read from the registry on the first call.
const QEDebugSwitches& GetQueryEngineDebugSwitches();
// Replaces the switches read (a host or a test that sets them itself).
void SetQueryEngineDebugSwitches(const QEDebugSwitches& switches);
