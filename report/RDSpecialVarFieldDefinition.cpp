#include "report/RDSpecialVarFieldDefinition.h"

#include <array>

IMPLEMENT_DYNAMIC(RDSpecialVarFieldDefinition, RDFieldDefinition)

namespace {

struct SpecialKind {
    const char16_t* name;
    int32_t valueType;
};

// By kind 0 to 20.
constexpr std::array<SpecialKind, 21> kSpecialKinds = {{
    {u"Print Date", RDFieldDefinition::DateType},
    {u"Print Time", RDFieldDefinition::TimeType},
    {u"Modification Date", RDFieldDefinition::DateType},
    {u"Modification Time", RDFieldDefinition::TimeType},
    {u"Data Date", RDFieldDefinition::DateType},
    {u"Data Time", RDFieldDefinition::TimeType},
    {u"Record Number", 5},
    {u"Page Number", 5},
    {u"Group Number", 5},
    {u"Total Page Count", 5},
    {u"Report Title", RDFieldDefinition::StringType},
    {u"Report Comments", RDFieldDefinition::StringType},
    {u"Record Selection Formula", RDFieldDefinition::StringType},
    {u"Group Selection Formula", RDFieldDefinition::StringType},
    {u"File Path and Name", RDFieldDefinition::StringType},
    {u"File Author", RDFieldDefinition::StringType},
    {u"File Creation Date", RDFieldDefinition::DateType},
    {u"Page N of M", RDFieldDefinition::StringType},
    {u"Horizontal Page Number", 5},
    {u"Current LX User Name", RDFieldDefinition::StringType},
    {u"Current LX User ID", 5},
}};

} // namespace

RDSpecialVarFieldDefinition::RDSpecialVarFieldDefinition(RDFieldManager* manager, uint32_t specialKind)
    : RDFieldDefinition(manager), m_specialKind(specialKind)
{
    if (specialKind < kSpecialKinds.size()) {
        setName(kSpecialKinds[specialKind].name);
        setValueType(kSpecialKinds[specialKind].valueType);
    }
}
