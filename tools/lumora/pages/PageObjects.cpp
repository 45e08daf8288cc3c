/*
 * Turns an object of a formatted page into the kind and the single line of text that page listings
 * print. Both functions find the object's class by dynamic_cast, trying the classes in a fixed
 * order in which the first match decides. A class that neither knows is still listed, as "object"
 * with no text.
 */
#include "tools/lumora/pages/PageObjects.h"

#include "formatting/objects/PFFormattedFieldObject.h"
#include "formatting/objects/PFFormattedTextObject.h"
#include "formatting/pictures/PFFormattedChartObject.h"
#include "formatting/pictures/PFFormattedMapObject.h"
#include "formatting/subreport/PFFormattedInPlaceSubReportObject.h"
#include "formatting/subreport/PFFormattedOnDemandSubReportObject.h"
#include "objects/text/RDTextDefinition.h"
#include "tools/lumora/host/TerminalText.h"

std::string PageObjectText(const PFFormattedReportObjectBase& object)
{
    CString text;
    if (const auto* field = dynamic_cast<const PFFormattedFieldObjectBase*>(&object)) {
        text = field->getText();
    } else if (const auto* textObject = dynamic_cast<const PFFormattedTextObject*>(&object)) {
        // A text object may have no definition, in which case its text stays empty.
        if (const RDTextDefinition* definition = textObject->getTextDefinition())
            definition->getPlainText(text, true);
    } else if (const auto* onDemand = dynamic_cast<const PFFormattedOnDemandSubReportObject*>(&object)) {
        text = onDemand->caption;
    }
    std::string line = text.ToUtf8();
    // Line breaks and tabs become spaces one for one, so a CR LF pair leaves two. Working on bytes
    // is sound in UTF-8, because no byte of a longer character has these values.
    for (char& c : line)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    return TerminalSafe(line);
}

const char* PageObjectKind(const PFFormattedReportObjectBase& object)
{
    if (dynamic_cast<const PFFormattedFieldObjectBase*>(&object))
        return "field";
    if (dynamic_cast<const PFFormattedTextObject*>(&object))
        return "text";
    if (dynamic_cast<const PFFormattedMapObject*>(&object))
        return "map";
    if (dynamic_cast<const PFFormattedChartObject*>(&object))
        return "chart";
    if (dynamic_cast<const PFFormattedInPlaceSubReportObject*>(&object))
        return "subreport";
    if (dynamic_cast<const PFFormattedOnDemandSubReportObject*>(&object))
        return "on-demand subreport";
    return "object";
}
