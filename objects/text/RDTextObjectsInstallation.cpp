#include "objects/text/RDTextObjectsInstallation.h"

#include "objects/text/RDTextObject.h"
#include "report/objects/RDReportObjectKinds.h"

#include <new>

namespace {

RDReportObject* makeTextObject()
{
    return new (std::nothrow) RDTextObject;
}

} // namespace

void installTextObjectKinds()
{
    RDReportObjectKinds::installMaker(RDReportObjectKinds::TextRecord, makeTextObject, RUNTIME_CLASS(RDTextObject));
    RDReportObjectKinds::installRecordReader(RDReportObjectKinds::TextRecord, CreateTextObjectFromRecord);
}
