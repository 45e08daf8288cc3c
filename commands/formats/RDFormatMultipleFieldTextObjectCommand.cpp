/*
 * Applies one set of text-style options to a selection that mixes field objects and text objects,
 * as one step. A text object gets its child command straight from the options. A field object has
 * no text format to take them, so addFieldCommand translates them into its object format, its
 * string and common sub-formats and its font and colour. Setup chooses between the two for each
 * object in list order, and drops most of its copies at the end, so it can do its work just once.
 */
#include "commands/formats/RDFormatMultipleFieldTextObjectCommand.h"

#include "commands/formats/FormatCompositeOptions.h"
#include "commands/formats/RDFormatFieldObjectCommand.h"
#include "commands/formats/RDFormatObjectCommand.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/text/RDTextObject.h"
#include "report/objects/RDReportPartBookmark.h"

#include <new>

IMPLEMENT_DYNAMIC(RDFormatMultipleFieldTextObjectCommand, RDMultipleCommandSetupPerformTogetherCommand)

namespace {

// Text-option flags.
constexpr uint16_t MaxLinesFlag = 0x1;
constexpr uint16_t SuppressIfDuplicatedFlag = 0x2;

// The option of `bit` is applied when `carried`, else left out.
void carryOption(RDFormatOptionsBase& options, uint32_t bit, bool carried)
{
    // With a mask of 0x5 and bit 0x4, carried leaves 0x5 and not carried gives 0x1. Clearing
    // matters as much as setting, since the options start as copies that may already have the bit.
    options.setSetMask(carried ? options.getSetMask() | bit : options.getSetMask() & ~bit);
}

} // namespace

RDFormatMultipleFieldTextObjectCommand::RDFormatMultipleFieldTextObjectCommand(RDReportDocument* document,
    const std::vector<RDReportObject*>& objects, const RDReportObjectFormatInterface& formatOptions,
    const RDTextOptionChanges& textOptions, const RDAdornmentTypeInterface& adornmentOptions,
    const FormatAttributeSet& textFormat, const CSFontDescription& font, uint32_t colour, int32_t characterSpacing,
    const RDReportPartBookmark* bookmark)
    : RDMultipleCommandSetupPerformTogetherCommand(document, RDFormatObjectCommand::NameId), m_objects(objects), m_font(font),
      m_colour(colour), m_characterSpacing(characterSpacing), m_textFormat(textFormat),
      m_formatOptions(CopyObjectFormatOptions(formatOptions)), m_textOptions(textOptions),
      m_adornmentOptions(CopyAdornmentOptions(adornmentOptions)), m_bookmark(CopyBookmark(bookmark))
{
}

RDFormatMultipleFieldTextObjectCommand::~RDFormatMultipleFieldTextObjectCommand() = default;

// Builds the child for one field object and adds it itself, unlike the text path in setup, which
// hands its child back.
uint32_t RDFormatMultipleFieldTextObjectCommand::addFieldCommand(RDFieldObject& object)
{
    const int32_t* words = m_textFormat.words;
    // Each bit tells whether a group of words was given; the words of a group are read only when
    // its bit is set.
    const int32_t groups = words[FormatAttributeSet::MaskWord];
    // The alignment is the field object's own object format option; the
    // text objects keep the options as given.
    std::unique_ptr<RDReportObjectFormat> formatOptions = CopyObjectFormatOptions(*m_formatOptions);
    // Starting from the object's own field format keeps its present values wherever nothing below
    // writes a new one. An object without such a format ends with the same status as a failed
    // copy.
    const RDFieldFormatInterface* ownFormat = object.getDesignFieldFormat();
    std::unique_ptr<RDFieldFormat> fieldFormat = ownFormat ? CopyFieldFormatOptions(*ownFormat) : nullptr;
    if (!formatOptions || !fieldFormat)
        return ReportError(Status::MemoryFull);
    const bool aligned = (groups & FormatAttributeSet::AlignmentGroup) != 0;
    // The text format alone decides the alignment: one already set in the object format options is
    // left out when the alignment group is absent.
    carryOption(*formatOptions, RDReportObjectFormatInstance::HorAlignmentBit, aligned);
    if (aligned)
        formatOptions->setHorAlignment(words[FormatAttributeSet::AlignmentWord]);

    using String = RDStringFieldFormatInstance;
    RDStringFieldFormat& string = fieldFormat->getStringFormat();
    // Spacing is a value and a kind that belong together, so one bit covers both and they are set
    // in one call.
    const bool spaced = (groups & FormatAttributeSet::LineSpacingGroup) != 0;
    carryOption(string, String::LineSpacingBit, spaced);
    if (spaced)
        string.setLineSpacing(static_cast<uint32_t>(words[FormatAttributeSet::LineSpacingWord]),
            words[FormatAttributeSet::LineSpacingKindWord]);
    const bool indented = (groups & FormatAttributeSet::IndentsGroup) != 0;
    carryOption(string, String::IndentsBit, indented);
    // The three indents share one bit, so they are applied or left alone together.
    if (indented) {
        string.setLeftIndent(words[FormatAttributeSet::LeftIndentWord]);
        string.setFirstLineIndent(words[FormatAttributeSet::FirstLineIndentWord]);
        string.setRightIndent(words[FormatAttributeSet::RightIndentWord]);
    }
    const bool ordered = (groups & FormatAttributeSet::ReadingOrderGroup) != 0;
    carryOption(string, String::ReadingOrderBit, ordered);
    if (ordered)
        string.setReadingOrder(words[FormatAttributeSet::ReadingOrderWord]);
    // Character spacing is not part of the attribute groups; a reserved value, not a mask bit,
    // says that the object's own is kept.
    const bool characterSpaced = m_characterSpacing != KeepCharacterSpacing;
    carryOption(string, String::CharacterSpacingBit, characterSpaced);
    if (characterSpaced)
        string.setCharacterSpacing(m_characterSpacing);
    // Line limit and duplicate suppression come from the text options, which have a mask of their
    // own, separate from the groups above.
    const bool limited = (m_textOptions.mask & MaxLinesFlag) != 0;
    carryOption(string, String::MaxNumberOfLinesBit, limited);
    if (limited)
        string.setMaxNumberOfLines(m_textOptions.maxLines);
    RDCommonFieldFormat& common = fieldFormat->getCommonFormat();
    const bool suppressing = (m_textOptions.mask & SuppressIfDuplicatedFlag) != 0;
    // This option belongs to the common sub-format, so its bit goes into that mask and not into
    // the string one.
    carryOption(common, RDCommonFieldFormatInstance::SuppressIfDuplicatedBit, suppressing);
    if (suppressing)
        common.setSuppressIfDuplicated(m_textOptions.suppressIfDuplicated);

    // No font-colour options are passed, as this command has none: only the font description and
    // the colour are applied.
    std::unique_ptr<RDFieldFontColourInterface> fontColour;
    if (const uint32_t status = MakeObjectFontColour(object, nullptr, m_font, m_colour, fontColour))
        return status;
    // The child copies the formats it is given, so the local ones may go when this method returns.
    if (!addCommand(new (std::nothrow) RDFormatFieldObjectCommand(getDocument(), &object, *formatOptions,
            *m_adornmentOptions, *fieldFormat, *fontColour, m_bookmark.get())))
        return ReportError(Status::MemoryFull);
    return Status::Ok;
}

uint32_t RDFormatMultipleFieldTextObjectCommand::setup()
{
    // A copy that failed in the constructor is found here, before either kind of child
    // dereferences it.
    uint32_t status = m_formatOptions && m_adornmentOptions ? Status::Ok : ReportError(Status::NotSupported);
    if (status == Status::Ok)
        status = AddChildPerObject(*this, m_objects, [this](RDReportObject& object, CSCommand*& child) {
            // The child is already added by addFieldCommand, so the child argument stays null and
            // Ok adds nothing more for this object.
            if (auto* field = dynamic_cast<RDFieldObject*>(&object))
                return addFieldCommand(*field);
            auto* text = dynamic_cast<RDTextObject*>(&object);
            if (!text)
                return ReportError(Status::MemoryFull);
            // Text objects take the options unchanged, along with the whole attribute set and the
            // character spacing.
            child = new (std::nothrow) RDFormatTextObjectCommand(getDocument(), text, *m_formatOptions, m_textOptions,
                *m_adornmentOptions, m_font, m_colour, m_characterSpacing, m_textFormat, m_bookmark.get());
            return child ? Status::Ok : ReportError(Status::MemoryFull);
        }, Status::MemoryFull);
    // Both lambda paths read these members, so they are released only after the last child has
    // been made, and on failure too.
    m_objects.clear();
    m_formatOptions.reset();
    m_adornmentOptions.reset();
    m_bookmark.reset();
    return status;
}
