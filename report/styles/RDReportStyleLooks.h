#pragma once
// What a report format style gives the objects it styles: the text colour
// and the border lines, shadow and colours, by the style and by where the
// object sits. The style's steps apply a look to an object
// (RDReportStyleBuilder); the table is kept apart so that it can be read
// and tested on its own.
#include <array>
#include <cstdint>
#include <optional>

namespace RDReportStyle {

// Where a styled object sits.
struct Placement {
    // A field object showing a summary field.
    bool summary = false;
    // In a section of group 0's area pair.
    bool firstGroup = false;
    // In a group header section (else a group footer or the report footer).
    bool header = false;
    bool reportFooter = false;
    // The report was made by the wizard whose group sections keep their
    // own layout.
    bool groupLayoutWizard = false;
};

// The parts of an object's look that a style sets; an unset part keeps
// what the object has.
struct ObjectLook {
    uint32_t textColour = 0;
    // Line styles by side (RDAdornmentTypeInterface::Side order: left,
    // right, top, bottom).
    std::array<std::optional<uint32_t>, 4> lines{};
    std::optional<bool> dropShadow;
    std::optional<uint32_t> background;
    std::optional<uint32_t> borderColour;
    bool operator==(const ObjectLook&) const = default;
};

// The look of an object of a styled group or report footer section.
ObjectLook sectionObjectLook(int32_t style, const Placement& placement);
// The look of the page header's report title field and of the report
// footer's "Grand Total:" label.
ObjectLook reportTitleLook(int32_t style);
ObjectLook totalLabelLook(int32_t style);

} // namespace RDReportStyle
