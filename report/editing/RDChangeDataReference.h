#pragma once
// What a designer host's change listener receives for a change record: a
// counted object of its own, made by the record on the first interface
// request and freed at its last release. It answers IUnknown,
// ISupportErrorInfo, the foundation's dual-object interface and the
// record's data interfaces (RDChangeData::answersDataInterface), and reads
// every value from the record. Records live on the stack for one
// notification; a listener that keeps this object past it keeps a valid
// object whose getters answer E_POINTER once the record is gone.
//
// While a listener holds it, the record's document (as the record named it
// when the object was made) stays locked.
#include "foundation/automation/CSDualObject.h"
#include "platform/com/ErrorInfo.h"
#include "typelib/Lumora.h"

class RDChangeData;

class RDChangeDataReference : public CSDualObject {
public:
    // Made by `record`, which tells it when it goes.
    explicit RDChangeDataReference(RDChangeData* record);
    ~RDChangeDataReference() override;

    // The record's destructor: the getters refuse from now on.
    void detachRecord() { m_record = nullptr; }
    // Null once the record is gone.
    RDChangeData* getRecord() const { return m_record; }

    BOOL isDeletable() const override;
    CSDoc* getDocument() const override;
    GUID getDualIID() const override;

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XSupportErrorInfo final : ISupportErrorInfo, CInterfacePart<RDChangeDataReference> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        // S_OK for the record's own data interface, S_FALSE for any other.
        HRESULT InterfaceSupportsErrorInfo(REFIID iid) override;
    };

    // One part for every data interface: members of one name and signature
    // read the same field in each record that has them.
    struct XChangeData final : IDRChangeSectionHeightData, IDRChangeObjectBoundsData, IDRInsertObjectData,
                               IDRChangeNameData, IDRChangeObjectData, IDRChangeObjectFormatData, IDRClearObjectData,
                               IDRChangeFieldFormatData, IDRRemoveSectionData, IDRHideAreaData,
                               IDRChangeFormulaTextData, IDRRemoveGroupAreaData, IDRChangeObjectContentsData,
                               IDRInvalidateDataSourcesData, IDRChangeFormulaNameData,
                               IDRChangeParameterFieldNameData, IDRChangeParameterFieldTextData,
                               IDRChangeDeleteSubreportData, IDRChangeRunningTotalNameData,
                               IDRChangeSQLExpressionTextData, IDRChangeSQLExpressionNameData,
                               IDRChangeSelectionObjects, IDRUpdateUsingFieldData, IDRUpdateNotUsingFieldData,
                               CInterfacePart<RDChangeDataReference> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;

        // The subjects' automation objects.
        HRESULT GetSection(IUnknown** section) override;
        HRESULT GetReportObject(IUnknown** reportObject) override;
        HRESULT GetObject(IUnknown** object) override;
        HRESULT GetFieldObject(IUnknown** fieldObject) override;
        HRESULT GetArea(IUnknown** area) override;
        HRESULT GetHeaderArea(IUnknown** area) override;
        HRESULT GetFooterArea(IUnknown** area) override;
        HRESULT GetFormulaField(IUnknown** field) override;
        HRESULT GetParameterField(IUnknown** field) override;
        HRESULT GetRunningTotalField(IUnknown** field) override;
        HRESULT GetSQLExpressionField(IUnknown** field) override;
        HRESULT GetFieldDefinition(IUnknown** field) override;
        HRESULT GetReport(IUnknown** report) override;
        HRESULT GetSubreport(IUnknown** subreport) override;
        HRESULT GetObjects(VARIANT* objects) override;
        // The values of the records.
        HRESULT GetOldHeight(LONG* height) override;
        HRESULT GetReservedFlag(SHORT* flag) override;
        HRESULT GetOldBounds(LONG* left, LONG* top, LONG* right, LONG* bottom) override;
        HRESULT GetFirstFlag(SHORT* flag) override;
        HRESULT GetSecondFlag(SHORT* flag) override;
        HRESULT GetBounds(LONG* left, LONG* top, LONG* right, LONG* bottom) override;
        HRESULT GetFlag(SHORT* flag) override;
        HRESULT GetOldName(BSTR* name) override;
        HRESULT GetOldText(BSTR* text) override;
        HRESULT GetOldPromptText(BSTR* text) override;
        HRESULT GetValueText(BSTR* text) override;

        // The record as `Record`; null once it is gone.
        template <class Record>
        const Record* record() const;
        // The interface of the subject's automation object, which the
        // subjects do not make yet: E_NOTIMPL while the record lives.
        HRESULT automationObject(IUnknown** object) const;
    };

    // The data interfaces in one table, each with the cast of the part to it.
    struct DataInterface {
        const IID* iid;
        void* (*cast)(XChangeData*);
    };
    static const DataInterface* dataInterfaces(size_t& count);

    RDChangeData* m_record;
    CSDoc* m_document;
    GUID m_dualIID;
    // Bit i: the record answers dataInterfaces()[i].
    uint32_t m_answered = 0;
    XSupportErrorInfo m_xSupportErrorInfo{this};
    XChangeData m_xChangeData{this};
};
