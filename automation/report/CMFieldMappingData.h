#pragma once
// One field of the report's FieldMapping event (IFieldMappingData): a
// report field to be mapped, or a field of the new database. Its value
// type, table and field names are set once, by the database layer's
// mapping, and read only; a handler sets a report field's
// MappingToFieldIndex to the position of the database field that replaces
// it. Coclass-less: only the field mapping makes it. Not part of the
// report model: a put of the index neither looks at the edit guard nor
// clears the history nor notifies anyone.
#include "foundation/automation/CSDualWrapperObject.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "platform/mfc/core/CString.h"
#include "typelib/Lumora/IFieldMappingData.h"

class RDReportDocument;

class CMFieldMappingData : public CSDualWrapperObject {
    DECLARE_DYNAMIC(CMFieldMappingData)
public:
    // The index of a field that is not mapped.
    static constexpr int16_t NotMapped = -1;

    // `valueType` is the internal field value type, kept in the type
    // library's numbering. The object is counted from 0: the first
    // reference a caller takes is the only one.
    CMFieldMappingData(RDReportDocument* document, int32_t valueType, const CString& tableName,
        const CString& fieldName, int16_t mappingIndex);

    GUID getDualIID() const override { return IID_IFieldMappingData; }
    IFieldMappingData* getFieldMappingData() { return &m_xFieldMappingData; }

    int16_t getMappingIndex() const { return static_cast<int16_t>(m_mappingIndex & 0xFFFF); }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XFieldMappingData final : CSDualPart<CMFieldMappingData, IFieldMappingData> {
        using CSDualPart::CSDualPart;
        // The getters and the index's put answer E_POINTER once the report
        // has no definition; the other puts E_NOTIMPL, storing nothing.
        HRESULT get_ValueType(LMFieldValueType* valueType) override;
        HRESULT put_ValueType(LMFieldValueType valueType) override;
        HRESULT get_TableName(BSTR* tableName) override;
        HRESULT put_TableName(BSTR tableName) override;
        HRESULT get_FieldName(BSTR* fieldName) override;
        HRESULT put_FieldName(BSTR fieldName) override;
        // No range check: the mapping treats an index outside the database
        // fields as not mapped.
        HRESULT get_MappingToFieldIndex(short* index) override;
        HRESULT put_MappingToFieldIndex(short index) override;
    };

    // Whether the owning report still has a definition.
    bool hasReport() const;

    int32_t m_valueType;
    CString m_tableName;
    CString m_fieldName;
    // Read and written through its low 16 bits, as a signed number.
    int32_t m_mappingIndex;
    XFieldMappingData m_xFieldMappingData{this};
    CSSupportErrorInfoPart<CMFieldMappingData> m_xSupportErrorInfo{this};
};
