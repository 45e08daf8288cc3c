#pragma once
// The frame of the collections of a report's field definitions (formulas,
// group names, SQL expressions, parameters, summaries, running totals):
// made per request over a document, owning nothing of the model, and
// reading Count and the items from the report's field manager at each call,
// so that every collection and enumerator sees definitions added or deleted
// by any road. They never become orphans: without a report definition the
// members answer E_POINTER.
//
// Writing a collection (CMThingFieldDefinitions, dual IThingFieldDefinitions
// with items IThingFieldDefinition):
//   - derive from CMFieldDefinitionCollection; the constructor takes the
//     document and installs the kind's proxy maker;
//   - getDualIID answers IID_IThingFieldDefinitions; GetInterfaceHook
//     answers it and IID_IDispatch with the dual part, ISupportErrorInfo
//     with a CSSupportErrorInfoPart, and chains here (IEnumVARIANT);
//   - supply getItemIID (IID_IThingFieldDefinition), countFields and
//     fieldAt over the field manager, and createClone as
//     `return finishClone(new (std::nothrow) CMThingFieldDefinitions(m_document));`;
//   - the dual part's common members are one line each:
//     `return outer()->getCountMember(count);`,
//     `return outer()->getItemMember(index, reinterpret_cast<void**>(field));`,
//     `return outer()->getParentMember(report);`,
//     `return outer()->newEnumMember(enumerator);`;
//   - Add and Delete open with reachFieldsForChange and end with
//     finishFieldChange, which clears the command history, so that no undo
//     step refers to a definition that was destroyed.
#include "foundation/automation/CSCollection.h"

#include <cstdint>

class RDFieldDefinition;
class RDFieldManager;
class RDReportDocument;
struct IReport;

class CMFieldDefinitionCollection : public CSCollection {
    DECLARE_DYNAMIC(CMFieldDefinitionCollection)
public:
    explicit CMFieldDefinitionCollection(CSDoc* document) : CSCollection(document) {}

    // The report document; none when the collection's document is not one.
    RDReportDocument* getReportDocument() const;
    // The field manager of the report definition; E_POINTER without one.
    HRESULT reachFields(RDFieldManager*& fields) const;
    // As reachFields, then E_ACCESSDENIED while the document takes no
    // automation edits.
    HRESULT reachFieldsForChange(RDFieldManager*& fields) const;
    // After an Add or a Delete: the command history emptied (its failure
    // returned, as error info for `iid`), the views told with `hint`, the
    // document marked modified.
    HRESULT finishFieldChange(REFIID iid, int32_t hint) const;

    // The interface of the items (the kind's dual interface).
    virtual GUID getItemIID() const = 0;
    // The number of definitions of the kind, and the one at `index` (0 to
    // count - 1; null past the end).
    virtual int32_t countFields(RDFieldManager& fields) const = 0;
    virtual RDFieldDefinition* fieldAt(RDFieldManager& fields, int32_t index) const = 0;

    int32_t getCount() override;
    IDispatch* getItemDispatch(int32_t position) override;

    // The common members, each under the automation lock with its out
    // value cleared first (E_POINTER without one).
    HRESULT getCountMember(LONG* count) const;
    // From 1; DISP_E_BADINDEX outside 1 to Count; the item's proxy asked
    // for getItemIID.
    HRESULT getItemMember(LONG index, void** item) const;
    HRESULT getParentMember(IReport** report) const;
    // A fresh collection of the same kind; E_OUTOFMEMORY without one.
    HRESULT newEnumMember(IUnknown** enumerator);

protected:
    // The clone's creator reference taken; null (nothing to release) for
    // null.
    static CSCollection* finishClone(CMFieldDefinitionCollection* clone);
    // The item asked for `iid` into `out`.
    static HRESULT queryField(RDFieldDefinition& field, REFIID iid, void** out);
};
