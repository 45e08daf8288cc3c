/*
 * Turns a grid style into commands appended to a composite, leaving the edits themselves to those
 * commands. The cell, row and column functions walk the grid and choose a style entry by level;
 * the adornment, field and text functions compare one object with its entry and append a command
 * only where something differs. A status other than 0 stops the walk at once, and commands
 * appended before it stay in the composite.
 */
#include "commands/analysis/GridStyleFollowUps.h"

#include "analysis/grid/RDGridCell.h"
#include "analysis/grid/RDGridGroup.h"
#include "analysis/gridobject/RDGridObject.h"
#include "commands/formats/RDChangeAdornmentCommand.h"
#include "commands/formats/RDChangeFieldFontColourCommand.h"
#include "commands/formats/RDChangeObjectFormatCommand.h"
#include "commands/formats/RDFormatTextObjectCommand.h"
#include "commands/framework/RDMultipleCommandCommand.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/objects/RDFieldObjectFormats.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/fonts/TypeFace.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextObject.h"
#include "report/objects/RDReportObjectFormatInterface.h"

#include <memory>
#include <new>

namespace {

// A colour that leaves the object's as it is.
constexpr uint32_t KeepColour = 0xFF000000;
// A character spacing that leaves every run's as it is.
constexpr int32_t KeepSpacing = static_cast<int32_t>(0x80000000);

// Decides whether a border command is needed at all. A member added to BorderAttributes must be
// compared here too, or a change in it alone would give no command.
bool sameBorder(const BorderAttributes& a, const BorderAttributes& b)
{
    return a.leftLineStyle == b.leftLineStyle && a.rightLineStyle == b.rightLineStyle
        && a.topLineStyle == b.topLineStyle && a.bottomLineStyle == b.bottomLineStyle
        && a.tightHorizontal == b.tightHorizontal && a.hasDropShadow == b.hasDropShadow
        && a.borderColor == b.borderColor && a.backColor == b.backColor && a.lineWidth == b.lineWidth
        && a.fillStyle == b.fillStyle && a.gapEnabled == b.gapEnabled && a.borderMode == b.borderMode
        && a.cornerWidth == b.cornerWidth && a.cornerHeight == b.cornerHeight;
}

// The object's border values and the ones the options give it; false when
// the object has no border of the formats subsystem's.
bool borderBlocks(const RDReportObject& object, const ObjectInGridFmtOptions& options, BorderAttributes& current,
    BorderAttributes& target)
{
    // The cast also gives null for an object without an adornment. On false neither output has
    // been filled, so callers test the result before they compare the two.
    const auto* adornment = dynamic_cast<const RDAdornmentTypeInstance*>(object.getAdornmentType());
    if (!adornment)
        return false;
    adornment->toBorderAttributes(current);
    target = options.border;
    // What a grid style does not set stays the object's.
    target.gapEnabled = current.gapEnabled;
    // Together with the gap flag above, these are copied back from the object and so compare equal
    // in sameBorder; they cannot cause a command by themselves.
    target.borderMode = current.borderMode;
    target.cornerWidth = current.cornerWidth;
    target.cornerHeight = current.cornerHeight;
    return true;
}

// The options' font when it names a face, else nothing.
CSFontDescription fontOf(const ObjectInGridFmtOptions& options)
{
    // An entry that sets only a colour thus gives the command an empty font description.
    return options.font.faceName.IsEmpty() ? CSFontDescription() : options.font;
}

// Only what the options' font holds counts: a face-only entry leaves weight
// and slant as the object has them.
bool fontDiffers(const CSFontDescription& current, const ObjectInGridFmtOptions& options)
{
    const CSFontDescription& wanted = options.font;
    if (wanted.faceName.IsEmpty())
        return false;
    // Faces that differ only in upper and lower case count as the same. The size is compared
    // whenever a face is named, without a test of whether the entry holds one.
    if (current.faceName.CompareNoCase(wanted.faceName) != 0 || current.size != wanted.size)
        return true;
    // For example, an entry with the same face and size but no weight does not differ from a bold
    // object.
    if (wanted.has(CSFontDescription::Weight) && current.weight != wanted.weight)
        return true;
    // Only the italic bit is compared; a difference in the other effects does not count.
    const uint32_t italic = CSFontDescription::EffectItalic;
    return wanted.has(CSFontDescription::Italic) && (current.effects & italic) != (wanted.effects & italic);
}

bool colourDiffers(uint32_t colour, const ObjectInGridFmtOptions& options)
{
    // The keep value is tested first, as it would otherwise differ from nearly every real colour
    // and cause needless commands.
    return options.colour != KeepColour && colour != options.colour;
}

// Callers pass the result of a nothrow new straight in, so the null test for all the commands is
// here. A command the composite does not take gives the same status.
uint32_t append(RDMultipleCommandCommand& composite, CSCommand* command)
{
    if (!command || !composite.addCommand(command))
        return ReportError(Status::MemoryFull);
    return 0;
}

RDReportDocument* documentOf(RDMultipleCommandCommand& composite)
{
    return composite.getDocument();
}

// The rows' or the columns' styles; `groupAt` gives group i of the axis.
uint32_t addGroupStyleCommands(RDMultipleCommandCommand& composite, RDGridObject& grid,
    const TextAndFieldLabelInGridFmtArray& styles, int32_t count, RDGridGroup* (*groupAt)(RDGridObject&, int32_t))
{
    for (int32_t i = 0; i < count; ++i) {
        // Several groups can share an entry, as the choice goes by level and not by index. The
        // first level beyond the styles ends the whole axis, while a missing group below is only
        // skipped.
        const auto entry = static_cast<size_t>(RDGridStyle::levelOf(i));
        if (entry >= styles.size())
            break;
        const TextAndFieldLabelInGridFmt& style = *styles[entry];
        RDGridGroup* group = groupAt(grid, i);
        if (!group)
            continue;
        auto* label = dynamic_cast<RDTextObject*>(group->getTotalLabel());
        // A label without width is left alone, even when the entry has a text part.
        if (style.textPartFlag && label && label->getWidth() > 0) {
            if (uint32_t status = addAdornmentChange(composite, *label, style.textPart))
                return status;
            if (uint32_t status = addTextStyleCommands(composite, *label, style.textPart))
                return status;
        }
        // The heading is handled apart from the label, with the entry's field part, so a group may
        // get commands for either, both or neither.
        auto* heading = dynamic_cast<RDFieldObject*>(group->getHeading());
        if (style.fieldPartFlag && heading) {
            if (uint32_t status = addAdornmentChange(composite, *heading, style.fieldPart))
                return status;
            if (uint32_t status = addFieldStyleCommands(composite, *heading, style.fieldPart))
                return status;
        }
    }
    return 0;
}

} // namespace

uint32_t addCellStyleCommands(RDMultipleCommandCommand& composite, RDGridObject& grid,
    const ObjectInGridFmtOptionsArray& styles)
{
    // Columns are the outer loop, so the commands stand column by column. Columns and rows that
    // are not counted get none.
    for (int32_t c = 0; c < grid.getColumnCount(); ++c) {
        RDGridColumn* column = grid.getColumn(c);
        if (!column || !column->isCounted())
            continue;
        for (int32_t r = 0; r < grid.getRowCount(); ++r) {
            RDGridRow* row = grid.getRow(r);
            // An uncounted or absent row gives no cell, and no cell gives no style, so the single
            // test below covers all these cases as well as a level pair without a format.
            RDGridCell* cell = row && row->isCounted() ? grid.getCell(r, c) : nullptr;
            const ObjectInGridFmtOptions* style = cell
                ? RDGridStyle::getGridCellFormat(styles, RDGridStyle::levelOf(r), RDGridStyle::levelOf(c))
                : nullptr;
            if (!style)
                continue;
            // Every object in the cell is checked for its border, but only field objects for
            // alignment, font and colour.
            for (int32_t s = 0; s < cell->getSummaryCount(); ++s) {
                RDReportObject* object = cell->getSummaryObject(s);
                if (!object)
                    continue;
                if (uint32_t status = addAdornmentChange(composite, *object, *style))
                    return status;
                if (auto* field = dynamic_cast<RDFieldObject*>(object)) {
                    if (uint32_t status = addFieldStyleCommands(composite, *field, *style))
                        return status;
                }
            }
        }
    }
    return 0;
}

uint32_t addRowStyleCommands(RDMultipleCommandCommand& composite, RDGridObject& grid,
    const TextAndFieldLabelInGridFmtArray& styles)
{
    // The lambda captures nothing, so it converts to the plain function pointer the shared walk
    // takes. Its stated return type turns the row into the group base.
    return addGroupStyleCommands(composite, grid, styles, grid.getRowCount(),
        [](RDGridObject& g, int32_t i) -> RDGridGroup* { return g.getRow(i); });
}

uint32_t addColumnStyleCommands(RDMultipleCommandCommand& composite, RDGridObject& grid,
    const TextAndFieldLabelInGridFmtArray& styles)
{
    return addGroupStyleCommands(composite, grid, styles, grid.getColumnCount(),
        [](RDGridObject& g, int32_t i) -> RDGridGroup* { return g.getColumn(i); });
}

uint32_t addAdornmentChange(RDMultipleCommandCommand& composite, RDReportObject& object,
    const ObjectInGridFmtOptions& options)
{
    BorderAttributes current;
    BorderAttributes target;
    // An object without a comparable border is no failure: it returns 0 and gets no command, just
    // like one whose border already fits.
    if (!borderBlocks(object, options, current, target) || sameBorder(current, target))
        return 0;
    return append(composite, new (std::nothrow) RDChangeAdornmentCommand(documentOf(composite), &object, target));
}

uint32_t addFieldStyleCommands(RDMultipleCommandCommand& composite, RDFieldObject& object,
    const ObjectInGridFmtOptions& options)
{
    // Alignment has a command of its own, apart from font and colour, so a field can receive two
    // commands from this function.
    if (const RDReportObjectFormatInterface* format = object.getObjectFormat();
        format && format->getHorizontalAlignment() != options.horizontalAlignment) {
        // The clone carries the field's other format settings along, so the command's format
        // differs from the present one only in alignment.
        std::unique_ptr<RDReportObjectFormatInterface> aligned(format->clone());
        if (!aligned)
            return ReportError(Status::MemoryFull);
        aligned->setHorizontalAlignment(options.horizontalAlignment);
        if (uint32_t status = append(composite,
                new (std::nothrow) RDChangeObjectFormatCommand(documentOf(composite), &object, *aligned)))
            return status;
    }
    const RDFieldFontColourInterface* fontColour = object.getFontColour();
    // Without a font and colour interface there is nothing more to compare; an alignment command
    // appended above stays.
    if (!fontColour)
        return 0;
    const LogicalFont* font = fontColour->getFont();
    CSFontDescription current;
    // A missing font, or one whose description cannot be had, counts as no font difference; the
    // colour can still call for the command.
    const bool otherFont = font && font->getFontDescription(current) && fontDiffers(current, options);
    if (!otherFont && !colourDiffers(fontColour->getColour(), options))
        return 0;
    // Both values go in even when only one differs. If the font differs and the entry keeps the
    // colour, KeepColour itself is passed on.
    return append(composite, new (std::nothrow) RDChangeFieldFontColourCommand(documentOf(composite), &object,
        fontOf(options), options.colour));
}

uint32_t addTextStyleCommands(RDMultipleCommandCommand& composite, RDTextObject& object,
    const ObjectInGridFmtOptions& options)
{
    CSFontDescription font;
    const bool hasFont = object.getFontDescription(font);
    // An entry's 0 becomes left here, before the comparison, so a paragraph already aligned left
    // is not seen as different. The field function passes the entry's value on unchanged.
    const int32_t alignment = options.horizontalAlignment == 0 ? RDParagraph::AlignLeft : options.horizontalAlignment;
    BorderAttributes current;
    BorderAttributes target;
    const bool hasBorder = borderBlocks(object, options, current, target);
    const bool otherFont = hasFont && fontDiffers(font, options);
    // One difference in font, colour, alignment or border is enough for the command. A border that
    // could not be read has no say in this.
    if (!otherFont && !colourDiffers(object.getTextColour(), options) && object.getHorAlignment() == alignment
        && (!hasBorder || sameBorder(current, target)))
        return 0;
    // The command needs an adornment even when only the text changes: a copy of the object's own
    // if it has that class, else a fresh one.
    const auto* own = dynamic_cast<const RDAdornmentType*>(object.getAdornmentType());
    std::unique_ptr<RDAdornmentType> adornment(own ? new (std::nothrow) RDAdornmentType(*own, false)
                                                   : new (std::nothrow) RDAdornmentType());
    std::unique_ptr<RDReportObjectFormat> unchangedFormat(new (std::nothrow) RDReportObjectFormat());
    if (!adornment || !unchangedFormat)
        return ReportError(Status::MemoryFull);
    // The target is filled in only if borderBlocks succeeded; otherwise the zero mask marks
    // nothing in the adornment as set.
    if (hasBorder)
        adornment->fromBorderAttributes(target);
    else
        adornment->setSetMask(0);
    // Only the border and the text change: the object format keeps its own.
    unchangedFormat->setSetMask(0);
    FormatAttributeSet paragraph;
    // The mask names the alignment group alone, so the paragraph set asks for no other paragraph
    // change.
    paragraph.words[FormatAttributeSet::MaskWord] = FormatAttributeSet::AlignmentGroup;
    paragraph.words[FormatAttributeSet::AlignmentWord] = alignment;
    // Font, colour, alignment and border travel in one command. What is to stay goes in as a keep
    // value: an empty font, KeepColour, KeepSpacing, empty text option changes and the object's
    // present bookmark.
    return append(composite, new (std::nothrow) RDFormatTextObjectCommand(documentOf(composite), &object,
        *unchangedFormat, RDTextOptionChanges{}, *adornment, fontOf(options), options.colour, KeepSpacing, paragraph,
        object.getReportPartBookmark()));
}
