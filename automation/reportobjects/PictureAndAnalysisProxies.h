#pragma once
// The install of the automation objects of OLE objects, BLOB field
// objects, cross-tabs, OLAP grids, maps and charts.

// Makes each of those kinds hand out its own proxy. Idempotent.
void InstallPictureAndAnalysisProxies();
