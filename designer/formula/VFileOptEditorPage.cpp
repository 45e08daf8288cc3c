/*
 * Keeps the page's controls, its sample and the formula editor options in step through one model.
 * loadFromOptions fills the model, the first activation copies it into the controls, and
 * notifications from the controls then change the model and repaint the sample. OnApply writes the
 * model back to the options, so edits stay in the page until then. The lists of faces and sizes
 * come from a font provider, either the caller's or one the page builds on the screen's device
 * context.
 */
#include "designer/formula/VFileOptEditorPage.h"

#include "automation/shared/FormulaEditorOptions.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/mfc/windows/CDataExchange.h"
#include "platform/user/Dialogs.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowState.h"
#include "widgets/fonts/DeviceFontProvider.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(VFileOptEditorPage, CSPropertyPage)

namespace {

constexpr int editorPageElementCount = 4;
// The size of the face name array in LOGFONTW, counting the terminating null.
constexpr int editorPageFaceLength = 32;
// The system's colours changed: the shown ones follow.
constexpr UINT editorPageSysColourChange = 0x0015;

} // namespace

// The sample frame: the page paints it.
class VFileOptEditorPage::Sample : public CWnd {
public:
    // Keeps just a reference to the page, so it can be created while the page itself is still
    // under construction.
    explicit Sample(VFileOptEditorPage& page) : m_page(page) {}

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == WM_PAINT) {
            // BeginPaint and EndPaint must stay paired even when no dc comes back; EndPaint closes
            // the paint cycle begun for this message.
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(m_hWnd, &paint);
            RECT area{};
            GetClientRect(&area);
            if (dc)
                m_page.paintSample(dc, area);
            EndPaint(m_hWnd, &paint);
            *result = 0;
            return TRUE;
        }
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    }

private:
    VFileOptEditorPage& m_page;
};

// The screen's device context is taken, and later released, just for the page's own provider; with
// a caller's provider m_screen stays null.
VFileOptEditorPage::VFileOptEditorPage(FontProvider* provider)
    : CSPropertyPage(TemplateId), m_sample(std::make_unique<Sample>(*this)), m_provider(provider)
{
    if (!m_provider) {
        m_screen = GetDC(nullptr);
        m_screenFonts = std::make_unique<DeviceFontProvider>(m_screen);
        m_provider = m_screenFonts.get();
    }
}

VFileOptEditorPage::~VFileOptEditorPage()
{
    // The provider was built on m_screen, so it has to go before that device context is released.
    m_screenFonts.reset();
    if (m_screen)
        ReleaseDC(nullptr, m_screen);
}

// Has to run before the page is first shown: the controls take their values from the model then,
// and afterwards a full refresh comes from resetAll alone.
void VFileOptEditorPage::loadFromOptions()
{
    m_model.loadFromOptions(FormulaEditorOptions::getInstance());
}

void VFileOptEditorPage::storeToOptions()
{
    m_model.storeToOptions(FormulaEditorOptions::getInstance());
}

BOOL VFileOptEditorPage::OnInitDialog()
{
    // The controls are attached before the base call, so their wrapper objects have windows by the
    // time the base sets up the dialog.
    m_faceList.SubclassDlgItem(FaceList, this);
    m_sizeList.SubclassDlgItem(SizeList, this);
    m_elementList.SubclassDlgItem(ElementList, this);
    m_foreground.SubclassDlgItem(ForegroundPicker, this);
    m_background.SubclassDlgItem(BackgroundPicker, this);
    m_sample->SubclassDlgItem(SampleFrame, this);
    CSPropertyPage::OnInitDialog();
    // Loads strings 17427 to 17430 as rows 0 to 3. onElementChange hands the row index to the
    // model as the element number, so the order of the rows matters.
    for (int index = 0; index < editorPageElementCount; ++index) {
        CString text;
        (void)text.LoadString(FirstElementText + static_cast<uint32_t>(index));
        m_elementList.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
    m_model.element = VFileOptEditorPageModel::TextElement;
    m_model.shownForeground = m_model.useWindowsColour ? GetSysColor(COLOR_WINDOWTEXT) : m_model.textColour;
    m_model.shownBackground = m_model.useWindowsColour ? GetSysColor(COLOR_WINDOW) : m_model.backgroundColour;
    showColours();
    return TRUE;
}

BOOL VFileOptEditorPage::OnSetActive()
{
    // A page becomes active each time its tab is chosen; the flag keeps the lists from being
    // filled twice and the user's choices from being overwritten.
    if (!m_model.activated) {
        m_model.activated = 1;
        firstActivation();
    }
    UpdateData(TRUE);
    enableControls();
    // A start of -1 removes the selection from the size combo's edit field.
    m_sizeList.SendMessage(CB_SETEDITSEL, 0, MAKELONG(static_cast<WORD>(-1), 0));
    return CSPropertyPage::OnSetActive();
}

void VFileOptEditorPage::firstActivation()
{
    showColours();
    UpdateData(FALSE);
    m_faceList.fillFaceNames(*m_provider);
    // The face must be settled before the sizes are filled, because refillSizes lists the sizes of
    // m_model.fontName.
    selectFace(m_model.fontName);
    refillSizes();
    m_elementList.SendMessage(LB_SETCURSEL, static_cast<WPARAM>(m_model.element), 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the change is handled by hand.
    onElementChange();
    m_elementList.SetFocus();
}

void VFileOptEditorPage::selectFace(const CString& name)
{
    std::vector<CString> faces;
    const int count = m_faceList.GetCount();
    for (int index = 0; index < count; ++index) {
        if (const FontFamilyEntry* face = m_faceList.faceRecord(index))
            faces.emplace_back(face->faceName);
    }
    // The model takes over the chosen face, which may differ from the one asked for; the list and
    // the sample then agree on it.
    const CString chosen = VFileOptEditorPageModel::chooseFace(faces, name);
    m_faceList.selectFaceName(chosen.GetString());
    m_model.fontName = chosen;
}

void VFileOptEditorPage::refillSizes()
{
    m_sizeList.fillSizes(*m_provider, m_model.fontName.IsEmpty() ? nullptr : m_model.fontName.GetString());
    // Twips are twentieths of a point: 10 points are set as 200.
    m_sizeList.setTwips(m_model.samplePoints() * 20);
}

void VFileOptEditorPage::DoDataExchange(CDataExchange* exchange)
{
    CSPropertyPage::DoDataExchange(exchange);
    // Goes through a local int, so a tab size that fails the range check while the controls are
    // read does not reach the model: the check leaves by an exception before the assignment.
    int tabSize = m_model.tabSize;
    DDX_Text(exchange, TabSizeEdit, tabSize);
    DDV_MinMaxInt(exchange, tabSize, VFileOptEditorPageModel::MinimumTabSize, VFileOptEditorPageModel::MaximumTabSize);
    m_model.tabSize = tabSize;
    int useWindows = m_model.useWindowsColour;
    DDX_Check(exchange, WindowsColourBox, useWindows);
    m_model.useWindowsColour = useWindows ? 1 : 0;
}

void VFileOptEditorPage::showColours()
{
    if (m_foreground.m_hWnd)
        m_foreground.setColour(m_model.shownForeground);
    if (m_background.m_hWnd)
        m_background.setColour(m_model.shownBackground);
}

void VFileOptEditorPage::enableControls()
{
    ::EnableWindow(GetDlgItem(WindowsColourBox), m_model.checkBoxEnabled() ? TRUE : FALSE);
    const BOOL pickers = m_model.pickersEnabled() ? TRUE : FALSE;
    ::EnableWindow(GetDlgItem(ForegroundPicker), pickers);
    ::EnableWindow(GetDlgItem(BackgroundPicker), pickers);
    if (m_sample->m_hWnd)
        m_sample->Invalidate(TRUE);
}

void VFileOptEditorPage::onElementChange()
{
    // Without a selection LB_GETCURSEL gives -1, and the comment element is used instead.
    const auto selected = static_cast<int32_t>(m_elementList.SendMessage(LB_GETCURSEL));
    m_model.changeElement(selected < 0 ? VFileOptEditorPageModel::CommentElement : selected);
    enableControls();
    showColours();
}

void VFileOptEditorPage::showMessage(uint32_t id)
{
    CString text;
    (void)text.LoadString(id);
    (void)MessageBoxW(m_hWnd, text.GetString(), nullptr, MB_OK | MB_ICONASTERISK);
}

// Runs when the size combo loses the focus. A result of -2 is reported as no number, -1 passes
// without a message, and anything else goes to the model, which may refuse it as out of range.
void VFileOptEditorPage::checkTypedSize()
{
    const int twips = m_sizeList.getTwips();
    if (twips == -2)
        showMessage(VFileOptEditorPageModel::NotANumberMessage);
    else if (twips != -1 && m_model.setFontSize(twips) != 0)
        showMessage(VFileOptEditorPageModel::SizeRangeMessage);
    refillSizes();
    // Replaces the size refillSizes derived from samplePoints by the model's fontSize, so a
    // refused entry gives way to the size in force.
    m_sizeList.setTwips(m_model.fontSize);
}

void VFileOptEditorPage::resetAll()
{
    std::vector<CString> faces;
    const int count = m_faceList.GetCount();
    for (int index = 0; index < count; ++index) {
        if (const FontFamilyEntry* face = m_faceList.faceRecord(index))
            faces.emplace_back(face->faceName);
    }
    // The model is reset first because each later step copies from it: the check box and tab size,
    // the face, the sizes of that face, and last the colours of the selected element.
    m_model.resetAll(*m_provider, faces);
    UpdateData(FALSE);
    m_faceList.selectFaceName(m_model.fontName.GetString());
    refillSizes();
    onElementChange();
}

BOOL VFileOptEditorPage::OnApply()
{
    storeToOptions();
    return CSPropertyPage::OnApply();
}

BOOL VFileOptEditorPage::OnCmdMsg(UINT id, int code)
{
    const auto control = static_cast<int>(id);
    if (control == FaceList && code == CBN_SELCHANGE) {
        if (const FontFamilyEntry* face = m_faceList.selectedFace())
            m_model.fontName = CString(face->faceName);
        if (m_sample->m_hWnd)
            m_sample->Invalidate(TRUE);
        return TRUE;
    }
    if (control == SizeList && code == CBN_KILLFOCUS) {
        checkTypedSize();
        return TRUE;
    }
    if (control == ElementList && code == LBN_SELCHANGE) {
        onElementChange();
        return TRUE;
    }
    if (control == WindowsColourBox && code == BN_CLICKED) {
        // The new state of the check box must reach the model before onElementChange works out the
        // colours and enables the pickers.
        UpdateData(TRUE);
        onElementChange();
        return TRUE;
    }
    if (control == ResetAllButton && code == BN_CLICKED) {
        resetAll();
        return TRUE;
    }
    return CSPropertyPage::OnCmdMsg(id, code);
}

BOOL VFileOptEditorPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_FONTSIZE_CHANGED: {
        const uint32_t answer = m_model.setFontSize(static_cast<int32_t>(static_cast<INT_PTR>(wParam)));
        // Only the range answer is shown here and only 0 repaints the sample; any other answer
        // changes nothing on the screen.
        if (answer == VFileOptEditorPageModel::SizeRangeMessage)
            showMessage(answer);
        else if (answer == 0 && m_sample->m_hWnd)
            m_sample->Invalidate(TRUE);
        *result = 0;
        return TRUE;
    }
    case WM_COLOUR_CHANGED:
        // lParam carries the id of the picker that sent the message and wParam its colour; an id
        // other than the foreground picker's counts as the background.
        m_model.pickColour(static_cast<int>(lParam) == ForegroundPicker, static_cast<COLORREF>(wParam));
        UpdateData(TRUE);
        enableControls();
        *result = 0;
        return TRUE;
    case editorPageSysColourChange:
        // Breaks out instead of returning, so that the base class handles the message too.
        onElementChange();
        break;
    default:
        break;
    }
    return CSPropertyPage::OnWndMsg(message, wParam, lParam, result);
}

void VFileOptEditorPage::paintSample(HDC dc, const RECT& area)
{
    LOGFONTW font{};
    const int points = m_model.samplePoints();
    // A negative height asks for the character height without internal leading. At 96 dots per
    // inch 10 points give 10 * 96 / 72 = 13, hence -13.
    font.lfHeight = -(points * GetDeviceCaps(dc, LOGPIXELSY) / 72);
    font.lfWeight = FW_NORMAL;
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    const CString& face = m_model.fontName;
    // Copies at most 31 characters; the zeroed structure supplies the terminating null.
    std::copy_n(face.GetString(), std::min<int>(face.GetLength(), editorPageFaceLength - 1), font.lfFaceName);
    COLORREF foreground = m_model.shownForeground;
    COLORREF background = m_model.shownBackground;
    // With the Windows colours in use, text and selection read the system colours at each paint;
    // the other elements keep the colours shown in the pickers.
    if (m_model.useWindowsColour && m_model.element == VFileOptEditorPageModel::TextElement) {
        foreground = GetSysColor(COLOR_WINDOWTEXT);
        background = GetSysColor(COLOR_WINDOW);
    } else if (m_model.useWindowsColour && m_model.element == VFileOptEditorPageModel::SelectionElement) {
        foreground = GetSysColor(COLOR_HIGHLIGHTTEXT);
        background = GetSysColor(COLOR_HIGHLIGHT);
    }
    HFONT made = CreateFontIndirectW(&font);
    HGDIOBJ previous = made ? SelectObject(dc, made) : nullptr;
    CString text;
    (void)text.LoadString(SampleText);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    // Centres by the average character width, which suits the fixed-pitch font asked for. In a 200
    // wide area 20 characters of 8 take 160 and start 20 from the left.
    const int x = area.left + (width - metrics.tmAveCharWidth * text.GetLength()) / 2;
    const int y = area.top + (height - metrics.tmHeight) / 2;
    SetTextColor(dc, foreground);
    SetBkColor(dc, background);
    // ETO_OPAQUE fills the whole area with the background colour, so no separate erase is needed,
    // and ETO_CLIPPED keeps a large font inside the frame.
    ExtTextOutW(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &area, text.GetString(), static_cast<UINT>(text.GetLength()),
        nullptr);
    // The font must be selected out of the device context before it is deleted.
    if (previous)
        SelectObject(dc, previous);
    if (made)
        DeleteObject(made);
}
