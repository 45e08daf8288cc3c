/*
 * Gives the table of report object kinds a maker function and a runtime class for each of the two
 * record kinds.
 */
#include "objects/drawing/DrawingObjectKinds.h"

#include "objects/drawing/RDBoxObject.h"
#include "objects/drawing/RDLineObject.h"
#include "report/objects/RDReportObjectKinds.h"

void installDrawingObjectKinds()
{
    RDReportObjectKinds::installMaker(RDReportObjectKinds::LineRecord, RDLineObject::make, RUNTIME_CLASS(RDLineObject));
    RDReportObjectKinds::installMaker(RDReportObjectKinds::BoxRecord, RDBoxObject::make, RUNTIME_CLASS(RDBoxObject));
}
