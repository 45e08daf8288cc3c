#pragma once
// Where a report-part hyperlink leads: the report it names (its URI), the
// report object in it and the data context that selects the instance. Each
// text may be a formula (its first character tells, isFormulaText), which
// is compiled as a format formula of the owning object; a text that does
// not compile stays plain text.
//
// Hyperlink kinds (the object format's hyperlink kind):
//   0 website, 1 e-mail, 2 HTML, 3 report, 4 website from a field value,
//   5 e-mail from a field value, 6 undefined, 7 drill-down, 8 report
//   object, 9 mixed, 10 report object disabled, 11 report object absolute,
//   12 report object relative. 7, 8, 10, 11 and 12 need a bookmark.
//
// Record 357 (2-byte length) holds the three texts, or nothing for an
// empty bookmark.
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

class CSArchive;
class CSRecordArchive;
class RDFieldDefinitionInterface;
class RDFieldReferenceVisitor;
class RDReportDefinition;
class RDReportObject;

enum RDHyperlinkKind : uint32_t {
    RDHyperlinkWebsite = 0,
    RDHyperlinkEmail = 1,
    RDHyperlinkHtml = 2,
    RDHyperlinkLumoraReport = 3,
    RDHyperlinkWebsiteFieldValue = 4,
    RDHyperlinkEmailFieldValue = 5,
    RDHyperlinkUndefined = 6,
    RDHyperlinkDrilldown = 7,
    RDHyperlinkReportObject = 8,
    RDHyperlinkMixed = 9,
    RDHyperlinkReportObjectDisabled = 10,
    RDHyperlinkReportObjectAbsolute = 11,
    RDHyperlinkReportObjectRelative = 12,
};

class RDReportPartBookmark : public CSObject {
    DECLARE_DYNAMIC(RDReportPartBookmark)
public:
    static constexpr uint16_t RecordTag = 357;

    // Empty texts, no formulas. The definition's field manager makes the
    // formulas; either may be none (the texts then stay plain).
    RDReportPartBookmark(RDReportDefinition* definition, RDReportObject* object);
    // The other's definition and object, and its texts set through the
    // setters, so that the copy makes formulas of its own.
    RDReportPartBookmark(const RDReportPartBookmark& other);
    // The same for `object`, which the copy belongs to: a bookmark put
    // back on an object that replaced the one it was taken from.
    RDReportPartBookmark(const RDReportPartBookmark& other, RDReportObject* object);
    RDReportPartBookmark& operator=(const RDReportPartBookmark&) = delete;
    ~RDReportPartBookmark() override;

    RDReportDefinition* getReportDefinition() const { return m_definition; }
    RDReportObject* getReportObject() const { return m_object; }
    const CString& getReportURI() const { return m_reportURI; }
    const CString& getReportObjectName() const { return m_reportObjectName; }
    const CString& getDataContext() const { return m_dataContext; }
    RDFieldDefinitionInterface* getReportURIFormula() const { return m_reportURIFormula; }
    RDFieldDefinitionInterface* getReportObjectNameFormula() const { return m_reportObjectNameFormula; }
    RDFieldDefinitionInterface* getDataContextFormula() const { return m_dataContextFormula; }
    // Each stores the text; a formula text gets a compiled formula (the
    // one held is kept when its text is the same), a plain text none.
    void setReportURI(const CString& text);
    void setReportObjectName(const CString& text);
    void setDataContext(const CString& text);
    // The URI formula's text when there is one, else the URI.
    void getReportURIText(CString& text, bool& isFormula) const;
    // Empties the texts and drops the formulas.
    void clear();
    // Without an object name; for an object linking absolutely or
    // relatively (11, 12), also without a URI.
    bool isEmpty() const;
    // Begins with "{", "'", '"', "@", "!", "#", "?" or "%".
    static bool isFormulaText(const CString& text);
    // Compiles again each formula without code; one that fails is dropped.
    void dropInvalidFormulas();
    // Hands the arguments to the fields walk of each formula: URI, object
    // name, data context.
    void collectFormulaFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas) const;

    // Record 357, empty for no bookmark or an empty one.
    [[nodiscard]] static uint32_t writeBookmarkRecord(CSRecordArchive& archive, const RDReportPartBookmark* bookmark);
    // Finds record 357; when it holds bytes, a new bookmark of `definition`
    // (none: the definition the archive reads) and `object` with the three
    // texts. An empty record gives none; so does a bookmark that cannot be
    // allocated, and the answer is still 0.
    [[nodiscard]] static uint32_t readBookmarkRecord(CSRecordArchive& archive, RDReportPartBookmark*& bookmark,
        RDReportDefinition* definition, RDReportObject* object);
    // The legacy (clipboard) form: three strings, empty ones for no bookmark.
    [[nodiscard]] static uint32_t storeBookmarkLegacy(CSArchive& archive, const RDReportPartBookmark* bookmark);
    // Always a bookmark of the object's definition and the object (none
    // when it cannot be allocated, with 0); a failing read's status.
    [[nodiscard]] static uint32_t loadBookmarkLegacy(CSArchive& archive, RDReportPartBookmark*& bookmark,
        RDReportObject* object);

private:
    void setText(CString& text, RDFieldDefinitionInterface*& formula, const CString& value);
    // A compiled format formula of the text, holding one use; none when it
    // does not compile in either syntax or cannot be made.
    RDFieldDefinitionInterface* createFormula(const CString& text) const;

    RDFieldDefinitionInterface* m_reportURIFormula = nullptr;
    RDFieldDefinitionInterface* m_reportObjectNameFormula = nullptr;
    RDFieldDefinitionInterface* m_dataContextFormula = nullptr;
    CString m_reportURI;
    CString m_reportObjectName;
    CString m_dataContext;
    RDReportDefinition* m_definition;
    RDReportObject* m_object;
};
