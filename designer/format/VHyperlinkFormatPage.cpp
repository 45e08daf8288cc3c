/*
 * Shows and edits the hyperlink of the formatted objects through m_values, which decides the type,
 * the texts and which controls are usable. OnInitDialog opens the values from the sample's format,
 * creates the report-part children and then sets the controls by type; a type click and page
 * activation repeat that last step. OnApply reads the typed text and writes the values to the
 * sample's format. Report-part types also write the bookmark through their child window, while the
 * other types, except NonUniform, empty it. Formula edits go into the sample's format without
 * waiting for OnApply.
 */
#include "designer/format/VHyperlinkFormatPage.h"

#include "designer/format/FormatFormulaRequest.h"
#include "designer/format/FormulaButtonBitmap.h"
#include "designer/format/ReportObjectSample.h"
#include "fields/formulas/ConditionFormulas.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/Dialogs.h"
#include "platform/user/FileDialogs.h"
#include "platform/user/InputEvents.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDReportPartBookmark.h"

#include <array>

IMPLEMENT_DYNAMIC(VHyperlinkFormatPage, VObjectFormatPage)

namespace {

constexpr size_t hyperlinkPathLimit = 1024;
// The report-part types' hyperlink formulas are made in the group of
// hyperlink formulas, of value kind 6.
constexpr uint32_t reportPartFormulaValueKind = 6;

bool isReportPartType(uint32_t type)
{
    return type == HyperlinkFormatValues::ReportPartDrillDown || type == HyperlinkFormatValues::ReportObject;
}

} // namespace

VHyperlinkFormatPage::VHyperlinkFormatPage() : VObjectFormatPage(TemplateId) {}

VHyperlinkFormatPage::~VHyperlinkFormatPage() = default;

// Gathers what m_values must know about the selection when it opens. A missing sample, field
// definition or node list is allowed and gives no bookmark, no field name or zero candidates.
HyperlinkFormatValues::Target VHyperlinkFormatPage::target() const
{
    HyperlinkFormatValues::Target target;
    target.fieldObject = m_fieldObject != 0;
    target.reportPartsRefused = m_gridTarget != 0;
    target.editable = getReadOnlyState() != 1;
    target.hasReportDefinition = m_fieldManager != nullptr;
    target.drillDownCandidates = m_drillDownNodes ? static_cast<int32_t>(m_drillDownNodes->size()) : 0;
    const RDReportPartBookmark* bookmark = m_sample ? m_sample->getBookmark() : nullptr;
    target.hasReportPartBookmark = bookmark != nullptr;
    target.severalObjects = m_targetObject == nullptr;
    if (m_fieldDefinition)
        target.fieldName = m_fieldDefinition->getFormulaForm();
    return target;
}

BOOL VHyperlinkFormatPage::OnInitDialog()
{
    // The values are opened before the controls are set up because createReportPartChildren and
    // updateControlsForType both read them. Without a sample or format they keep their initial
    // state.
    if (const RDReportObjectFormat* format = m_sample ? m_sample->getObjectFormat() : nullptr)
        m_values.open(*format, target());
    const BOOL result = VObjectFormatPage::OnInitDialog();
    m_formulaButton.subclassDlgItem(static_cast<UINT>(FormulaButtonId), this);
    createReportPartChildren();
    updateControlsForType();
    return result;
}

BOOL VHyperlinkFormatPage::OnSetActive()
{
    const BOOL result = VObjectFormatPage::OnSetActive();
    updateControlsForType();
    return result;
}

void VHyperlinkFormatPage::createReportPartChildren()
{
    const RDReportObjectFormat* format = m_sample ? m_sample->getObjectFormat() : nullptr;
    ReportPartLinkSetup setup;
    setup.page = this;
    setup.bookmark = m_sample ? m_sample->getBookmark() : nullptr;
    setup.kind = format ? format->getHyperlinkKindValue() : HyperlinkFormatValues::NoHyperlink;
    setup.fieldManager = m_fieldManager;
    setup.nodes = m_drillDownNodes;
    setup.reportFileName = m_reportFileName;
    // The callback holds the page itself, which owns both children, so it must not be kept beyond
    // the child it is given to.
    setup.formulaEditor = [this](CString& text) { return editReportPartText(text); };
    m_drillDownChild = MakeReportPartLinkChild(HyperlinkFormatValues::ReportPartDrillDown, setup);
    m_reportObjectChild = MakeReportPartLinkChild(HyperlinkFormatValues::ReportObject, setup);

    RECT area{};
    RECT lower{};
    ::GetWindowRect(GetDlgItem(InformationGroupId), &area);
    ::GetWindowRect(GetDlgItem(HintGroupId), &lower);
    // The area runs from the top of the information group to the bottom of the hint group: 20 to
    // 120 and 130 to 200 give 20 to 200. These are screen coordinates until MapWindowPoints turns
    // the two corners into client ones.
    area.bottom = lower.bottom;
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
    for (ReportPartLinkChild* child : {m_drillDownChild.get(), m_reportObjectChild.get()}) {
        if (child) {
            ::SetWindowPos(child->window(), nullptr, area.left, area.top, area.right - area.left,
                area.bottom - area.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
        }
    }
    if (m_drillDownChild)
        m_drillDownChild->setReadOnly(!m_values.reportPartsUsable());
}

// Callers must test for null, which means either a type without a child or a child that was not
// made.
ReportPartLinkChild* VHyperlinkFormatPage::shownReportPartChild() const
{
    switch (m_values.type()) {
    case HyperlinkFormatValues::ReportPartDrillDown:
        return m_drillDownChild.get();
    case HyperlinkFormatValues::ReportObject:
        return m_reportObjectChild.get();
    default:
        return nullptr;
    }
}

// Turns the text into a temporary formula, lets the workshop edit it and hands its text back. The
// result tells whether the workshop reported a change; if no formula can be created, it is false
// and the workshop does not open.
bool VHyperlinkFormatPage::editReportPartText(CString& text)
{
    RDFormulaFieldDefinition* formula = nullptr;
    if (CreateConditionFormulaField(m_fieldManager, text, reportPartFormulaValueKind, HyperlinkAttributeId,
            m_targetObject, formula) != 0 || !formula)
        return false;
    // A text that is no formula is taken as the string it says.
    if (!text.IsEmpty() && formula->compile() != 0) {
        // A nonzero compile means failure, so a text such as Sales, if it does not compile,
        // becomes the string literal "Sales" and is compiled again.
        CString quoted = u"\"";
        quoted += text;
        quoted += u"\"";
        formula->setFormulaText(quoted, formula->getSyntax());
        (void)formula->compile();
    }
    FormatFormulaRequest request = formulaRequest(formula, FormulaValueKind, HyperlinkAttributeId);
    const bool changed = RunFormulaWorkshop(request) != 0;
    // After a change the request may hold another formula or null; null gives an empty text.
    RDFormulaFieldDefinition* left = changed ? request.formula : formula;
    // The text is read before the uses are released below. A second formula gets its own release,
    // and the test against the first keeps one use from being released twice.
    text = left ? left->getFormulaText() : CString();
    if (left && left != formula)
        left->releaseUse();
    formula->releaseUse();
    return changed;
}

void VHyperlinkFormatPage::updateControlsForType()
{
    if (!m_hWnd)
        return;
    const int32_t checked = m_values.checkedType();
    // BM_SETCHECK does not clear the other radios of a group, so each is set or cleared here. Type
    // 3 has ID 0 and is skipped, and a checkedType that matches no index leaves them all clear.
    for (int32_t type = 0; type < 9; ++type) {
        if (const int id = TypeRadioIds[type])
            SendDlgItemMessageW(m_hWnd, id, BM_SETCHECK, type == checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    auto enable = [this](int id, bool enabled) {
        if (HWND control = GetDlgItem(id))
            ::EnableWindow(control, enabled ? TRUE : FALSE);
    };
    auto show = [this](int id, bool shown) {
        if (HWND control = GetDlgItem(id))
            ::ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
    };
    enable(TypeRadioIds[HyperlinkFormatValues::WebsiteField], m_values.fieldValueTypesEnabled());
    enable(TypeRadioIds[HyperlinkFormatValues::EmailField], m_values.fieldValueTypesEnabled());
    enable(TypeRadioIds[HyperlinkFormatValues::ReportPartDrillDown], m_values.drillDownEnabled());
    enable(TypeRadioIds[HyperlinkFormatValues::ReportObject], m_values.reportObjectEnabled());
    // Label ID 0 marks a type without a text: the label and the edit are then both hidden.
    const uint32_t label = m_values.labelId();
    show(LabelId, label != 0);
    if (label) {
        CString text;
        text.LoadString(label);
        ::SetWindowTextW(GetDlgItem(LabelId), text.GetString());
    }
    if (HWND edit = GetDlgItem(TextEditId)) {
        ::SetWindowTextW(edit, m_values.text().GetString());
        ::SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(m_values.text().GetLength()), m_values.text().GetLength());
    }
    show(TextEditId, label != 0);
    enable(TextEditId, m_values.textEnabled());
    enable(FormulaButtonId, m_values.formulaButtonEnabled());
    updateFormulaButton();
    enable(BrowseId, m_values.browseEnabled());
    show(IconId, m_values.iconId() != 0);
    CString hint;
    if (m_values.hintId())
        hint.LoadString(m_values.hintId());
    ::SetWindowTextW(GetDlgItem(HintId), hint.GetString());
    // A report-part type shows its child in place of the page's own controls.
    const ReportPartLinkChild* shown = shownReportPartChild();
    for (const int id : {LabelId, TextEditId, FormulaButtonId, BrowseId, IconId}) {
        if (shown)
            show(id, false);
    }
    for (const int id : {HintId, InformationGroupId, HintGroupId})
        show(id, shown == nullptr);
    for (const ReportPartLinkChild* child : {m_drillDownChild.get(), m_reportObjectChild.get()}) {
        if (child)
            ::ShowWindow(child->window(), child == shown ? SW_SHOW : SW_HIDE);
    }
}

void VHyperlinkFormatPage::readText()
{
    if (m_values.textEnabled())
        m_values.setText(CString(ControlText(GetDlgItem(TextEditId))));
}

void VHyperlinkFormatPage::browseForFile()
{
    // The buffer begins with zeros, which tells the dialog that there is no initial file name; its
    // 1024 units include the terminator.
    std::array<char16_t, hyperlinkPathLimit> path{};
    CString filter;
    filter.LoadString(BrowseFilterId);
    // The resource separates names and patterns with bars, while the dialog wants nulls and a
    // double null at the end. A string like A|*.a| becomes A, null, *.a, null, and c_str()
    // supplies the last null. The string must live until the dialog returns.
    std::u16string pairs(filter.GetString());
    for (char16_t& unit : pairs) {
        if (unit == u'|')
            unit = u'\0';
    }
    OPENFILENAMEW dialog;
    dialog.hwndOwner = m_hWnd;
    dialog.lpstrFilter = pairs.c_str();
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    // Cancel and failure both return zero and leave the values and the edit as they were.
    if (!GetOpenFileNameW(&dialog))
        return;
    CString chosen(path.data());
    if (!m_reportFileName.IsEmpty())
        chosen = HyperlinkFormatValues::makeRelativePath(m_reportFileName, chosen);
    m_values.setText(chosen);
    if (HWND edit = GetDlgItem(TextEditId)) {
        ::SetWindowTextW(edit, chosen.GetString());
        ::SendMessageW(edit, EM_SETSEL, 0, -1);
    }
}

void VHyperlinkFormatPage::editFormula()
{
    RDReportObjectFormat* format = m_sample ? m_sample->getObjectFormat() : nullptr;
    if (!format)
        return;
    // The old pointer is kept for comparison after the workshop. The cast gives null if there is
    // no formula or it is of another class.
    auto* const before = dynamic_cast<RDFormulaFieldDefinition*>(format->getHyperlinkConditionFormula());
    RDFormulaFieldDefinition* formula = before;
    editConditionFormula(formula, FormulaValueKind, HyperlinkAttributeId);
    // The format takes over the workshop's use. A cancelled workshop hands
    // back the format's own formula and changes nothing: a selection whose
    // formulas differ keeps each object's.
    if (formula != before) {
        format->setSetMask(format->getSetMask() | HyperlinkFormatValues::HyperlinkFormulaBit);
        format->setHyperlinkConditionFormula(formula);
    }
    updateFormulaButton();
}

void VHyperlinkFormatPage::updateFormulaButton()
{
    const RDReportObjectFormat* format = m_sample ? m_sample->getObjectFormat() : nullptr;
    if (!format || !m_formulaButton.m_hWnd)
        return;
    const uint32_t type = m_values.type();
    const bool fieldValue = type == HyperlinkFormatValues::WebsiteField || type == HyperlinkFormatValues::EmailField;
    const bool dropped = m_values.formulaDropped();
    const auto* formula =
        dropped ? nullptr : dynamic_cast<const RDFormulaFieldDefinition*>(format->getHyperlinkConditionFormula());
    // The mixed picture needs all three: a formula that is not dropped, a type other than the
    // field-value ones, and a format that does not carry the formula bit.
    const bool mixed = !dropped && !fieldValue && !format->carries(HyperlinkFormatValues::HyperlinkFormulaBit);
    (void)SetFormulaButtonBitmap(formula, m_formulaButton, mixed);
}

BOOL VHyperlinkFormatPage::OnCmdMsg(UINT id, int code)
{
    if (code == BN_CLICKED) {
        for (uint32_t type = 0; type < 9; ++type) {
            // The test for 0 keeps a command with ID 0 from being taken for type 3, which has no
            // radio.
            if (TypeRadioIds[type] != 0 && static_cast<int>(id) == TypeRadioIds[type]) {
                m_values.chooseType(type);
                updateControlsForType();
                return TRUE;
            }
        }
        if (id == BrowseId) {
            browseForFile();
            return TRUE;
        }
        if (id == FormulaButtonId) {
            editFormula();
            return TRUE;
        }
    }
    return VObjectFormatPage::OnCmdMsg(id, code);
}

BOOL VHyperlinkFormatPage::OnApply()
{
    RDReportObjectFormat* format = m_sample ? m_sample->getObjectFormat() : nullptr;
    // A page that was never opened has no window and unopened values; the test keeps those out of
    // the format.
    if (format && m_hWnd) {
        readText();
        m_values.applyTo(*format);
        const uint32_t type = m_values.type();
        // Report-part types leave here, before the code below can clear the bookmark they have
        // just written.
        if (isReportPartType(type)) {
            applyReportPart(*format);
            return VObjectFormatPage::OnApply();
        }
        const bool linkKept = type == HyperlinkFormatValues::NonUniform;
        if (RDReportPartBookmark* bookmark = m_sample->getBookmark(); bookmark && !linkKept) {
            // A link of the page's own types replaces a report-part link.
            if (!bookmark->getReportURI().IsEmpty() || !bookmark->getReportObjectName().IsEmpty()
                || !bookmark->getDataContext().IsEmpty()) {
                bookmark->clear();
                m_sample->setBookmarkChanged(true);
            }
            // With several objects the change is marked even when the sample's own bookmark was
            // already empty.
            if (!m_targetObject)
                m_sample->setBookmarkChanged(true);
        }
    }
    return VObjectFormatPage::OnApply();
}

// Must run after applyTo, because the kind stored here has to be the final one. The child's
// resultKind replaces the chosen type; without a child the type itself is stored.
void VHyperlinkFormatPage::applyReportPart(RDReportObjectFormat& format)
{
    uint32_t kind = m_values.type();
    if (ReportPartLinkChild* child = shownReportPartChild()) {
        if (child->applyToBookmark())
            m_sample->setBookmarkChanged(true);
        kind = child->resultKind();
    }
    format.setHyperlinkKindValue(kind);
}

BOOL VHyperlinkFormatPage::PreTranslateMessage(MSG* msg)
{
    // The high bit of GetKeyState means that the key is down. The message still goes on to the
    // base class after the child's paste.
    const bool paste = msg->message == WM_KEYDOWN && msg->wParam == 'V' && (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (paste) {
        if (ReportPartLinkChild* child = shownReportPartChild())
            child->paste();
    }
    return VObjectFormatPage::PreTranslateMessage(msg);
}
