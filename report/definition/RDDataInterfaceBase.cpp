/*
 * Creates data interfaces through an installed maker and gives the base class its default answers
 * for the optional operations. Those defaults refuse with NotSupported, so a derived class
 * overrides just the ones it can carry out.
 */
#include "report/definition/RDDataInterfaceBase.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/InstalledMaker.h"

IMPLEMENT_DYNAMIC(RDDataInterfaceBase, CSObject)

namespace {

InstalledMaker<RDDataInterfaceBase::Maker> installedDataInterfaceMaker;

} // namespace

RDDataInterfaceBase::Maker RDDataInterfaceBase::setMaker(Maker maker)
{
    return installedDataInterfaceMaker.exchange(maker);
}

uint32_t RDDataInterfaceBase::create(RDReportDefinition* definition, RDDataInterfaceBase*& made)
{
    // With no maker the result is status 0 and a null `made`, so callers must test the pointer as
    // well as the status.
    made = nullptr;
    Maker maker = installedDataInterfaceMaker.get();
    return maker ? maker(definition, made) : 0;
}

uint32_t RDDataInterfaceBase::loadLegacyDatabase(IStorage*, WriterVersion&)
{
    return ReportError(Status::NotSupported);
}

uint32_t RDDataInterfaceBase::loadLegacyDatabaseItems(TLVDescriptor&)
{
    return ReportError(Status::NotSupported);
}

uint32_t RDDataInterfaceBase::getTableLocationFacts(int32_t, TableLocationFacts&) const
{
    // Returned directly rather than through ReportError, unlike the other refusals here;
    // `TableLocationFacts` is left unfilled.
    return Status::NotSupported;
}

uint32_t RDDataInterfaceBase::setTableDriverLocation(int32_t, const CString&)
{
    return ReportError(Status::NotSupported);
}

uint32_t RDDataInterfaceBase::updateTableConnection(int32_t, const CString&, const CString&)
{
    return ReportError(Status::NotSupported);
}

uint32_t RDDataInterfaceBase::repointTable(const CString&, const CString&, const CString&)
{
    return ReportError(Status::NotSupported);
}
