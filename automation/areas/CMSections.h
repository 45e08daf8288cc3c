#pragma once
// A report's sections as an automation collection (ISections), in one of
// two scopes: every section of the report, in the report's list of
// sections, or the sections of one area. Items count from 1 and are named
// by position or by name (SectionNames.h): a section's own name (exactly
// in the report scope, without regard to case in an area), its full name
// ("RH", "GH2b"), and in an area also its section letters alone ("b").
// Add and Delete change the sections of an area; the report scope deletes
// too but adds nothing.
//
// Made per request; an area collection keeps its area's IArea referenced.
// It owns nothing of the model and reads it at each call: once the area or
// the report definition is gone every member answers E_POINTER.
#include "foundation/automation/CSCollection.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "platform/mfc/core/CString.h"
#include "typelib/Lumora/ISections.h"

#include <cstdint>

class RDArea;
class RDReportDefinition;
class RDReportDocument;
class RDSection;
struct IArea;

class CMSections : public CSCollection {
    DECLARE_DYNAMIC(CMSections)
public:
    // "Invalid section.": the only section of an area cannot be deleted.
    static constexpr uint32_t InvalidSectionStatus = 30420;

    // The report scope.
    explicit CMSections(CSDoc* document);
    // The scope of one area; takes a reference on `area`.
    CMSections(CSDoc* document, IArea* area);
    ~CMSections() override;

    GUID getDualIID() const override { return IID_ISections; }
    // The dual part, without a reference.
    ISections* getSections() { return &m_xSections; }

    CSCollection* createClone() override;
    // -1 once the area or the definition is gone.
    int32_t getCount() override;
    IDispatch* getItemDispatch(int32_t position) override;

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    bool isAreaScope() const { return m_areaScope != 0; }
    // The area of an area collection; none for the report scope or once
    // the area is gone.
    RDArea* getArea() const;
    RDReportDefinition* getDefinition() const;
    RDReportDocument* getReportDocument() const;
    // Whether the scope's model is there: the area, or the definition.
    bool isReachable() const;
    // The scope's number of sections and its section at `position` (1 to
    // the count).
    int32_t countSections() const;
    RDSection* sectionAt(int32_t position) const;
    // The position in the scope that a text names; 0 when it names none.
    int32_t findByName(const CString& name) const;
    // The section `index` names: E_POINTER when the scope's model is gone,
    // DISP_E_TYPEMISMATCH for a variant neither integer nor text,
    // DISP_E_BADINDEX for a name or position that names none.
    HRESULT resolveItem(const VARIANT& index, RDSection*& section) const;
    // The place after which Add puts its section (0: first), from its
    // optional argument; E_INVALIDARG outside 0 to the area's count.
    HRESULT resolvePlace(const RDArea& area, const VARIANT& index, int32_t& place) const;
    HRESULT add(const VARIANT& index, ISection** section);
    HRESULT remove(const VARIANT& index);

    struct XSections final : CSDualPart<CMSections, ISections> {
        using CSDualPart::CSDualPart;
        HRESULT get__NewEnum(IUnknown** enumerator) override;
        HRESULT get_Item(VARIANT index, ISection** section) override;
        HRESULT get_Count(LONG* count) override;
        // The area's IDispatch, or the report's for the report scope.
        HRESULT get_Parent(IDispatch** parent) override;
        // A new section of the area after the one the index names (a
        // position, a name or letters; none: after the last, 0: first).
        // E_INVALIDARG in the report scope.
        HRESULT Add(VARIANT index, ISection** section) override;
        // E_INVALIDARG for an index that names no section; the only section
        // of an area stays (30420).
        HRESULT Delete(VARIANT index) override;
    };

    IArea* m_area;
    int16_t m_areaScope;
    XSections m_xSections{this};
    CSSupportErrorInfoPart<CMSections> m_xSupportErrorInfo{this};
};
