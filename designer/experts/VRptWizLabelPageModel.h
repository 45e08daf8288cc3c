#pragma once
// What the mailing-labels wizard's label page edits: the label type (entry
// 0 "User-Defined Label", then one entry per label definition), the label
// size, the gaps, the page margins and the printing direction, all kept in
// the wizard's label layout and margins; and how many labels fit across
// and down the page. Choosing a type copies its margins and layout;
// typing a value makes the label user-defined.
#include "automation/designer/ReportWizardInfo.h"
#include "designer/experts/VMailingLabelList.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDReportDefinition;

class VRptWizLabelPageModel {
public:
    // "User-Defined Label"
    static constexpr UINT UserDefinedText = 16949;
    // The units after the values: "in", "cm".
    static constexpr UINT InchText = 16831;
    static constexpr UINT CentimetreText = 16832;

    // The page's eight values in the order of its edits.
    enum Value : int32_t { Width, Height, HorizontalGap, VerticalGap, TopMargin, LeftMargin, BottomMargin, RightMargin,
        ValueCount };

    // `labels` is the page's list; both must outlive the model.
    VRptWizLabelPageModel(ReportWizardInfo& info, VMailingLabelList& labels) : m_info(info), m_labels(labels) {}

    // After the list is loaded: the entry of the wizard's layout names
    // (name and second name), else entry 0; the counts worked out.
    void initialise(RDReportDefinition* definition);

    int32_t getTypeCount() const { return m_labels.getSize() + 1; }
    CString getTypeText(int32_t entry) const;
    int32_t getTypeSelection() const { return m_type; }
    // Entries 1 and up copy their definition's margins and layout; entry 0
    // keeps the values.
    void chooseType(int32_t entry, RDReportDefinition* definition);

    int32_t getValue(Value value) const;
    // A value typed (when its edit loses the focus): the label becomes
    // user-defined and the counts are worked out again.
    void setValue(Value value, int32_t twips, RDReportDefinition* definition);

    // 0 across then down, 1 down then across.
    int32_t getDirection() const { return m_info.labelLayout.printingDirection != 0 ? 1 : 0; }
    // When the page's values are taken: the direction, and for a
    // user-defined label no layout names.
    void exchange(int32_t direction);

    int16_t getAcross() const { return m_across; }
    int16_t getDown() const { return m_down; }
    void recount(RDReportDefinition* definition);

    // Inches when the default field format settings say so or there are
    // none; else centimetres.
    static bool usesInches();
    static UINT unitTextId() { return usesInches() ? InchText : CentimetreText; }

    // The labels that fit across and down the page of `definition` inside
    // the margins (0 without a printer page or a label size).
    static int32_t labelsAcrossPage(RDReportDefinition* definition, const std::array<int32_t, 4>& margins,
        const RDMultiColumnInfo& layout);
    static int32_t labelsDownPage(RDReportDefinition* definition, const std::array<int32_t, 4>& margins,
        const RDMultiColumnInfo& layout);

private:
    ReportWizardInfo& m_info;
    VMailingLabelList& m_labels;
    int32_t m_type = 0;
    int16_t m_across = 1;
    int16_t m_down = 0;
};
