/*
 * Ties one embedded field to its text in a story through a range the document tracks as the text
 * changes. The range starts just after the brace, so readers of it subtract one to get the brace
 * back. A range that is missing or has collapsed to nothing counts as no text.
 */
#include "designer/format/RVEmbeddedFieldInfo.h"

#include "export/text/RichTextDocument.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/objectformats/RDFontColour.h"

// The use taken here is given back in the destructor; a null field is accepted and takes none.
RVEmbeddedFieldInfo::RVEmbeddedFieldInfo(RDFieldDefinition* field, const RDFieldFormat& format,
    const RDFontColour& fontColour)
    : m_field(field), m_format(std::make_unique<RDFieldFormat>(format)),
      m_fontColour(std::make_unique<RDFontColour>(fontColour, true))
{
    if (m_field)
        m_field->addUse();
}

RVEmbeddedFieldInfo::~RVEmbeddedFieldInfo()
{
    if (m_field)
        m_field->releaseUse();
}

void RVEmbeddedFieldInfo::setFieldFormat(const RDFieldFormat& format)
{
    *m_format = format;
}

void RVEmbeddedFieldInfo::setFontColour(const RDFontColour& fontColour)
{
    *m_fontColour = fontColour;
}

void RVEmbeddedFieldInfo::setRange(RichTextDocument& document, int32_t brace, int32_t end)
{
    // Kept from just after the brace: text typed before the field stays outside it.
    if (m_document == &document && m_range >= 0) {
        // Moves the range already held instead of adding a second one to the same document.
        document.setTrackedRange(m_range, brace + 1, end);
        return;
    }
    m_document = &document;
    m_range = document.addTrackedRange(brace + 1, end);
}

bool RVEmbeddedFieldInfo::getRange(int32_t& brace, int32_t& end) const
{
    int32_t start = 0;
    if (!m_document || !m_document->getTrackedRange(m_range, start, end) || start >= end)
        return false;
    // A field at [10, 20) is kept as 11 to 20, so the brace comes back as 10.
    brace = start - 1;
    return true;
}

void RVEmbeddedFieldInfo::getPair(int32_t& brace, int32_t& end) const
{
    int32_t start = 0;
    end = 0;
    brace = 0;
    if (!m_document || !m_document->getTrackedRange(m_range, start, end))
        return;
    if (start >= end) {
        brace = start;
        end = start;
        return;
    }
    brace = start - 1;
}

bool RVEmbeddedFieldInfo::containsPosition(int32_t position) const
{
    int32_t brace = 0;
    int32_t end = 0;
    return getRange(brace, end) && brace + 1 <= position && position < end;
}
