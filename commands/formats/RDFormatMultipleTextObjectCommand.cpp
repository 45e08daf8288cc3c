/*
 * Turns a selection of text objects into one RDFormatTextObjectCommand each. The constructor takes
 * the copies and notes in m_copied whether that worked. setup makes the children in a local list,
 * moves them into the group once the whole selection has been accepted, releases the copies and
 * ends with the base class's setup.
 */
#include "commands/formats/RDFormatMultipleTextObjectCommand.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/text/RDTextObject.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/objects/RDReportPartBookmark.h"

#include <new>
#include <vector>

IMPLEMENT_DYNAMIC(RDFormatMultipleTextObjectCommand, RDMultipleCommandSetupPerformTogetherCommand)

RDFormatMultipleTextObjectCommand::RDFormatMultipleTextObjectCommand(RDReportDocument* document,
    const RDReportObjectList& objects, const RDReportObjectFormatInterface& formatChanges,
    const RDTextOptionChanges& textOptionChanges, const RDAdornmentTypeInterface& adornmentChanges,
    const CSFontDescription& font, uint32_t colour, int32_t characterSpacing,
    const FormatAttributeSet& paragraphFormat, const RDReportPartBookmark* bookmark)
    : RDMultipleCommandSetupPerformTogetherCommand(document, NameId), m_font(font), m_colour(colour),
      m_characterSpacing(characterSpacing), m_paragraphFormat(paragraphFormat), m_textOptionChanges(textOptionChanges),
      m_formatChanges(formatChanges.clone()), m_adornmentChanges(adornmentChanges.clone())
{
    m_copied = m_objects.copy(objects) && m_formatChanges && m_adornmentChanges;
    // No bookmark is a valid case and leaves m_copied as it was; one that was given but could not
    // be copied makes setup fail.
    if (bookmark) {
        m_bookmark.reset(new (std::nothrow) RDReportPartBookmark(*bookmark));
        m_copied = m_copied && m_bookmark;
    }
}

RDFormatMultipleTextObjectCommand::~RDFormatMultipleTextObjectCommand() = default;

void RDFormatMultipleTextObjectCommand::releaseCopies()
{
    static_cast<void>(m_objects.setSize(0));
    m_formatChanges.reset();
    m_adornmentChanges.reset();
    m_bookmark.reset();
}

uint32_t RDFormatMultipleTextObjectCommand::setup()
{
    // The pointers are tested as well as the flag because releaseCopies empties them: a second
    // call of setup stops here instead of dereferencing null.
    if (!m_copied || !m_formatChanges || !m_adornmentChanges)
        return ReportError(Status::MemoryFull);
    // Made apart first, so that a refused selection keeps no child.
    std::vector<std::unique_ptr<RDFormatTextObjectCommand>> made;
    for (int32_t i = 0; i < m_objects.getSize(); ++i) {
        RDReportObject* object = m_objects.object(i);
        // The test must come before the static_cast below. With two text objects followed by a
        // field object, the third pass returns here and the local list destroys the two commands
        // already made.
        if (!object || !object->isTextObject())
            return ReportError(Status::NotSupported);
        made.emplace_back(new (std::nothrow) RDFormatTextObjectCommand(getDocument(),
            static_cast<RDTextObject*>(object), *m_formatChanges, m_textOptionChanges, *m_adornmentChanges, m_font,
            m_colour, m_characterSpacing, m_paragraphFormat, m_bookmark.get()));
        if (!made.back())
            return ReportError(Status::MemoryFull);
    }
    // release() passes each child on to the group, so the local list no longer deletes it.
    for (auto& child : made)
        if (!addCommand(child.release()))
            return ReportError(Status::MemoryFull);
    // Has to wait until the last child is built, because each one is constructed from these
    // copies.
    releaseCopies();
    return RDMultipleCommandSetupPerformTogetherCommand::setup();
}
