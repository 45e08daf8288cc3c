/*
 * Holds a run of text with one format and spacing, merges neighbouring runs, and moves the run
 * through record, older archive and copy forms. Text coming in from any of the three forms passes
 * through LineBreaks::clean before loading succeeds. The format is a separate heap object owned by
 * the element, and the base class handles its reading and its fallback to the shared default.
 */
#include "objects/text/RDTextElement.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/text/LineBreaks.h"
#include "report/records/RecordFormat.h"

#include <new>

IMPLEMENT_SERIAL(RDTextElement, RDParagraphElement, 0)

RDTextElement::RDTextElement(const CString& text, LogicalFont* font, uint32_t colour, int32_t characterSpacing)
    : m_text(text)
{
    // A failed allocation leaves the pointer null, and the element then shows the shared default;
    // callers that must know ask hasOwnFontColour().
    m_fontColour = new (std::nothrow) RDFontColour(font, colour, false);
    m_characterSpacing = characterSpacing;
}

RDTextElement::RDTextElement(const CString& text, const RDFontColour& format, int32_t characterSpacing)
    : m_text(text)
{
    m_fontColour = new (std::nothrow) RDFontColour(format, false);
    m_characterSpacing = characterSpacing;
}

// Tries three cases in order: an empty incoming run vanishes along with its format, an empty run
// here takes over the other's text and look, and two filled runs join only when they look alike.
// So "ab" and "cd" in the same font, colour and spacing become "abcd", while a different colour
// keeps them apart.
bool RDTextElement::absorb(RDParagraphElement& appended)
{
    if (!appended.isTextElement())
        return false;
    auto& text = static_cast<RDTextElement&>(appended);
    if (text.m_text.IsEmpty())
        return true;
    if (m_text.IsEmpty()) {
        if (text.m_fontColour) {
            adoptFontColour(text.m_fontColour);
            // Ownership has moved to this element; without the reset, disposing of the appended
            // element would delete the format in use here.
            text.m_fontColour = nullptr;
        } else {
            adoptFontColour(nullptr);
        }
        m_characterSpacing = text.m_characterSpacing;
        m_text = text.m_text;
        return true;
    }
    if (!looksLike(text))
        return false;
    m_text += text.m_text;
    return true;
}

uint32_t RDTextElement::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 4))
        return status;
    if (uint32_t status = archive.writeString(m_text))
        return status;
    if (uint32_t status = archive.writeLong(m_characterSpacing))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    // Goes through the getter so that an element without its own format still writes one, as
    // loadRecord reads format records after the text.
    if (uint32_t status = getFontColour().store(archive))
        return status;
    if (uint32_t status = archive.beginRecord(EndRecordTag, RecordFormat::Version, 0))
        return status;
    return archive.endRecord();
}

// Expects the caller to have opened the text record already, since reading starts straight at its
// content. The format records and the end record follow it as separate records, so it is closed
// before they are read.
uint32_t RDTextElement::loadRecord(CSRecordArchive& archive)
{
    if (uint32_t status = archive.readString(m_text))
        return status;
    // A record that ends after the text leaves the spacing unchanged, which is 0 in a new element.
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readLong(m_characterSpacing))
            return status;
    }
    if (uint32_t status = archive.endRecordRead())
        return status;
    LineBreaks::clean(m_text);
    if (uint32_t status = readFontColourRecords(archive))
        return status;
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(EndRecordTag, version, RecordFormat::StopTag, length))
        return status;
    return archive.endRecordRead();
}

// The spacing is not read in this form and keeps its current value.
uint32_t RDTextElement::serialize(CSArchive& archive)
{
    if (uint32_t status = loadLegacyBase(archive))
        return status;
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    if (uint32_t status = archive.readStringSafe(m_text))
        return status;
    LineBreaks::clean(m_text);
    return 0;
}

// The base part comes first, then text and spacing; loadCopy reads in the same order, as nothing
// in the stream marks the fields.
uint32_t RDTextElement::storeCopy(CSArchive& archive)
{
    if (uint32_t status = RDParagraphElement::storeCopy(archive))
        return status;
    if (uint32_t status = archive.writeStringSafe(m_text))
        return status;
    return archive.writeLongSafe(m_characterSpacing);
}

uint32_t RDTextElement::loadCopy(CSArchive& archive, RDSection* section)
{
    if (uint32_t status = RDParagraphElement::loadCopy(archive, section))
        return status;
    if (uint32_t status = archive.readStringSafe(m_text))
        return status;
    LineBreaks::clean(m_text);
    return archive.readLongSafe(m_characterSpacing);
}
