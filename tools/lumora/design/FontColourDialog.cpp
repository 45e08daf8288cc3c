/*
 * Lets the user choose a font and colour for one object and applies the choice as a single command
 * through the report's history. The object's font is copied into a LOGFONTW, which the dialog
 * edits in place; the untouched copy then tells whether anything differs. A printer's device
 * context has to be found first, because the dialog lists the faces of that device. The helpers
 * convert between the report's font, the record, the command's description and the printed lines.
 */
#include "tools/lumora/design/FontColourDialog.h"

#include "commands/formats/RDMultipleObjectFontCommand.h"
#include "designer/format/VFontColorDialog.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/objects/RDFieldObjectFormats.h"
#include "foundation/fonts/CSFontDescription.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/fonts/TypeFace.h"
#include "foundation/printers/Printer.h"
#include "foundation/printers/PrinterFactory.h"
#include "objects/text/RDTextObject.h"
#include "platform/mfc/gdi/CDC.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/design/DesignSteps.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"
#include "tools/lumora/report/HistoryScript.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <string>

namespace {

// The object's text colour; none for an object that shows no text in one.
bool fontColourOf(RDReportObject& object, COLORREF& colour)
{
    // On false the caller's colour is left untouched. A field object without a font colour counts
    // as showing no text.
    if (auto* text = dynamic_cast<RDTextObject*>(&object)) {
        colour = text->getTextColour();
        return true;
    }
    if (auto* field = dynamic_cast<RDFieldObject*>(&object); field && field->getFontColour()) {
        colour = field->getFontColour()->getColour();
        return true;
    }
    return false;
}

// lfHeight carries the font's size as it is, not a height in device units; descriptionOf reads it
// back the same way, so the two must change together.
LOGFONTW logFontOf(const LogicalFont& font)
{
    LOGFONTW record{};
    const CString& face = font.getFace()->getName();
    // Copies at most 31 characters of the name, as LF_FACESIZE is 32. The record starts zeroed, so
    // the terminator is already in place.
    std::copy_n(face.GetString(), std::min<int>(face.GetLength(), LF_FACESIZE - 1), record.lfFaceName);
    record.lfPitchAndFamily = static_cast<BYTE>(font.getFace()->getPitchAndFamily());
    record.lfHeight = font.getSize();
    record.lfWeight = font.getWeight();
    record.lfItalic = font.getItalic() ? 1 : 0;
    record.lfUnderline = font.getUnderline() ? 1 : 0;
    record.lfStrikeOut = font.getStrikeOut() ? 1 : 0;
    return record;
}

// The way back from logFontOf. The mask names all properties, so the command carries the full font
// even if just the size was changed. Bold travels in the weight; the effects combine the other
// three, so italic with underline gives EffectItalic | EffectUnderline.
CSFontDescription descriptionOf(const LOGFONTW& record)
{
    CSFontDescription description;
    description.mask = CSFontDescription::AllProperties;
    description.faceName = CString(record.lfFaceName);
    description.pitchAndFamily = record.lfPitchAndFamily;
    description.size = record.lfHeight;
    description.weight = record.lfWeight;
    description.effects = (record.lfItalic ? CSFontDescription::EffectItalic : 0) |
        (record.lfUnderline ? CSFontDescription::EffectUnderline : 0) |
        (record.lfStrikeOut ? CSFontDescription::EffectStrikeOut : 0);
    return description;
}

// Pitch and family are not compared: the same name, size, weight and effects count as the same
// font. Building strings stops at the terminator, so leftover characters after a shorter name do
// not matter.
bool sameFont(const LOGFONTW& a, const LOGFONTW& b)
{
    return std::u16string(a.lfFaceName) == std::u16string(b.lfFaceName) && a.lfHeight == b.lfHeight &&
        a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline &&
        a.lfStrikeOut == b.lfStrikeOut;
}

// "Liberation Sans 10 bold italic", as the chosen line shows a font.
std::string fontColourLine(const LOGFONTW& record)
{
    std::string line = TerminalSafe(CString(record.lfFaceName).ToUtf8()) + " " +
        CString(CSFontSizeToolbarCombo::pointsText(record.lfHeight)).ToUtf8();
    // Anything heavier than FW_NORMAL (400) is shown as bold, so a weight of 500 is too.
    if (record.lfWeight > FW_NORMAL)
        line += " bold";
    if (record.lfItalic)
        line += " italic";
    if (record.lfUnderline)
        line += " underline";
    if (record.lfStrikeOut)
        line += " strikeout";
    return line;
}

// A COLORREF keeps red in its lowest byte, and the bytes are printed red first: 0x000000FF gives
// "FF0000". Six digits and the terminator fit the buffer.
std::string colourLine(COLORREF colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return text;
}

} // namespace

int RunFontColourDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    // A missing operand is a usage error and returns 2; the failures further down return 1.
    if (!context.object) {
        ReportUsageError("the dialog font-colour needs --object NAME");
        return 2;
    }
    RDReportDocument& document = *context.document;
    if (!context.steps.empty() && ApplyDesignSteps(document, context.steps) != 0)
        return 1;
    // Read after the steps, so the dialog starts from what they left.
    const LogicalFont* font = context.object->getTextFont();
    COLORREF colour = 0;
    if (!font || !font->getFace() || !fontColourOf(*context.object, colour)) {
        ReportCommandError("the object --object names shows no text in a font");
        return 1;
    }
    // The faces are the report's printer's, or the default printer's (the screen's without one).
    std::unique_ptr<Printer> made;
    RDReportDefinition* definition = document.getReportDefinition();
    Printer* printer = definition ? definition->getPrinter() : nullptr;
    CDC device;
    // A printer that exists but cannot give an information context is passed over like a missing
    // one. The fallback is held by made, declared before device, so it is destroyed after the
    // context obtained from it.
    if (!printer || !printer->createIC(device)) {
        made = createDefaultPrinter(0);
        if (!made || !made->createIC(device)) {
            ReportCommandError("there is no printer whose fonts could be listed");
            return 1;
        }
    }
    // The dialog writes to chosen through its pointer, so before must be a separate copy.
    const LOGFONTW before = logFontOf(*font);
    LOGFONTW chosen = before;
    VFontColorDialog dialog(nullptr, &chosen, colour, &device);
    outcome.result = dialog.DoModal();
    if (outcome.result != IDOK)
        return 0;
    outcome.chosen.push_back("font: " + fontColourLine(chosen));
    outcome.chosen.push_back("colour: " + colourLine(dialog.m_colour));
    // OK without a difference creates no command, so no empty step enters the undo history.
    if (sameFont(before, chosen) && dialog.m_colour == colour)
        return 0;
    HistoryStepOutcome step;
    auto* command = new (std::nothrow)
        RDMultipleObjectFontCommand(&document, {context.object}, descriptionOf(chosen), dialog.m_colour);
    if (const uint32_t status = ExecuteHistoryCommand(document, command, step)) {
        ReportHostFailure("the font and colour", status, NothingSaved);
        return 1;
    }
    outcome.changed = true;
    return 0;
}
