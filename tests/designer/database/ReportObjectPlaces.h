#pragma once
// What the tests of Cancel after a table's removal compare: every report
// object with its section, place in it, name and position, and the
// report's database fields in their order (formulas and the saved report
// number the fields by it), and every guideline's connections in list order.
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDConnection.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDRulerDefinition.h"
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

// One line a guideline: its ruler (the report's, or a section's by index),
// position, and each connection's object name, sides and values.
inline std::vector<std::string> GuidelineConnections(const RDReportDefinition& definition)
{
    std::vector<std::string> lines;
    const auto describe = [&lines](const std::string& ruler, const RDRulerDefinition* guidelines) {
        for (int32_t index = 0; guidelines && index < guidelines->getGuidelineCount(); ++index) {
            const RDGuideline* guideline = guidelines->getGuidelineAt(index);
            std::string line = ruler + " " + std::to_string(guideline->getPosition()) + ":";
            for (int32_t each = 0; each < guideline->getConnectionCount(); ++each) {
                const RDGuidelineConnection* connection = guideline->getConnections().connection(each);
                line += " " + CString(connection->getObject()->getName()).ToUtf8() + " "
                    + std::to_string(connection->getHorizontalAttachment()) + "/"
                    + std::to_string(connection->getVerticalAttachment()) + " "
                    + std::to_string(connection->getFirstValue()) + "," + std::to_string(connection->getSecondValue());
            }
            lines.push_back(line);
        }
    };
    describe("report", definition.getHorizontalRuler());
    for (int32_t index = 0; index < definition.getSections().getSize(); ++index)
        describe("section " + std::to_string(index), definition.getSections().section(index)->getVerticalRuler());
    return lines;
}

} // namespace reporttablestest
