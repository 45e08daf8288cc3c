/*
 * Keeps one shared slot for the format services that field objects call, and registers the maker
 * that creates a field object for its record. The slot is a function-local static, so it is
 * constructed on first use, whatever the order of static initialisation.
 */
#include "fields/objects/RDFieldObjectKinds.h"

#include "fields/objects/RDFieldObject.h"
#include "fields/objects/RDFieldObjectFormats.h"
#include "foundation/object/InstalledMaker.h"
#include "report/objects/RDReportObjectKinds.h"

#include <new>

namespace {

RDReportObject* makeFieldObject()
{
    return new (std::nothrow) RDFieldObject;
}

InstalledMaker<const RDFieldObjectFormatServices*>& installedServices()
{
    static InstalledMaker<const RDFieldObjectFormatServices*> services;
    return services;
}

} // namespace

const RDFieldObjectFormatServices* RDFieldObjectFormatServices::install(const RDFieldObjectFormatServices* services)
{
    return installedServices().exchange(services);
}

const RDFieldObjectFormatServices* RDFieldObjectFormatServices::get()
{
    return installedServices().get();
}

void installFieldObjectKinds()
{
    RDReportObjectKinds::installMaker(RDReportObjectKinds::FieldRecord, makeFieldObject, RUNTIME_CLASS(RDFieldObject));
}
