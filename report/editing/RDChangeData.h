#pragma once
// The change records the definition's editing operations hand to the
// document's views (and, through them, to designer hosts) with a hint.
// Each is built on the stack from the state before the change and lives
// only for the broadcast: the pointers it holds are not owned. A designer
// host never holds the record itself but its RDChangeDataReference, a
// counted object that outlives the record safely.
#include "foundation/automation/CSChangeData.h"
#include "foundation/object/CSObject.h"
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"
#include "report/objects/RDGuidelineAttachments.h"

class RDAreaPair;
class RDArea;
class RDChangeDataReference;
class RDFieldDefinitionInterface;
class RDReportDefinition;
class RDReportDocument;
class RDReportObject;
class RDSection;

class RDChangeData : public CSChangeData {
    DECLARE_DYNAMIC(RDChangeData)
public:
    RDChangeData() = default;
    // Leaves a reference a listener still holds without its record.
    ~RDChangeData() override;
    RDChangeData(const RDChangeData&) = delete;
    RDChangeData& operator=(const RDChangeData&) = delete;

    // Whether the record answers the data interface `iid`: its own
    // (getDualIID), and for object records that of RDChangeObjectData too.
    virtual bool answersDataInterface(REFIID iid) const;

    // IUnknown, ISupportErrorInfo, the foundation's dual-object interface
    // and the data interfaces of the record, from the one reference the
    // record makes on the first request; E_NOINTERFACE for a record without
    // a data interface.
    HRESULT queryInterface(REFIID iid, void** object) override;

private:
    friend class RDChangeDataReference;
    RDChangeDataReference* m_reference = nullptr;
};

// A change that involves a subreport and its main report: the definition
// changed and the top-level one (the same for a main report).
class RDChangeSubAndMainReport : public RDChangeData {
    DECLARE_DYNAMIC(RDChangeSubAndMainReport)
public:
    explicit RDChangeSubAndMainReport(RDReportDefinition* definition);
    RDReportDefinition* getSubreport() const { return m_subreport; }
    RDReportDefinition* getMainReport() const { return m_mainReport; }

private:
    RDReportDefinition* m_subreport;
    RDReportDefinition* m_mainReport;
};

class RDInsertObjectData : public RDChangeSubAndMainReport {
    DECLARE_DYNAMIC(RDInsertObjectData)
public:
    RDInsertObjectData(RDReportDefinition* definition, RDReportObject* object, RDSection* section,
        const RECT& bounds, uint16_t flag);
    GUID getDualIID() const override;
    CSDoc* getDocument() const override;
    RDReportObject* getObject() const { return m_object; }
    RDSection* getSection() const { return m_section; }
    const RECT& getBounds() const { return m_bounds; }

private:
    RDReportObject* m_object;
    RDSection* m_section;
    RECT m_bounds;
};

class RDRemoveGroupAreaData : public RDChangeSubAndMainReport {
    DECLARE_DYNAMIC(RDRemoveGroupAreaData)
public:
    RDRemoveGroupAreaData(RDReportDefinition* definition, RDAreaPair* pair, uint16_t flag);
    GUID getDualIID() const override;
    CSDoc* getDocument() const override;
    RDAreaPair* getGroupAreaPair() const { return m_pair; }

private:
    RDAreaPair* m_pair;
};

// A named field's old text, with the syntax for custom functions.
class RDChangeFieldTextData : public RDChangeSubAndMainReport {
    DECLARE_DYNAMIC(RDChangeFieldTextData)
public:
    RDChangeFieldTextData(RDReportDefinition* definition, RDFieldDefinitionInterface* field, const CString& oldText,
        uint32_t oldSyntax = 0);
    CSDoc* getDocument() const override;
    RDFieldDefinitionInterface* getField() const { return m_field; }
    const CString& getOldText() const { return m_oldText; }
    uint32_t getOldSyntax() const { return m_oldSyntax; }

private:
    RDFieldDefinitionInterface* m_field;
    CString m_oldText;
    uint32_t m_oldSyntax;
};

class RDChangeFormulaTextData : public RDChangeFieldTextData {
    DECLARE_DYNAMIC(RDChangeFormulaTextData)
public:
    using RDChangeFieldTextData::RDChangeFieldTextData;
    GUID getDualIID() const override;
};

class RDChangeCustomFunctionTextData : public RDChangeFieldTextData {
    DECLARE_DYNAMIC(RDChangeCustomFunctionTextData)
public:
    using RDChangeFieldTextData::RDChangeFieldTextData;
};

class RDChangeSQLExpressionTextData : public RDChangeFieldTextData {
    DECLARE_DYNAMIC(RDChangeSQLExpressionTextData)
public:
    using RDChangeFieldTextData::RDChangeFieldTextData;
    GUID getDualIID() const override;
};

// A named field's old name.
class RDChangeFieldNameData : public RDChangeData {
    DECLARE_DYNAMIC(RDChangeFieldNameData)
public:
    RDChangeFieldNameData(RDFieldDefinitionInterface* field, const CString& oldName);
    CSDoc* getDocument() const override;
    RDFieldDefinitionInterface* getField() const { return m_field; }
    const CString& getOldName() const { return m_oldName; }

private:
    RDFieldDefinitionInterface* m_field;
    CString m_oldName;
};

class RDChangeFormulaNameData : public RDChangeFieldNameData {
    DECLARE_DYNAMIC(RDChangeFormulaNameData)
public:
    using RDChangeFieldNameData::RDChangeFieldNameData;
    GUID getDualIID() const override;
};

class RDChangeCustomFunctionNameData : public RDChangeFieldNameData {
    DECLARE_DYNAMIC(RDChangeCustomFunctionNameData)
public:
    using RDChangeFieldNameData::RDChangeFieldNameData;
};

class RDChangeRunningTotalNameData : public RDChangeFieldNameData {
    DECLARE_DYNAMIC(RDChangeRunningTotalNameData)
public:
    using RDChangeFieldNameData::RDChangeFieldNameData;
    GUID getDualIID() const override;
};

class RDChangePromptVarNameData : public RDChangeFieldNameData {
    DECLARE_DYNAMIC(RDChangePromptVarNameData)
public:
    using RDChangeFieldNameData::RDChangeFieldNameData;
    GUID getDualIID() const override;
};

class RDChangeSQLExpressionNameData : public RDChangeFieldNameData {
    DECLARE_DYNAMIC(RDChangeSQLExpressionNameData)
public:
    using RDChangeFieldNameData::RDChangeFieldNameData;
    GUID getDualIID() const override;
};

// A parameter field's prompt text before an edit, with the text of one of
// its default values.
class RDChangePromptVarTextData : public RDChangeData {
    DECLARE_DYNAMIC(RDChangePromptVarTextData)
public:
    RDChangePromptVarTextData(RDFieldDefinitionInterface* field, const CString& oldPromptText,
        const CString& valueText);
    GUID getDualIID() const override;
    CSDoc* getDocument() const override;
    RDFieldDefinitionInterface* getField() const { return m_field; }
    const CString& getOldPromptText() const { return m_oldPromptText; }
    const CString& getValueText() const { return m_valueText; }

private:
    RDFieldDefinitionInterface* m_field;
    CString m_oldPromptText;
    CString m_valueText;
};

// A subreport whose document is about to go.
class RDChangeDeleteSubreportData : public RDChangeData {
    DECLARE_DYNAMIC(RDChangeDeleteSubreportData)
public:
    explicit RDChangeDeleteSubreportData(RDReportDocument* subreport) : m_subreport(subreport) {}
    GUID getDualIID() const override;
    CSDoc* getDocument() const override;
    RDReportDocument* getSubreportDocument() const { return m_subreport; }

private:
    RDReportDocument* m_subreport;
};

class RDChangeSectionHeightData : public RDChangeData {
    DECLARE_DYNAMIC(RDChangeSectionHeightData)
public:
    RDChangeSectionHeightData(RDSection* section, int32_t oldHeight) : m_section(section), m_oldHeight(oldHeight) {}
    GUID getDualIID() const override;
    CSDoc* getDocument() const override;
    RDSection* getSection() const { return m_section; }
    int32_t getOldHeight() const { return m_oldHeight; }

private:
    RDSection* m_section;
    int32_t m_oldHeight;
};

// An object whose content, format, colour or alignment changed.
class RDChangeObjectData : public RDChangeData {
    DECLARE_DYNAMIC(RDChangeObjectData)
public:
    explicit RDChangeObjectData(RDReportObject* object, uint16_t flag = 0);
    GUID getDualIID() const override;
    CSDoc* getDocument() const override;
    bool answersDataInterface(REFIID iid) const override;
    RDReportObject* getObject() const { return m_object; }

private:
    RDReportObject* m_object;
};

class RDChangeObjectContentsData : public RDChangeObjectData {
    DECLARE_DYNAMIC(RDChangeObjectContentsData)
public:
    using RDChangeObjectData::RDChangeObjectData;
    GUID getDualIID() const override;
};

class RDChangeObjectFormatData : public RDChangeObjectData {
    DECLARE_DYNAMIC(RDChangeObjectFormatData)
public:
    using RDChangeObjectData::RDChangeObjectData;
    GUID getDualIID() const override;
};

// The flag is set when the object goes with its section. The object's
// guideline connections are gone by the time the views hear of it; the
// record keeps what they were, for a view that puts the object back.
class RDClearObjectData : public RDChangeObjectData {
    DECLARE_DYNAMIC(RDClearObjectData)
public:
    using RDChangeObjectData::RDChangeObjectData;
    GUID getDualIID() const override;
    void recordAttachments(const RDReportObject& object) { m_attachments.record(object); }
    const RDGuidelineAttachments& getAttachments() const { return m_attachments; }

private:
    RDGuidelineAttachments m_attachments;
};

// A field object's format before the change (not owned).
class RDChangeFieldFormatData : public RDChangeObjectData {
    DECLARE_DYNAMIC(RDChangeFieldFormatData)
public:
    RDChangeFieldFormatData(RDReportObject* object, const CSObject* oldFormat)
        : RDChangeObjectData(object), m_oldFormat(oldFormat)
    {
    }
    GUID getDualIID() const override;
    const CSObject* getOldFormat() const { return m_oldFormat; }

private:
    const CSObject* m_oldFormat;
};

// The two flags are whatever the firing operation passes (a change-blocked
// answer, a section index, a mode); the record hands them on unchanged.
class RDChangeObjectBoundsData : public RDChangeObjectData {
    DECLARE_DYNAMIC(RDChangeObjectBoundsData)
public:
    RDChangeObjectBoundsData(RDReportObject* object, RDSection* section, const RECT& oldBounds, int32_t firstFlag,
        uint16_t secondFlag);
    GUID getDualIID() const override;
    RDSection* getSection() const { return m_section; }
    const RECT& getOldBounds() const { return m_oldBounds; }
    uint16_t getFirstFlag() const { return m_firstFlag; }
    uint16_t getSecondFlag() const { return getFlag(); }

private:
    RDSection* m_section;
    RECT m_oldBounds;
    uint16_t m_firstFlag;
};

// The flag tells whether the section's objects go with it (hint 1029) or,
// for a section shown or hidden (hint 1049), is 1.
class RDRemoveSectionData : public RDChangeData {
    DECLARE_DYNAMIC(RDRemoveSectionData)
public:
    RDRemoveSectionData(RDSection* section, uint16_t flag);
    GUID getDualIID() const override;
    CSDoc* getDocument() const override;
    RDSection* getSection() const { return m_section; }

private:
    RDSection* m_section;
};

class RDHideAreaData : public RDChangeData {
    DECLARE_DYNAMIC(RDHideAreaData)
public:
    explicit RDHideAreaData(RDArea* area) : m_area(area) {}
    GUID getDualIID() const override;
    CSDoc* getDocument() const override;
    RDArea* getArea() const { return m_area; }

private:
    RDArea* m_area;
};
