/*
 * Changes one text object's whole format by running two sub-commands and then editing the text
 * directly. The constructor takes what it needs from the object while that still has its old
 * state, setup checks that both sub-commands were made, and perform, undo and redo run them in a
 * fixed order. applyTextFormat is the shared step of all three and ends with the layout and the
 * change hint. A failing step returns its status at once, and the steps already done stay applied.
 */
#include "commands/formats/RDFormatTextObjectCommand.h"

#include "commands/formats/FormatChangeRecords.h"
#include "commands/formats/FormatOptionMerges.h"
#include "commands/formats/RDChangeAdornmentCommand.h"
#include "commands/formats/RDChangeObjectFormatCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/text/RDTextObject.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/editing/RDEditHints.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/objects/RDReportPartBookmark.h"

#include <new>

IMPLEMENT_DYNAMIC(RDFormatTextObjectCommand, RDChangeTextObjectCommand)

namespace {

// Reads the object's own options into the record the changes use, so old and new values have one
// shape; the blank-line option travels as thirdOption.
RDTextOptionChanges textOptionsOf(const RDTextObject& object)
{
    RDTextObject::TextFormatOptions own;
    object.getTextFormatOptions(own);
    return RDTextOptionChanges{own.mask, own.maxNumberOfLines, own.suppressIfDuplicated, own.suppressBlankLines};
}

// Lays the changes over the old options field by field and keeps the old mask, so a later write
// sets every option the object reported. With old {7, 3, 0, 1} and changes {1, 5, 1, 0} the result
// is {7, 5, 0, 1}: only bit 1 is set, so the 1 for suppress if duplicated is ignored.
RDTextOptionChanges withChanges(const RDTextOptionChanges& old, const RDTextOptionChanges& changes)
{
    RDTextOptionChanges result = old;
    if (changes.mask & RDTextObject::MaxLinesOption)
        result.maxLines = changes.maxLines;
    if (changes.mask & RDTextObject::SuppressIfDuplicatedOption)
        result.suppressIfDuplicated = changes.suppressIfDuplicated;
    if (changes.mask & RDTextObject::SuppressBlankLinesOption)
        result.thirdOption = changes.thirdOption;
    return result;
}

} // namespace

RDFormatTextObjectCommand::RDFormatTextObjectCommand(RDReportDocument* document, RDTextObject* object,
    const RDReportObjectFormatInterface& formatChanges, const RDTextOptionChanges& textOptionChanges,
    const RDAdornmentTypeInterface& adornmentChanges, const CSFontDescription& font, uint32_t colour,
    int32_t characterSpacing, const FormatAttributeSet& paragraphFormat, const RDReportPartBookmark* bookmark)
    : RDChangeTextObjectCommand(document, NameId, object), m_font(font), m_colour(colour),
      m_characterSpacing(characterSpacing), m_paragraphFormat(paragraphFormat)
{
    // A face bit with an empty name counts as no face at all: the bit is cleared, so each run
    // keeps its face while the font's other parts still apply.
    if (m_font.has(CSFontDescription::Face) && m_font.faceName.IsEmpty())
        m_font.mask &= ~CSFontDescription::Face;
    if (!object)
        return;
    // Old and new options are both fixed here, before anything changes the object; undo writes
    // back exactly this record.
    m_oldTextOptions = textOptionsOf(*object);
    m_newTextOptions = withChanges(m_oldTextOptions, textOptionChanges);
    // The text command puts the bookmark on itself, after both formats.
    if (std::unique_ptr<RDReportObjectFormatInterface> format =
            MergeObjectFormatOptions(object->getObjectFormat(), formatChanges))
        m_formatCommand.reset(new (std::nothrow) RDChangeObjectFormatCommand(document, object, *format));
    m_adornmentCommand.reset(new (std::nothrow) RDChangeAdornmentCommand(document, object, adornmentChanges));
    if (bookmark)
        m_bookmark.reset(new (std::nothrow) RDReportPartBookmark(*bookmark));
}

RDFormatTextObjectCommand::~RDFormatTextObjectCommand() = default;

uint32_t RDFormatTextObjectCommand::setup()
{
    if (uint32_t status = RDChangeTextObjectCommand::setup())
        return status;
    // perform, undo and redo use both pointers without a check, so they may run only after this
    // setup has returned 0.
    if (!m_formatCommand || !m_adornmentCommand)
        return ReportError(Status::MemoryFull);
    return 0;
}

uint32_t RDFormatTextObjectCommand::perform()
{
    // Each sub-command is set up directly before its own perform, not in setup(), so the adornment
    // command is set up on an object that already has its new format. The casts only give both
    // pointers one type for the list.
    for (RDChangeObjectCommand* command : {static_cast<RDChangeObjectCommand*>(m_formatCommand.get()),
             static_cast<RDChangeObjectCommand*>(m_adornmentCommand.get())}) {
        if (uint32_t status = command->setup())
            return status;
        if (uint32_t status = command->perform())
            return status;
    }
    if (uint32_t status = applyTextFormat(true))
        return status;
    restoreReportPartBookmark(m_bookmark.get());
    return 0;
}

uint32_t RDFormatTextObjectCommand::undo()
{
    // The text image comes back first, then the two sub-commands are undone in the reverse of
    // their perform order. The options follow through applyTextFormat, which also renews the
    // layout for the restored text.
    if (uint32_t status = RDChangeTextObjectCommand::undo())
        return status;
    if (uint32_t status = m_adornmentCommand->undo())
        return status;
    if (uint32_t status = m_formatCommand->undo())
        return status;
    if (uint32_t status = applyTextFormat(false))
        return status;
    restoreReportPartBookmark(getSavedReportPartBookmark());
    return 0;
}

uint32_t RDFormatTextObjectCommand::redo()
{
    // The sub-commands were set up in perform and are only replayed here. The text is not loaded
    // from an image: the new font and paragraph values are applied again to the text that undo
    // restored.
    if (uint32_t status = m_formatCommand->redo())
        return status;
    if (uint32_t status = m_adornmentCommand->redo())
        return status;
    if (uint32_t status = applyTextFormat(true))
        return status;
    restoreReportPartBookmark(m_bookmark.get());
    return 0;
}

uint32_t RDFormatTextObjectCommand::applyTextFormat(bool newValues)
{
    // The object is looked up on every call instead of being kept as a pointer, and the call is
    // refused when none is found.
    RDTextObject* object = getTargetTextObject();
    if (!object)
        return ReportError(Status::NotSupported);
    // Undo needs only the options: the text image already brought back
    // every run and paragraph.
    if (newValues) {
        object->setFontColour(m_font, m_colour, m_characterSpacing, false);
        static_cast<void>(object->applyParagraphFormat(m_paragraphFormat, false));
    }
    const RDTextOptionChanges& options = newValues ? m_newTextOptions : m_oldTextOptions;
    object->setTextFormatOptions(RDTextObject::TextFormatOptions{options.mask, options.maxLines,
        options.suppressIfDuplicated, options.thirdOption});
    // The layout is brought up to date before the record below reads the outer bounds, so the hint
    // carries bounds read after the change.
    if (uint32_t status = object->updateLayout(true))
        return status;
    // The record lives on the stack and is valid only during fireChange.
    RDChangeObjectBoundsData record(object, object->getSection(), object->getOuterBounds(), 1,
        isObjectChangeBlocked(*object));
    getDocument()->fireChange(nullptr, RDEditHints::ObjectBounds, &record);
    markModified();
    return 0;
}
