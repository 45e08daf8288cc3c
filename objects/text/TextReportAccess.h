#pragma once
// How the text classes reach the report they belong to: the definition of
// an object's section, else the one the archive reads or writes, and the
// field manager of a definition.
#include "fields/manager/RDFieldManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/records/RecordFormat.h"
#include "report/sections/RDSection.h"

namespace TextReportAccess {

inline RDFieldManager* fieldManagerOf(RDReportDefinition* definition)
{
    return definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
}

inline RDReportDefinition* definitionFor(RDSection* section, CSArchive& archive)
{
    RDReportDefinition* definition = section ? section->getReportDefinition() : nullptr;
    return definition ? definition : RecordFormat::reportDefinition(archive);
}

} // namespace TextReportAccess
