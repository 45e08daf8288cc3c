/*
 * Keeps the label type, sizes, gaps and margins of a mailing label and works out how many labels
 * the page holds. Nothing is buffered: a chosen definition or a typed value goes straight into the
 * shared ReportWizardInfo, and recount then derives the counts from it. initialise needs the label
 * list loaded, since it matches the record's layout names against that list. exchange comes last,
 * storing the direction and settling whether the names stay.
 */
#include "designer/experts/VRptWizLabelPageModel.h"

#include "foundation/printers/Printer.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "report/definition/RDReportDefinition.h"

namespace {

void labelPageCopyItem(const VMailingLabelListItem& item, ReportWizardInfo& info)
{
    // The whole layout is replaced, so the printing direction and both names come from the
    // definition too; the names are what lets initialise find the entry again.
    info.labelLayout = item.getMultiColumnInfo();
    for (size_t margin = 0; margin < info.margins.size(); ++margin)
        info.margins[margin] = item.getMargin(static_cast<VMailingLabelListItem::Margin>(margin));
}

// The page's printable size in twips; 0 by 0 without a printer page.
SIZE labelPagePaper(RDReportDefinition* definition)
{
    SIZE paper{0, 0};
    if (definition)
        definition->getPrintablePageWidth(paper);
    return paper;
}

// A margin not set yet takes no room.
int64_t labelPageMargin(const std::array<int32_t, 4>& margins, VMailingLabelListItem::Margin margin)
{
    return margins[margin] == ReportWizardInfo::MarginNotSet ? 0 : margins[margin];
}

// How many cells of `size` with `gap` between them fit in `room`.
int32_t labelPageFit(int64_t room, int32_t size, int32_t gap)
{
    // Keeps a zero step out of the division below. Room below zero, when the margins exceed the
    // paper, also ends here as 0.
    if (size <= 0 || room < size)
        return 0;
    // 64 bits keep size plus gap from overflowing, and a negative gap counts as none.
    const int64_t step = static_cast<int64_t>(size) + (gap > 0 ? gap : 0);
    // The first label needs no gap before it, so only the others are counted in steps: room 11000,
    // size 3000 and gap 200 give 8000 / 3200 + 1 = 3.
    return static_cast<int32_t>((room - size) / step + 1);
}

} // namespace

void VRptWizLabelPageModel::initialise(RDReportDefinition* definition)
{
    m_type = 0;
    for (int32_t i = 0; i < m_labels.getSize(); ++i) {
        const RDMultiColumnInfo& layout = m_labels.getItem(i)->getMultiColumnInfo();
        // An empty name never matches, so a label whose names exchange cleared comes back as entry
        // 0. The first match wins, and only the selection changes: the record keeps its own
        // values.
        if (!m_info.labelLayout.name.IsEmpty() && layout.name == m_info.labelLayout.name
            && layout.secondText == m_info.labelLayout.secondText) {
            m_type = i + 1;
            break;
        }
    }
    recount(definition);
}

CString VRptWizLabelPageModel::getTypeText(int32_t entry) const
{
    CString text;
    if (entry == 0)
        (void)text.LoadString(UserDefinedText);
    else if (entry > 0 && entry < getTypeCount())
        text = m_labels.getItem(entry - 1)->getDisplayName();
    return text;
}

void VRptWizLabelPageModel::chooseType(int32_t entry, RDReportDefinition* definition)
{
    if (entry < 0 || entry >= getTypeCount())
        return;
    m_type = entry;
    if (entry > 0)
        labelPageCopyItem(*m_labels.getItem(entry - 1), m_info);
    recount(definition);
}

// Margins are returned as stored, so one not set yet comes back as MarginNotSet and not as the 0
// the counts use.
int32_t VRptWizLabelPageModel::getValue(Value value) const
{
    const RDMultiColumnInfo& layout = m_info.labelLayout;
    switch (value) {
    case Width:
        return layout.detailWidth;
    case Height:
        return layout.detailHeight;
    case HorizontalGap:
        return layout.horizontalGap;
    case VerticalGap:
        return layout.verticalGap;
    case TopMargin:
        return m_info.margins[VMailingLabelListItem::Top];
    case LeftMargin:
        return m_info.margins[VMailingLabelListItem::Left];
    case BottomMargin:
        return m_info.margins[VMailingLabelListItem::Bottom];
    case RightMargin:
        return m_info.margins[VMailingLabelListItem::Right];
    default:
        return 0;
    }
}

void VRptWizLabelPageModel::setValue(Value value, int32_t twips, RDReportDefinition* definition)
{
    RDMultiColumnInfo& layout = m_info.labelLayout;
    switch (value) {
    case Width:
        layout.detailWidth = twips;
        break;
    case Height:
        layout.detailHeight = twips;
        break;
    case HorizontalGap:
        layout.horizontalGap = twips;
        break;
    case VerticalGap:
        layout.verticalGap = twips;
        break;
    case TopMargin:
        m_info.margins[VMailingLabelListItem::Top] = twips;
        break;
    case LeftMargin:
        m_info.margins[VMailingLabelListItem::Left] = twips;
        break;
    case BottomMargin:
        m_info.margins[VMailingLabelListItem::Bottom] = twips;
        break;
    case RightMargin:
        m_info.margins[VMailingLabelListItem::Right] = twips;
        break;
    default:
        // Returns before the type is touched, so an unknown value changes nothing.
        return;
    }
    // The layout's names stay until exchange clears them; initialise run before that would select
    // the named entry again.
    m_type = 0;
    recount(definition);
}

void VRptWizLabelPageModel::exchange(int32_t direction)
{
    m_info.labelLayout.printingDirection = direction != 0 ? 1 : 0;
    if (m_type == 0) {
        m_info.labelLayout.name = CString();
        m_info.labelLayout.secondText = CString();
    }
}

void VRptWizLabelPageModel::recount(RDReportDefinition* definition)
{
    m_across = static_cast<int16_t>(labelsAcrossPage(definition, m_info.margins, m_info.labelLayout));
    m_down = static_cast<int16_t>(labelsDownPage(definition, m_info.margins, m_info.labelLayout));
}

bool VRptWizLabelPageModel::usesInches()
{
    const VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    return !settings || settings->getMeasurementUnit() == VDefaultFieldFormatSettings::InchUnit;
}

int32_t VRptWizLabelPageModel::labelsAcrossPage(RDReportDefinition* definition, const std::array<int32_t, 4>& margins,
    const RDMultiColumnInfo& layout)
{
    // Widened to 64 bits before the margins are subtracted, so large values cannot overflow.
    const int64_t room = static_cast<int64_t>(labelPagePaper(definition).cx)
        - labelPageMargin(margins, VMailingLabelListItem::Left)
        - labelPageMargin(margins, VMailingLabelListItem::Right);
    return labelPageFit(room, layout.detailWidth, layout.horizontalGap);
}

int32_t VRptWizLabelPageModel::labelsDownPage(RDReportDefinition* definition, const std::array<int32_t, 4>& margins,
    const RDMultiColumnInfo& layout)
{
    const int64_t room = static_cast<int64_t>(labelPagePaper(definition).cy)
        - labelPageMargin(margins, VMailingLabelListItem::Top)
        - labelPageMargin(margins, VMailingLabelListItem::Bottom);
    return labelPageFit(room, layout.detailHeight, layout.verticalGap);
}
