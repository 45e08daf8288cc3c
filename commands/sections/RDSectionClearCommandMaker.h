#pragma once
// The delete-section command takes a section's field, subreport and grid
// objects out through the clear command of the object commands before it
// keeps the section, so that their fields and links are let go as a clear
// lets them go. The object commands lie above the section commands: they
// install the maker here. Until one is installed there is none, and those
// objects are kept in the section's stored form with the others.
#include <cstdint>
#include <vector>

class RDReportCommand;
class RDReportDocument;
class RDReportObject;

// A new, not yet set up command that clears `objects` (all of one section);
// none when it cannot be made.
using RDSectionClearCommandMaker = RDReportCommand* (*)(RDReportDocument* document,
    const std::vector<RDReportObject*>& objects);

// Installs the maker (none removes it).
void setSectionClearCommandMaker(RDSectionClearCommandMaker maker);
// The installed maker; none until one is installed.
RDSectionClearCommandMaker getSectionClearCommandMaker();
