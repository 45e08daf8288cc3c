/*
 * Runs the single installers one after the other, beginning with the object formats, going on to
 * the makers of each object kind and ending with the new-object and the Convert4x makers.
 */
#include "objects/RDReportObjectsInstallation.h"

#include "fields/objects/RDFieldObjectKinds.h"
#include "objects/Convert4xObjectMakers.h"
#include "objects/RDNewObjectMakers.h"
#include "objects/drawing/DrawingObjectKinds.h"
#include "objects/formats/RDObjectFormatsInstallation.h"
#include "objects/pictures/RDPictureObjectsInstallation.h"
#include "objects/text/RDTextObjectsInstallation.h"
#include "report/objects/RDSubreportObject.h"

void installReportObjects()
{
    installObjectFormatMakers();
    installFieldObjectKinds();
    installTextObjectKinds();
    installDrawingObjectKinds();
    installPictureObjectKinds();
    installSubreportObjectKind();
    installNewObjectMakers();
    installConvert4xObjectMakers();
}
