#pragma once
// A named category of performance statistics about one report document,
// filled on request (collect) as a snapshot of that moment; and the list
// the categories are collected into, which does not own them.
#include "report/statistics/RDPerformanceStatsItem.h"

class RDPerformanceCollector;
class RDReportDocument;

class RDPerformanceStatsCategory : public CSObject {
    DECLARE_DYNAMIC(RDPerformanceStatsCategory)
public:
    // String-table ids of the texts every category may show.
    static constexpr uint32_t YesText = 25972;
    static constexpr uint32_t PartialText = 25973;
    static constexpr uint32_t NoText = 25974;

    RDPerformanceStatsCategory(const RDPerformanceStatsCategory&) = delete;
    RDPerformanceStatsCategory& operator=(const RDPerformanceStatsCategory&) = delete;

    const CString& getName() const { return m_name; }
    const RDPerformanceStatsItemList& getItems() const { return m_items; }
    RDReportDocument* getDocument() const { return m_document; }
    RDPerformanceCollector* getCollector() const { return m_collector; }

    // Fills the items. A row that cannot be added is dropped and the rest
    // still come; the status is the category's own.
    [[nodiscard]] virtual uint32_t collect() = 0;

    // The number to show for `bytes` and its unit: 1 "byte"; above 1 MB
    // whole megabytes and "MB"; above 1 KB up to 1 MB whole kilobytes and
    // "KB"; otherwise the number itself and "bytes".
    virtual uint32_t formatByteSize(uint32_t bytes, CString& units) const;
    // Appends a row with copies of the texts; 14594, reported, when it
    // cannot be made or appended.
    [[nodiscard]] uint32_t addItem(const CString& name, const CString& value, const CString& units,
        const CString& note);
    // addItem with the string-table text of `nameId`, for rows whose
    // failure only drops the row.
    void addRow(uint32_t nameId, const CString& value, const CString& units, const CString& note);
    // The note of a counted row: empty when every one is in use, "None in
    // use" for none, else "Only N in use".
    static void makeInUseNote(CString& note, uint16_t total, uint16_t inUse);

    // Number texts without width or fill, and the string-table text of an id.
    static CString unsignedText(uint16_t value);
    static CString unsignedLongText(uint32_t value);
    static CString resourceText(uint32_t id);
    static CString yesNoText(bool yes) { return resourceText(yes ? YesText : NoText); }

protected:
    RDPerformanceStatsCategory(RDReportDocument* document, RDPerformanceCollector* collector)
        : m_document(document), m_collector(collector)
    {
    }
    // The name is the string-table text of `nameId`.
    void setName(uint32_t nameId) { m_name = resourceText(nameId); }

private:
    CString m_name;
    RDReportDocument* m_document;
    RDPerformanceStatsItemList m_items;
    RDPerformanceCollector* m_collector;
};

// Does not own its categories: whoever asked for them deletes them.
class RDPerformanceStatsCategoryList : public CSObjectArray {
    DECLARE_DYNAMIC(RDPerformanceStatsCategoryList)
public:
    // Unchecked: the index must be valid.
    RDPerformanceStatsCategory* category(int32_t index) const
    {
        return static_cast<RDPerformanceStatsCategory*>(getAt(index));
    }
};
