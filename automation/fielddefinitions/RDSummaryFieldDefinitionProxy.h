#pragma once
// The automation object of a summary (ISummaryFieldDefinition): its
// operation, its fields, where it is taken and its percentage settings.
// Puts and changing methods change the model at once, tell the document's
// views (hint 1027) and mark it modified; they leave the command history
// alone.
//
// A percentage summary shows its numerator and its denominator, which the
// proxy holds (a use each). For a summary of a group or of the report they
// are two summaries of their own: the operation over the field at the
// summary's own place, and at the place of its base level. For a summary of
// a cross-tab or of a chart's value grid the numerator is a summary the
// grid takes, and the denominator the field the grid's base level groups on
// (none for the grand total). They are built when the proxy is made and
// when the summary becomes a percentage. A build that fails leaves the
// proxy in place; the members that need them try again and report the
// build's own status.
#include "automation/shared/RDFieldDefinitionProxy.h"
#include "typelib/Lumora/ISummaryFieldDefinition.h"

class RDAreaPair;
class RDFieldDefinition;
class RDSummaryFieldDefinition;
class RDSummaryGrid;

class RDSummaryFieldDefinitionProxy : public RDFieldDefinitionProxy {
    DECLARE_DYNAMIC(RDSummaryFieldDefinitionProxy)
public:
    static constexpr int32_t HintSummaryChanged = 1027;

    explicit RDSummaryFieldDefinitionProxy(RDSummaryFieldDefinition* field);
    // Gives back the two percentage summaries while the summary is there (an
    // orphan's went with the report).
    ~RDSummaryFieldDefinitionProxy() override;

    // Makes every summary hand out this proxy. Idempotent; whatever hands
    // out summaries calls it first.
    static void install();

    GUID getDualIID() const override { return IID_ISummaryFieldDefinition; }

    // A summary is a percentage with its percentage flag set or a grid
    // percentage direction.
    static bool isPercentage(const RDSummaryFieldDefinition& summary);
    // The place of the base level: the report's pair below 1, else the pair
    // of group `level`; none past the groups.
    static RDAreaPair* baseAreaPair(const RDSummaryFieldDefinition& summary, int32_t level);

    // The cross-tab or value grid a summary of those places is taken in;
    // a cross-tab summary no grid claimed yet is found among the report's
    // cross-tabs (the first that shows it) and claimed by it.
    static RDSummaryGrid* gridOf(RDSummaryFieldDefinition& summary);

    // Forgets both percentage summaries, then, for a percentage, makes the
    // numerator and the denominator and holds them. 14596 for a place the
    // summaries cannot be made for or a grid base level the grid does not
    // have, the field manager's or the grid's status otherwise.
    [[nodiscard]] uint32_t buildPercentageSummaries();
    RDSummaryFieldDefinition* getNumeratorSummary() const { return m_numerator; }
    RDFieldDefinition* getDenominatorSummary() const { return m_denominator; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    template <class Body> HRESULT readSummary(Body body) const;
    template <class Body> HRESULT changeSummary(Body body);
    // A percentage whose two summaries are missing builds them; the build's
    // status as this interface's error.
    HRESULT ensurePercentageSummaries(const RDSummaryFieldDefinition& summary);
    void releasePercentageSummaries();
    // Holds `field` as the denominator instead of the one held before.
    void replaceDenominator(RDFieldDefinition* field);
    [[nodiscard]] uint32_t buildReportPercentage(RDSummaryFieldDefinition& summary);
    [[nodiscard]] uint32_t buildGridPercentage(RDSummaryFieldDefinition& summary);
    // The field objects that show the summary take a percent format, or
    // their plain one back.
    [[nodiscard]] uint32_t refreshPercentFormats(RDSummaryFieldDefinition& summary, bool percentage);
    // Of a grid or chart percentage given `field` as its base: the level
    // whose groups are made on a field of the same formula form; 0 for no
    // field, -1 for a field the grid does not group on.
    static int32_t gridBaseLevel(RDSummaryFieldDefinition& summary, const RDFieldDefinition* field);

    HRESULT getArea(IArea** area, bool header) const;
    HRESULT getSummarizedField(IDispatch** field, bool secondary);
    HRESULT setSummarizedField(VARIANT value);
    HRESULT setSecondarySummarizedField(VARIANT value);
    HRESULT putSummaryType(LMSummaryType type);

    struct XSummaryFieldDefinition final : CSDualPart<RDSummaryFieldDefinitionProxy, ISummaryFieldDefinition> {
        using CSDualPart::CSDualPart;
        HRESULT get_Kind(LMFieldKind* kind) override;
        HRESULT get_ValueType(LMFieldValueType* type) override;
        HRESULT get_NumberOfBytes(SHORT* bytes) override;
        HRESULT get_Name(BSTR* name) override;
        HRESULT get_Value(VARIANT* value) override;
        // 19 for a percentage, else the operation.
        HRESULT get_SummaryType(LMSummaryType* type) override;
        HRESULT get_Parent(IReport** report) override;
        HRESULT get_PreviousValue(VARIANT* value) override;
        HRESULT get_NextValue(VARIANT* value) override;
        // The areas of the summary's area pair; null without one.
        HRESULT get_HeaderArea(IArea** area) override;
        HRESULT get_FooterArea(IArea** area) override;
        // For a percentage its numerator summary, else the summarized field.
        HRESULT get_SummarizedField(IDispatch** field) override;
        // A summary for a percentage, a field that is no summary otherwise.
        HRESULT SetSummarizedField(VARIANT field) override;
        // For a percentage its denominator summary, else the second field.
        HRESULT get_SecondarySummarizedField(IDispatch** field) override;
        // Null clears; for a report percentage a summary whose level
        // becomes the base level, for a grid or chart percentage a field
        // the grid groups on (E_INVALIDARG for any other).
        HRESULT SetSecondarySummarizedField(VARIANT field) override;
        HRESULT get_SummaryOperationParameter(LONG* parameter) override;
        // 0 to 65535, else E_INVALIDARG.
        HRESULT put_SummaryOperationParameter(LONG parameter) override;
        // 30506 from 20 on, 31442 for a type the field does not fit. The
        // field objects showing a summary that becomes or stops being a
        // percentage take the percent format or their plain one back; a
        // percentage that cannot be built is not taken.
        HRESULT put_SummaryType(LMSummaryType type) override;
        HRESULT get_ForCrossTab(VARIANT_BOOL* value) override;
        HRESULT get_HierarchicalSummaryType(LMHierarchicalSummaryType* type) override;
        // 0 or 1, else E_INVALIDARG.
        HRESULT put_HierarchicalSummaryType(LMHierarchicalSummaryType type) override;
    };

    RDSummaryFieldDefinition* m_numerator = nullptr;
    RDFieldDefinition* m_denominator = nullptr;
    XSummaryFieldDefinition m_xSummaryFieldDefinition{this};
    CSSupportErrorInfoPart<RDSummaryFieldDefinitionProxy> m_xSupportErrorInfo{this};
};
