#pragma once
// Installs everything through which the report structure gets real report
// objects: the object formats and borders (installObjectFormatMakers) and
// the makers of every kind of object built so far (fields, text, lines and
// boxes, pictures and OLE objects, subreports) and of the new objects the
// structure makes itself (RDNewObjects.h). Called once at start-up,
// after the field manager's makers.
void installReportObjects();
