#pragma once
// What the tests of Cancel after a table's removal compare: every report
// object with its section, place in it, name and position, and the
// report's database fields in their order (formulas and the saved report
// number the fields by it).
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"

#include <string>
#include <vector>

namespace reporttablestest {

inline std::vector<std::string> ObjectPlaces(const RDReportDefinition& definition)
{
    std::vector<std::string> places;
    (void)definition.forEveryObject([&](RDReportObject& object) {
        const RECT bounds = object.getBounds();
        places.push_back(std::to_string(definition.getSectionIndex(object.getSection())) + " "
            + std::to_string(object.getSection()->getReportObjectIndex(&object)) + " "
            + CString(object.getName()).ToUtf8() + " " + std::to_string(bounds.left) + ","
            + std::to_string(bounds.top));
        return true;
    });
    return places;
}

inline std::vector<std::string> DatabaseFields(const RDReportDefinition& definition)
{
    std::vector<std::string> names;
    const auto* manager = dynamic_cast<const RDFieldManager*>(definition.getFieldManager());
    for (int32_t index = 0; manager && index < manager->getNDatabaseFields(); ++index)
        names.push_back(manager->getDatabaseField(index)->getFormulaName().ToUtf8());
    return names;
}

} // namespace reporttablestest
