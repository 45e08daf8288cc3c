#pragma once
// Where an object stands, kept by section index so that a command can put
// the object back after the sections around it were rebuilt.
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <utility>
#include <vector>

class RDReportDefinition;
class RDReportObject;
class RDSection;

// Where an object is: its section (by index in the definition's section
// list), its place in the section's drawing order and its bounds, with the
// heights of the sections a move can grow.
struct RDObjectPlacement {
    uint16_t sectionIndex = 0xFFFF;
    int32_t index = -1;
    RECT bounds{0, 0, 0, 0};
    std::vector<std::pair<uint16_t, int32_t>> heights;

    void take(const RDReportDefinition& definition, const RDReportObject& object, const RDSection* target);
    RDSection* getSection(const RDReportDefinition& definition) const;
    // Moves the object back and gives the sections their heights again.
    [[nodiscard]] uint32_t restore(RDReportDefinition& definition, RDReportObject& object) const;
};
