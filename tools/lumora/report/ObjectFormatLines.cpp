/*
 * Lists how a field object's format and border depart from the defaults. PrintObjectFormatLines
 * fetches the two design formats; formatParts and borderParts each compare one with a freshly
 * constructed object of the same class and collect a phrase for every difference; printLine joins
 * the phrases. Because the baseline comes from the constructors, a changed default there changes
 * what is listed without an edit here.
 */
#include "tools/lumora/report/ObjectFormatLines.h"

#include "automation/shared/NewObjectOptions.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/objects/RDReportObject.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string yesNo(uint16_t flag)
{
    return flag ? "yes" : "no";
}

// #RRGGBB, or "none" for no colour.
std::string colourText(uint32_t colour)
{
    // Tested before the bytes are taken apart, since the mask would otherwise turn this value into
    // #FFFFFF, the same text as white.
    if (colour == 0xFFFFFFFFu)
        return "none";
    // Exactly '#', six digits and the closing null. Red is in the lowest byte, so the bytes are
    // written in reverse: 0x00FF8000 gives #0080FF.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return text;
}

void printLine(const char* which, const std::vector<std::string>& parts)
{
    // An object with nothing but default values gets no line at all, not an empty heading.
    if (parts.empty())
        return;
    std::printf("            %s:", which);
    // The comma goes before every part but the first, giving "format: visible no, can grow yes".
    for (size_t i = 0; i < parts.size(); ++i)
        std::printf("%s %s", i ? "," : "", parts[i].c_str());
    std::printf("\n");
}

std::vector<std::string> formatParts(const RDReportObjectFormat& format)
{
    // The baseline for the tests below. A property added here needs the same getter on both sides
    // of its test; the order of the tests is the order in the line.
    const RDReportObjectFormat plain;
    std::vector<std::string> parts;
    if (format.getVisible() != plain.getVisible())
        parts.push_back("visible " + yesNo(format.getVisible()));
    if (format.getHorAlignment() != plain.getHorAlignment())
        parts.push_back("alignment " + HorizontalAlignmentName(format.getHorAlignment()).ToUtf8());
    if (format.getKeepObjectTogether() != plain.getKeepObjectTogether())
        parts.push_back("keep together " + yesNo(format.getKeepObjectTogether()));
    if (format.getCloseAtPageBreak() != plain.getCloseAtPageBreak())
        parts.push_back("close border at page break " + yesNo(format.getCloseAtPageBreak()));
    if (format.getCanGrow() != plain.getCanGrow())
        parts.push_back("can grow " + yesNo(format.getCanGrow()));
    if (format.getRotation() != plain.getRotation())
        parts.push_back("rotation " + std::to_string(format.getRotation()));
    return parts;
}

std::vector<std::string> borderParts(const RDAdornmentType& border)
{
    const RDAdornmentType plain;
    std::vector<std::string> parts;
    // Pairs each side's style with its default so that one loop serves all four. A side is listed
    // when the two differ, whichever of them is the plainer style.
    const struct {
        const char* side;
        int32_t style;
        int32_t plainStyle;
    } sides[] = {{"left", border.getLeftLineStyle(), plain.getLeftLineStyle()},
        {"right", border.getRightLineStyle(), plain.getRightLineStyle()},
        {"top", border.getTopLineStyle(), plain.getTopLineStyle()},
        {"bottom", border.getBottomLineStyle(), plain.getBottomLineStyle()}};
    for (const auto& side : sides)
        if (side.style != side.plainStyle)
            parts.push_back(std::string(side.side) + " " + LineStyleName(side.style).ToUtf8());
    if (border.getTightHorizontal() != plain.getTightHorizontal())
        parts.push_back("tight horizontal " + yesNo(border.getTightHorizontal()));
    if (border.getHasDropShadow() != plain.getHasDropShadow())
        parts.push_back("drop shadow " + yesNo(border.getHasDropShadow()));
    if (border.getBorderColor() != plain.getBorderColor())
        parts.push_back("colour " + colourText(border.getBorderColor()));
    if (border.getBackColor() != plain.getBackColor())
        parts.push_back("background " + colourText(border.getBackColor()));
    return parts;
}

} // namespace

void PrintObjectFormatLines(const RDReportObject& object)
{
    if (!object.isFieldObject())
        return;
    // dynamic_cast gives null both for a null pointer and for an object of another class, so
    // either case just leaves out that line. The format and the border are tested independently.
    if (const auto* format = dynamic_cast<const RDReportObjectFormat*>(object.getDesignObjectFormat()))
        printLine("format", formatParts(*format));
    if (const auto* border = dynamic_cast<const RDAdornmentType*>(object.getDesignAdornmentType()))
        printLine("border", borderParts(*border));
}
