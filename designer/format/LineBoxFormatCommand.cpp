/*
 * Builds the undoable-style result of a line or box edit by writing the values into copies of the
 * loaded formats and comparing the copies with the originals. If the formats, the style and the
 * object flags all count as unchanged, no command is made; otherwise the number of objects decides
 * between the single and the multiple command. The comparison reads the loaded... fields of the
 * values, so they must still hold what loading put there.
 */
#include "designer/format/LineBoxFormatCommand.h"

#include "commands/formats/RDFormatDrawingObjectCommand.h"
#include "commands/formats/RDFormatMultipleDrawingObjectCommand.h"
#include "designer/format/LineBoxFormatValues.h"
#include "designer/format/RoundBoxValues.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"

#include <new>

namespace {

// The four side styles, left out of the border comparison for lines because applyTo overwrites all
// of them with one style.
constexpr uint32_t lineBoxCommandSideBits = RDAdornmentTypeInstance::LeftLineStyleBit
    | RDAdornmentTypeInstance::RightLineStyleBit | RDAdornmentTypeInstance::TopLineStyleBit
    | RDAdornmentTypeInstance::BottomLineStyleBit;

// Same set bits and, for each, the same value, among `bits`.
bool lineBoxSameOptions(const RDFormatOptionsBase& a, const RDFormatOptionsBase& b, uint32_t bits)
{
    // An option set on one side only is a difference in itself, whatever values are stored.
    if ((a.getSetMask() & bits) != (b.getSetMask() & bits))
        return false;
    // Options unset in both formats are skipped, so leftover values behind cleared bits do not
    // count. The bit && test ends the loop when the shift runs off the top of the 32-bit value.
    for (uint32_t bit = 1; bit && bit <= bits; bit <<= 1) {
        if ((bits & bit) && (a.getSetMask() & bit) && a.isOptionDifferent(bit, b))
            return false;
    }
    return true;
}

// Indeterminate means the flag is left alone, so it counts as kept even if the objects shared a
// definite state at loading.
bool lineBoxFlagKept(uint16_t state, uint16_t loaded)
{
    return state == LineBoxFormatValues::Indeterminate || state == loaded;
}

} // namespace

std::unique_ptr<RDReportCommand> MakeLineBoxCommand(RDReportDocument* document,
    const std::vector<RDReportObject*>& objects, const RDReportObjectFormat& format, const RDAdornmentType& border,
    const LineBoxFormatValues& values, const RoundBoxValues* rounding)
{
    if (objects.empty())
        return nullptr;
    // Copies are edited so that the caller's formats stay intact as the baseline for the
    // comparison. A failed allocation gives null, the same result as no change.
    std::unique_ptr<RDReportObjectFormat> newFormat(new (std::nothrow) RDReportObjectFormat(format));
    std::unique_ptr<RDAdornmentType> newBorder(new (std::nothrow) RDAdornmentType(border, false));
    if (!newFormat || !newBorder)
        return nullptr;
    uint16_t extend = LineBoxFormatValues::Indeterminate;
    uint16_t closeBorder = RDFormatDrawingObjectCommand::KeepWord;
    if (values.isBox()) {
        values.applyTo(*newFormat, *newBorder, extend, closeBorder);
        bool rounded = false;
        if (rounding)
            rounding->applyTo(*newBorder, rounded);
        // This must follow applyTo, which fills closeBorder from the check box. A rounded box
        // loaded with Clear therefore differs from its loaded state and yields a command.
        if (rounded)
            closeBorder = LineBoxFormatValues::Set;
    } else {
        values.applyTo(*newFormat, *newBorder, extend);
    }
    // A line draws one side only, the page writes all four: its style counts
    // as unchanged while the list shows what it showed.
    const uint32_t borderBits = values.isBox() ? RDAdornmentTypeInstance::AllOptionBits
                                               : RDAdornmentTypeInstance::AllOptionBits & ~lineBoxCommandSideBits;
    // Comparing list positions also keeps a double line, which loads as Single, from counting as a
    // style change when nobody touched the list.
    const bool sameStyle = values.isBox() || values.styleIndex == values.loadedStyleIndex;
    const bool unchanged = lineBoxSameOptions(*newFormat, format, RDReportObjectFormatInstance::OptionBits)
        && lineBoxSameOptions(*newBorder, border, borderBits) && sameStyle
        && lineBoxFlagKept(extend, values.loadedExtend)
        && (!values.isBox() || lineBoxFlagKept(closeBorder, values.loadedCloseBorder));
    if (unchanged)
        return nullptr;
    if (objects.size() == 1) {
        return std::unique_ptr<RDReportCommand>(new (std::nothrow) RDFormatDrawingObjectCommand(document, objects[0],
            *newFormat, *newBorder, extend, closeBorder));
    }
    return std::unique_ptr<RDReportCommand>(new (std::nothrow) RDFormatMultipleDrawingObjectCommand(document, objects,
        *newFormat, *newBorder, extend, closeBorder));
}
