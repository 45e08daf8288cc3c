#include "report/definition/RDDataInterfaceBase.h"

#include "foundation/object/InstalledMaker.h"

IMPLEMENT_DYNAMIC(RDDataInterfaceBase, CSObject)

namespace {

InstalledMaker<RDDataInterfaceBase::Maker> installedMaker;

} // namespace

RDDataInterfaceBase::Maker RDDataInterfaceBase::setMaker(Maker maker)
{
    return installedMaker.exchange(maker);
}

uint32_t RDDataInterfaceBase::create(RDReportDefinition* definition, RDDataInterfaceBase*& made)
{
    made = nullptr;
    Maker maker = installedMaker.get();
    return maker ? maker(definition, made) : 0;
}
