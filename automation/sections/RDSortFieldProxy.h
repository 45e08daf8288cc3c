#pragma once
// The automation object of one sort field (ISortField): the field sorted on
// and the direction, ascending or descending. A record sort field takes any
// field of its report, a group sort field only a summary.
//
// It holds its sort field and the field's document by plain pointer; once
// the sort field is gone every member answers E_POINTER. A change is
// refused while the report prints (E_ACCESSDENIED; reading the field too),
// keeps the command history, marks the document modified and tells its
// views (change 1022), also when the value stays the same.
#include "foundation/automation/CSProxy.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "platform/com/ErrorInfo.h"
#include "typelib/Lumora/ISortField.h"

#include <cstdint>

class RDFieldDefinition;
class RDReportDocument;
class RDSortField;

class RDSortFieldProxy : public CSProxy {
    DECLARE_DYNAMIC(RDSortFieldProxy)
public:
    // The change the views hear of every change to a sort field or list.
    static constexpr int32_t HintSortFieldsChanged = 1022;
    // "Error in File %1s:\nInvalid summary field." for a group sort field
    // given a field that is not a summary.
    static constexpr uint32_t InvalidSummaryFieldStatus = 30423;

    explicit RDSortFieldProxy(RDSortField* sortField);

    // Makes every sort field hand out an RDSortFieldProxy as its automation
    // object. Idempotent; the sort-field collections call it before they
    // hand out any entry.
    static void install();

    GUID getDualIID() const override { return IID_ISortField; }
    // The dual part, without a reference.
    ISortField* getSortFieldInterface() { return &m_xSortField; }
    // The sort field; none for an orphan.
    RDSortField* getSortField() const;

    // What the sort fields and their collections share: the two directions
    // a sort field takes, whether `field` may be sorted on in `document`'s
    // list of that kind (a field of this report, a summary for the group
    // sort fields), and the end of every change: modified, then change
    // 1022 without a record.
    static bool isSortFieldDirection(LMSortDirection direction);
    static bool belongsToReport(const RDFieldDefinition& field, const RDReportDocument& document);
    static bool suitsSortList(const RDFieldDefinition& field, bool recordSorts);
    static void finishSortFieldChange(RDReportDocument& document);

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    // The sort field's report document; E_POINTER for an orphan.
    HRESULT reach(RDSortField*& sortField, RDReportDocument*& document) const;
    // As reach, and E_ACCESSDENIED while the report prints.
    HRESULT reachForChange(RDSortField*& sortField, RDReportDocument*& document) const;
    // Whether the sort field is one of its report's record sort fields.
    static bool isRecordSortField(const RDSortField& sortField, const RDReportDocument& document);
    HRESULT getParent(IReport** report) const;
    HRESULT getSortDirection(LMSortDirection* direction) const;
    HRESULT putSortDirection(LMSortDirection direction);
    HRESULT getField(IDispatch** field) const;
    HRESULT putField(IDispatch* field);

    struct XSortField final : CSDualPart<RDSortFieldProxy, ISortField> {
        using CSDualPart::CSDualPart;
        HRESULT get_Parent(IReport** report) override;
        HRESULT get_SortDirection(LMSortDirection* direction) override;
        // Ascending (0) or descending (1), else E_INVALIDARG.
        HRESULT put_SortDirection(LMSortDirection direction) override;
        // The field's automation object; null for a sort field without one.
        HRESULT get_Field(IDispatch** field) override;
        // A field definition of this report (E_INVALIDARG otherwise); a
        // group sort field takes a summary only (30423).
        HRESULT put_Field(IDispatch* field) override;
    };

    XSortField m_xSortField{this};
    CSSupportErrorInfoPart<RDSortFieldProxy> m_xSupportErrorInfo{this};
};
