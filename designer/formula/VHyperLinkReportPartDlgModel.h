#pragma once
// What the "Another Report Object" child dialog edits apart from its
// window: the report URI, report object name and data context of a
// report-part hyperlink, the title of the report the URI names, and the
// pasting of a copied report-part link, whose data context may first have
// its fields mapped onto the report's own.
#include "designer/formula/ReportPartHyperlinkRecord.h"
#include "designer/formula/VReportOptionsDialogModel.h"
#include "platform/mfc/core/CString.h"
#include "report/definition/RDReportPartLinks.h"

#include <cstdint>
#include <functional>
#include <vector>

class RDReportDefinition;

// The copied link: the "PasteReportPartInfo" values, and the context data
// context, which is not saved: the preview data context generalised over
// its instance.
struct ReportPartPasteRecord {
    PasteReportPartLink link;
    CString contextDataContext;

    // The record of the link `link`.
    static ReportPartPasteRecord of(const PasteReportPartLink& link);
};

class VHyperLinkReportPartDlgModel {
public:
    // The "Paste Link" button's menu items.
    static constexpr int32_t ContextReportPartItem = 40022;
    static constexpr int32_t DesignViewReportPartItem = 40023;
    static constexpr int32_t PreviewReportPartItem = 40024;

    // Maps the context's fields onto the report's (the map dialog): false
    // when cancelled, else the pairs mapped from and to.
    using FieldMapper = std::function<bool(const std::vector<CString>& reportFields,
        const std::vector<CString>& contextFields, std::vector<CString>& from, std::vector<CString>& to)>;

    // `paste` is the copied link (none: nothing was copied); `reportFields`
    // the report's fields in use; `hasDocument` whether a report document
    // is known.
    VHyperLinkReportPartDlgModel(const ReportPartPasteRecord* paste, std::vector<ReportPartField> reportFields,
        bool hasDocument);

    // The report's fields as the field list shows them (recurring fields
    // only): every item that is not a table and stands for a field in use,
    // with the field's value type. Empty when the list cannot be filled.
    static std::vector<ReportPartField> collectReportFields(RDReportDefinition& definition);

    // Set by the page before setUp.
    void setPasteSwitch(bool on) { m_paste = on; }
    void setOtherReport(bool on) { m_otherReport = on; }

    // The record's texts when it links a report part (8, 11, 12) through a
    // bookmark, the title, the fields collected and what may be pasted.
    void setUp(const ReportPartHyperlinkRecord& record);

    const CString& uri() const { return m_uri; }
    const CString& objectName() const { return m_objectName; }
    const CString& dataContext() const { return m_dataContext; }
    const CString& title() const { return m_title; }
    // The two editable texts.
    void setObjectName(const CString& text) { m_objectName = text; }
    void setDataContext(const CString& text) { m_dataContext = text; }
    // A URI chosen through its formula: the title follows it.
    void setURI(const CString& text);

    bool isPasteEnabled() const { return m_paste; }
    bool isPreviewItemEnabled() const;
    bool isDesignViewItemEnabled() const;
    const std::vector<CString>& contextFields() const { return m_contextFields; }
    // The copied link comes from another report and names a field this
    // report does not have.
    bool contextNeedsMapping() const;

    // The copied link pasted for menu item `item`; false (nothing changed)
    // when no paste is allowed, the context names more fields than the
    // report has, or `mapper` is cancelled.
    bool paste(int32_t item, const FieldMapper& mapper);

    // The edited texts written to the record's bookmark (an empty object
    // name empties the other two): 1 when that changed it (the record is
    // marked), else 0.
    int32_t applyToBookmark(ReportPartHyperlinkRecord& record) const;

private:
    std::vector<CString> reportFieldNames() const;

    const ReportPartPasteRecord* m_pasteRecord;
    std::vector<ReportPartField> m_reportFields;
    std::vector<CString> m_contextFields;
    CString m_uri;
    CString m_objectName;
    CString m_dataContext;
    CString m_title;
    bool m_hasDocument;
    bool m_paste = false;
    bool m_otherReport = false;
};
