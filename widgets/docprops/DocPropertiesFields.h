#pragma once
// The values of the document properties sheet and the rules that read them
// from a document's summary information and write them back, apart from
// the pages that show them (CSSummPage, CSStatPage derive from these).
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CSDoc;
class CSSummaryInfo;

// What the Summary page edits.
struct SummaryFields {
    CString m_author;
    CString m_keywords;
    CString m_subject;
    CString m_comments;
    CString m_template;
    CString m_title;
    CString m_application;
    int m_savePreview = 0;
    // 0 makes every field read-only.
    int16_t m_readOnly = 1;

    // The texts of their properties (missing ones empty), the running
    // application's name and the document's save-preview-picture switch.
    void readFrom(const CSSummaryInfo& summary, const CSDoc& document);
    // The six texts into their properties and the switch into the
    // document; false when the set could not hold a text (the others are
    // still written).
    [[nodiscard]] bool writeTo(CSSummaryInfo& summary, CSDoc& document) const;
};

// What the Statistics page shows.
struct StatisticsFields {
    CString m_lastSavedBy;
    CString m_revision;
    // Empty when the report has no creation time.
    CString m_editingTime;
    CString m_lastPrinted;
    CString m_created;
    CString m_lastSaved;

    void readFrom(const CSSummaryInfo& summary);
};

// The local date and time of a file-time property; empty when it is missing or zero.
CString getTimeText(const CSSummaryInfo& summary, uint32_t identifier);
