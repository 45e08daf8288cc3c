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
#include "automation/shared/WithoutExceptions.h"
#include "foundation/automation/VariantHelpers.h"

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

    // The first item whose plain name (without the kind's prefix) is
    // `name`, compared without regard to case; none for an empty name.
    RDFieldDefinition* findByPlainName(RDFieldManager& fields, const CString& name) const;
    // The definition a Delete's `index` names: a 16- or 32-bit integer
    // (also by reference) from 1 (DISP_E_BADINDEX outside 1 to Count), or a
    // non-empty BSTR (also by reference) that `byName(fields, name)` finds.
    // S_FALSE, `found` null, for any other index, an empty name or a name
    // that finds nothing.
    template <class ByName>
    HRESULT pickField(RDFieldManager& fields, const VARIANT& index, ByName byName, RDFieldDefinition*& found) const
    {
        found = nullptr;
        if (IsVariantIntegerLike(index)) {
            const LONG position = VariantToLong(index);
            if (position < 1 || position > countFields(fields))
                return DISP_E_BADINDEX;
            found = fieldAt(fields, position - 1);
        } else if (IsVariantStringLike(index)) {
            const CString name = VariantToCString(index);
            found = name.IsEmpty() ? nullptr : byName(fields, name);
        }
        return found ? S_OK : S_FALSE;
    }

    // Memory that runs out while names and texts are copied is
    // E_OUTOFMEMORY (WithoutExceptions).
    template <class Call> static HRESULT withoutExceptions(Call call) { return WithoutExceptions(call); }

protected:
    // The clone's creator reference taken; null (nothing to release) for
    // null.
    static CSCollection* finishClone(CMFieldDefinitionCollection* clone);
    // The item asked for `iid` into `out`.
    static HRESULT queryField(RDFieldDefinition& field, REFIID iid, void** out);
};
