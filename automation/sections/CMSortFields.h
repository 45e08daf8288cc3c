#pragma once
// The record sort fields or the group sort fields of a report as hosts
// reach them (ISortFields), by position from 1. Add appends an entry on a
// field named by its automation object or by its formula form; Delete
// removes one, and a group left without a group sort field on its
// summaries stops sorting its groups. Changes keep the command history,
// mark the document modified and tell its views (change 1022).
//
// Made per request for a document; owns nothing of the model and reads the
// definition's list at every call, so a position may name another entry
// after an Add or a Delete.
#include "foundation/automation/CSCollection.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/ISortFields.h"

#include <cstdint>

class RDReportDefinition;
class RDSortField;

class CMSortFields : public CSCollection {
    DECLARE_DYNAMIC(CMSortFields)
public:
    // The list selector.
    static constexpr int16_t GroupSorts = 0;
    static constexpr int16_t RecordSorts = 1;

    CMSortFields(CSDoc* document, int16_t recordSorts);

    GUID getDualIID() const override { return IID_ISortFields; }
    // The dual part, without a reference.
    ISortFields* getSortFields() { return &m_xSortFields; }

    CSCollection* createClone() override;
    int32_t getCount() override;
    IDispatch* getItemDispatch(int32_t position) override;

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    bool isRecordSorts() const { return m_recordSorts != GroupSorts; }
    // The document's definition; none before it is loaded.
    RDReportDefinition* definition() const;
    int32_t countIn(const RDReportDefinition& definition) const;
    // The entry at 0-based `index` of the selected list; none outside it.
    RDSortField* entryIn(const RDReportDefinition& definition, int32_t index) const;
    HRESULT getItem(LONG index, ISortField** sortField);
    HRESULT getCountOf(LONG* count);
    HRESULT getParent(IReport** report);
    HRESULT add(const VARIANT& field, LMSortDirection direction);
    HRESULT remove(LONG index);

    struct XSortFields final : CSDualPart<CMSortFields, ISortFields> {
        using CSDualPart::CSDualPart;
        HRESULT get__NewEnum(IUnknown** enumerator) override;
        // DISP_E_BADINDEX outside 1 to Count.
        HRESULT get_Item(LONG index, ISortField** sortField) override;
        HRESULT get_Count(LONG* count) override;
        HRESULT get_Parent(IReport** report) override;
        // A field of this report by object or formula form and a direction
        // of 0 or 1, else E_INVALIDARG; the group sort fields take a
        // summary only (30423). Returns no entry.
        HRESULT Add(VARIANT pFieldDefinition, LMSortDirection SortDirection) override;
        // E_INVALIDARG outside 1 to Count.
        HRESULT Delete(LONG index) override;
    };

    int16_t m_recordSorts;
    XSortFields m_xSortFields{this};
    CSSupportErrorInfoPart<CMSortFields> m_xSupportErrorInfo{this};
};
