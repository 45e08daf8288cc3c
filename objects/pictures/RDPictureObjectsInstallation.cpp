/*
 * Registers a maker function and a runtime class for each picture record kind with
 * RDReportObjectKinds, so that one call covers both kinds.
 */
#include "objects/pictures/RDPictureObjectsInstallation.h"

#include "objects/pictures/RDBlobFieldObject.h"
#include "objects/pictures/RDOleObject.h"
#include "report/objects/RDReportObjectKinds.h"

void installPictureObjectKinds()
{
    RDReportObjectKinds::installMaker(RDReportObjectKinds::OleRecord, RDOleObject::make, RUNTIME_CLASS(RDOleObject));
    RDReportObjectKinds::installMaker(RDReportObjectKinds::BlobFieldRecord, RDBlobFieldObject::make,
        RUNTIME_CLASS(RDBlobFieldObject));
}
