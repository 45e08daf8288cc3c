#pragma once
// The runners of the subreport Format Editor: on one subreport object (with
// its Subreport page) and on a selection of subreports and other objects.
void RegisterSubreportSheetEditors();
