#pragma once
// Where a report-part hyperlink leads: the report it names (its URI), the
// report object in it and the data context that selects the instance.
//
// Record 357 holds the three texts, or nothing when there is no object name.
#include "foundation/object/CSObject.h"
#include "platform/mfc/CString.h"

class CSRecordArchive;
class RDReportDefinition;
class RDReportObject;

class RDReportPartBookmark : public CSObject {
    DECLARE_DYNAMIC(RDReportPartBookmark)
public:
    static constexpr uint16_t RecordTag = 357;

    RDReportPartBookmark(RDReportDefinition* definition, RDReportObject* object);

    RDReportDefinition* getReportDefinition() const { return m_definition; }
    RDReportObject* getReportObject() const { return m_object; }
    const CString& getReportURI() const { return m_reportURI; }
    void setReportURI(const CString& text) { m_reportURI = text; }
    const CString& getReportObjectName() const { return m_reportObjectName; }
    void setReportObjectName(const CString& text) { m_reportObjectName = text; }
    const CString& getDataContext() const { return m_dataContext; }
    void setDataContext(const CString& text) { m_dataContext = text; }

    // Record 357 (2-byte length) for `bookmark`, empty without one or
    // without an object name.
    [[nodiscard]] static uint32_t storeRecord(const RDReportPartBookmark* bookmark, CSRecordArchive& archive);
    // Finds record 357; a record holding bytes gives a new bookmark of
    // `definition` (no object) with the three texts, an empty one none.
    [[nodiscard]] static uint32_t readRecord(CSRecordArchive& archive, RDReportDefinition* definition,
        RDReportPartBookmark*& bookmark);

private:
    RDReportDefinition* m_definition;
    RDReportObject* m_object;
    CString m_reportURI;
    CString m_reportObjectName;
    CString m_dataContext;
};
