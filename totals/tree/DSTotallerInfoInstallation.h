#pragma once
// Hands the report state of the data engine the totaller infos and running
// total summary infos this layer makes. A host calls it once at start, as
// it installs the other parts of the engine.
void InstallTotallerInfoProvider();
