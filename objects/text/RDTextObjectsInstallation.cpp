/*
 * Ties the text record to RDTextObject and to a reader that may return a heading instead, and
 * gives headings a maker for pasting.
 */
#include "objects/text/RDTextObjectsInstallation.h"

#include "objects/text/RDFieldHeadingObject.h"
#include "objects/text/RDTextObject.h"
#include "report/objects/RDReportObjectKinds.h"

#include <new>

namespace {

RDReportObject* makeTextObject()
{
    // Gives null when the allocation fails, so whoever calls the maker must test for it.
    return new (std::nothrow) RDTextObject;
}

RDReportObject* makeFieldHeadingObject()
{
    return new (std::nothrow) RDFieldHeadingObject;
}

} // namespace

void installTextObjectKinds()
{
    RDReportObjectKinds::installMaker(RDReportObjectKinds::TextRecord, makeTextObject, RUNTIME_CLASS(RDTextObject));
    RDReportObjectKinds::installRecordReader(RDReportObjectKinds::TextRecord, CreateTextObjectFromRecord);
    // A heading is read from the text record; pasted, it names its class.
    RDReportObjectKinds::installPasteMaker(RUNTIME_CLASS(RDFieldHeadingObject), makeFieldHeadingObject);
}
