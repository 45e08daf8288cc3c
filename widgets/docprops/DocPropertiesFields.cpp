/*
 * Translates between a document's summary properties and the plain member values the pages
 * exchange with their controls. Reading goes through two helpers, one for texts and one for file
 * times, which turn a failed lookup into an empty string. Writing goes through the summary's
 * setters and combines their results into one.
 */
#include "widgets/docprops/DocPropertiesFields.h"

#include "foundation/document/CSDoc.h"
#include "foundation/propsets/CSSummaryInfo.h"

namespace {

CString docPropertiesText(const CSSummaryInfo& summary, uint32_t identifier)
{
    CString text;
    // Emptied explicitly, so the result does not depend on what a failed getText left in text.
    if (!summary.getText(identifier, text))
        text.Empty();
    return text;
}

} // namespace

CString getTimeText(const CSSummaryInfo& summary, uint32_t identifier)
{
    uint64_t time = 0;
    if (!summary.getFileTime(identifier, time) || time == 0)
        return {};
    // FILETIME keeps the 64-bit count in two halves: 0x01D0000000000005 splits into high
    // 0x01D00000 and low 5.
    FILETIME value;
    value.dwLowDateTime = static_cast<DWORD>(time);
    value.dwHighDateTime = static_cast<DWORD>(time >> 32);
    return CSSummaryInfo::formatFileTime(value);
}

void SummaryFields::readFrom(const CSSummaryInfo& summary, const CSDoc& document)
{
    m_application = CSSummaryInfo::applicationName();
    m_title = docPropertiesText(summary, SummaryProperty::Title);
    m_subject = docPropertiesText(summary, SummaryProperty::Subject);
    m_author = docPropertiesText(summary, SummaryProperty::Author);
    m_keywords = docPropertiesText(summary, SummaryProperty::Keywords);
    m_comments = docPropertiesText(summary, SummaryProperty::Comments);
    m_template = docPropertiesText(summary, SummaryProperty::Template);
    m_savePreview = document.getSavePreviewPicture() ? 1 : 0;
}

bool SummaryFields::writeTo(CSSummaryInfo& summary, CSDoc& document) const
{
    bool written = summary.setAuthor(m_author);
    // The setter stands left of && so that it runs even after an earlier failure; the reverse
    // order would short-circuit and skip the remaining texts.
    written = summary.setKeywords(m_keywords) && written;
    written = summary.setSubject(m_subject) && written;
    written = summary.setComments(m_comments) && written;
    written = summary.setTemplate(m_template) && written;
    written = summary.setTitle(m_title) && written;
    (void)document.setSavePreviewPicture(m_savePreview ? TRUE : FALSE);
    return written;
}

void StatisticsFields::readFrom(const CSSummaryInfo& summary)
{
    m_lastSavedBy = docPropertiesText(summary, SummaryProperty::LastAuthor);
    m_revision = docPropertiesText(summary, SummaryProperty::RevisionNumber);
    m_created = getTimeText(summary, SummaryProperty::CreateTime);
    // Tests m_created, so it has to follow that assignment.
    m_editingTime = m_created.IsEmpty() ? CString() : summary.getEditingTimeText();
    m_lastPrinted = getTimeText(summary, SummaryProperty::LastPrinted);
    m_lastSaved = getTimeText(summary, SummaryProperty::LastSaveTime);
}
