/*
 * Carries a font between the caller's LOGFONTW and the dialog's controls by way of m_working.
 * DoDataExchange fills the face, size and style lists from one FontProvider when loading; when
 * saving it checks the size, runs storeChoice and copies m_working back. In between, face, style
 * and effect changes come in through OnCmdMsg, while a size typed or picked arrives as
 * WM_FONTSIZE_CHANGED from the size combo. On either path m_working has to be updated before
 * updateSample, which draws from it.
 */
#include "widgets/fonts/CSFontDialog.h"

#include "foundation/strings/CSString.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fonts.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/mfc/windows/CDataExchange.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Dialogs.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSFontDialog, CSDialog)

namespace {

constexpr UINT notANumberText = 4364;
constexpr UINT sizeRangeText = 4365;
constexpr UINT trueTypeText = 4436;
constexpr UINT deviceText = 4437;
constexpr UINT otherText = 4438;
constexpr UINT substitutedText = 4439;
constexpr int leastTwips = 20;
constexpr int mostTwips = 32760;
constexpr int fontDialogTwipsPerInch = 1440;

CString fontDialogFaceName(const LOGFONTW& font)
{
    // Bounded by LF_FACESIZE as well as the null, so a name that fills the whole array without a
    // terminator is not read past its end.
    std::u16string name;
    for (int i = 0; i < LF_FACESIZE && font.lfFaceName[i]; ++i)
        name.push_back(font.lfFaceName[i]);
    return CString(name.c_str());
}

CString fontDialogString(UINT id)
{
    CSString text;
    (void)text.loadStringSafe(id);
    return text;
}

// A height in twips as pixels of the screen.
int fontDialogScreenPixels(int twips)
{
    HDC screen = GetDC(nullptr);
    // Without a screen context 96 dots an inch is assumed, where 240 twips (12 points) come to 16
    // pixels.
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    return MulDiv(twips, dpi, fontDialogTwipsPerInch);
}

} // namespace

// m_provider is taken from m_deviceProvider, which works because the class declares
// m_deviceProvider first and members are initialized in order of declaration. Swapping the two
// declarations would break this.
CSFontDialog::CSFontDialog(CWnd* parent, LOGFONTW* font, CDC* device)
    : CSDialog(TemplateId, parent), m_font(font), m_device(device),
      m_deviceProvider(std::make_unique<DeviceFontProvider>(device ? device->GetSafeHdc() : nullptr)),
      m_provider(m_deviceProvider.get())
{
}

// m_deviceProvider stays empty here, so the provider passed in has to outlive the dialog.
CSFontDialog::CSFontDialog(CWnd* parent, LOGFONTW* font, FontProvider* provider)
    : CSDialog(TemplateId, parent), m_font(font), m_device(nullptr), m_provider(provider)
{
}

UINT CSFontDialog::validateSize(int twips)
{
    if (twips == -2)
        return notANumberText;
    // The lower limit applies from 0 up, which lets -1 (no size) through: 19 is refused, 20 and
    // 32760 are accepted, 32761 is refused.
    if ((twips >= 0 && twips < leastTwips) || twips > mostTwips)
        return sizeRangeText;
    return 0;
}

UINT CSFontDialog::descriptionFor(DWORD fontType)
{
    // TrueType is tested first, so a face with both the TrueType and the device bit is described
    // as TrueType.
    if (fontType & TRUETYPE_FONTTYPE)
        return trueTypeText;
    return (fontType & DEVICE_FONTTYPE) ? deviceText : otherText;
}

BOOL CSFontDialog::OnInitDialog()
{
    // Loaded ahead of the base call because the first data exchange, which runs inside it, ends in
    // updateDescription and needs these texts.
    m_trueTypeText = fontDialogString(trueTypeText);
    m_deviceText = fontDialogString(deviceText);
    m_otherText = fontDialogString(otherText);
    const BOOL result = CSDialog::OnInitDialog();
    // Part -1 is the selection field and 0 the list items. This follows the base call since the
    // combos are attached to their windows in the data exchange.
    for (WPARAM part : {static_cast<WPARAM>(-1), static_cast<WPARAM>(0)})
        m_faceCombo.SendMessage(CB_SETITEMHEIGHT, part, m_sizeCombo.SendMessage(CB_GETITEMHEIGHT, part));
    return result;
}

// Falls back in order: the selected face, the substitute, then the text in the face box. The font
// type is 0 unless a face record is found, and fillStyles then offers the four standard styles.
std::u16string CSFontDialog::listedFace(DWORD& fontType) const
{
    if (const FontFamilyEntry* face = m_faceCombo.selectedFace()) {
        fontType = face->fontType;
        return face->faceName;
    }
    fontType = 0;
    if (m_substitute.empty())
        return std::u16string(m_faceCombo.GetWindowText().GetString());
    if (const FontFamilyEntry* face = m_faceCombo.faceRecord(m_faceCombo.FindStringExact(-1, m_substitute.c_str())))
        fontType = face->fontType;
    return m_substitute;
}

void CSFontDialog::DoDataExchange(CDataExchange* exchange)
{
    CSDialog::DoDataExchange(exchange);
    if (exchange->m_bSaveAndValidate) {
        // Checked from the text in the box and not from m_working, because a text that is not a
        // number sends no WM_FONTSIZE_CHANGED and so never reaches m_working.
        const UINT refused = validateSize(m_sizeCombo.getTwips());
        if (refused) {
            MessageBoxW(m_hWnd, fontDialogString(refused).GetString(), GetWindowText().GetString(),
                        MB_OK | MB_ICONASTERISK);
            (void)exchange->PrepareCtrl(SizeComboId);
            // Fail leaves by an exception, so the two steps after it run only for an accepted size
            // and the caller's font is untouched by a refused one.
            exchange->Fail();
        }
        storeChoice();
        *m_font = m_working;
        return;
    }
    m_working = *m_font;
    m_strikeOut = m_working.lfStrikeOut ? TRUE : FALSE;
    m_underline = m_working.lfUnderline ? TRUE : FALSE;
    // The exchange can run more than once; a control that already has its window must not be
    // subclassed again.
    if (!m_faceCombo.m_hWnd)
        m_faceCombo.SubclassDlgItem(FaceComboId, this);
    if (!m_sizeCombo.m_hWnd)
        m_sizeCombo.SubclassDlgItem(SizeComboId, this);
    if (!m_styleCombo.m_hWnd)
        m_styleCombo.SubclassDlgItem(StyleComboId, this);
    if (!m_sample.m_hWnd)
        m_sample.SubclassDlgItem(SampleId, this);
    SendDlgItemMessageW(m_hWnd, StrikeOutId, BM_SETCHECK, m_strikeOut ? BST_CHECKED : 0, 0);
    SendDlgItemMessageW(m_hWnd, UnderlineId, BM_SETCHECK, m_underline ? BST_CHECKED : 0, 0);
    m_faceCombo.fillFaceNames(*m_provider);
    const CString face = fontDialogFaceName(m_working);
    m_faceCombo.selectFaceName(face.GetString());
    m_missingFace.clear();
    m_substitute.clear();
    if (!m_faceCombo.selectedFace() && !face.IsEmpty()) {
        // Kept as the font's face; its substitute's styles and sizes are offered.
        m_missingFace = face.GetString();
        m_substitute = m_provider->substituteFor(m_missingFace);
    }
    DWORD fontType = 0;
    const std::u16string listed = listedFace(fontType);
    m_sizeCombo.fillSizes(*m_provider, listed.c_str());
    m_sizeCombo.setTwips(m_working.lfHeight);
    m_styleCombo.fillStyles(*m_provider, listed.c_str(), fontType);
    m_styleCombo.selectStyle(m_working.lfWeight, m_working.lfItalic);
    updateDescription();
    updateSample();
}

// Reads the controls into m_working. With no face selected, the name and pitch are left alone,
// which is how a face missing from the device survives OK.
void CSFontDialog::storeChoice()
{
    if (const FontFamilyEntry* face = m_faceCombo.selectedFace()) {
        std::fill(std::begin(m_working.lfFaceName), std::end(m_working.lfFaceName), u'\0');
        // At most 31 characters are copied into the cleared array, so the name stays
        // null-terminated.
        const size_t length = std::min<size_t>(face->faceName.size(), LF_FACESIZE - 1);
        std::copy_n(face->faceName.begin(), length, m_working.lfFaceName);
        m_working.lfPitchAndFamily = face->pitchAndFamily;
    }
    const int twips = m_sizeCombo.getTwips();
    // A refused size leaves the earlier height in place, while -1 for an empty box is stored as no
    // size.
    if (!validateSize(twips))
        m_working.lfHeight = twips;
    // A width measured for another face or size would squeeze or stretch this one.
    m_working.lfWidth = 0;
    LONG weight = FW_NORMAL;
    BOOL italic = FALSE;
    m_styleCombo.getCurStyle(weight, italic);
    m_working.lfWeight = weight;
    m_working.lfItalic = italic ? 1 : 0;
    m_strikeOut = SendDlgItemMessageW(m_hWnd, StrikeOutId, BM_GETCHECK, 0, 0) == BST_CHECKED;
    m_underline = SendDlgItemMessageW(m_hWnd, UnderlineId, BM_GETCHECK, 0, 0) == BST_CHECKED;
    m_working.lfStrikeOut = m_strikeOut ? 1 : 0;
    m_working.lfUnderline = m_underline ? 1 : 0;
}

void CSFontDialog::updateDescription()
{
    HWND line = GetDlgItem(DescriptionId);
    if (const FontFamilyEntry* face = m_faceCombo.selectedFace()) {
        const UINT id = descriptionFor(face->fontType);
        const CString& text = id == trueTypeText ? m_trueTypeText : id == deviceText ? m_deviceText : m_otherText;
        ::SetWindowTextW(line, text.GetString());
        return;
    }
    if (m_missingFace.empty())
        return;
    CSString text;
    if (!m_substitute.empty() && text.formatResource(substitutedText, {m_substitute.c_str()}))
        ::SetWindowTextW(line, text.GetString());
}

void CSFontDialog::updateSample()
{
    // A size the dialog refuses is not drawn: the sample keeps its font.
    if (validateSize(m_working.lfHeight))
        return;
    LOGFONTW sample = m_working;
    sample.lfHeight = -fontDialogScreenPixels(m_working.lfHeight);
    // The new font is made in a local first, so a failure leaves the sample's present font alone.
    // Detach then hands the handle over, which keeps the local's destructor from deleting it.
    CFont made;
    if (!made.CreateFontIndirect(&sample))
        return;
    m_sampleFont.DeleteObject();
    m_sampleFont.Attach(made.Detach());
    m_sample.SetFont(&m_sampleFont);
}

void CSFontDialog::checkAndRefillSizes()
{
    // Read before the refill, because resetting the list also empties the edit text.
    const int twips = m_sizeCombo.getTwips();
    DWORD fontType = 0;
    const std::u16string listed = listedFace(fontType);
    if (const UINT refused = validateSize(twips)) {
        MessageBoxW(m_hWnd, fontDialogString(refused).GetString(), GetWindowText().GetString(),
                    MB_OK | MB_ICONASTERISK);
        m_sizeCombo.fillSizes(*m_provider, listed.c_str());
        // Goes back to the size last given to setTwips; m_nTwips does not follow the user's
        // typing.
        m_sizeCombo.setTwips(m_sizeCombo.m_nTwips);
        return;
    }
    m_sizeCombo.fillSizes(*m_provider, listed.c_str());
    m_sizeCombo.setTwips(twips);
}

void CSFontDialog::onFaceChange()
{
    // The substitute has to be dropped before listedFace is asked, and storeChoice has to follow
    // the refills so that it reads the style and size they selected.
    if (m_faceCombo.selectedFace()) {
        m_missingFace.clear();
        m_substitute.clear();
    }
    DWORD fontType = 0;
    const std::u16string listed = listedFace(fontType);
    m_styleCombo.fillStyles(*m_provider, listed.c_str(), fontType);
    checkAndRefillSizes();
    updateDescription();
    storeChoice();
    updateSample();
}

BOOL CSFontDialog::OnCmdMsg(UINT id, int code)
{
    if (id == FaceComboId && code == CBN_SELCHANGE) {
        onFaceChange();
        return TRUE;
    }
    if ((id == StyleComboId && code == CBN_SELCHANGE) ||
        ((id == StrikeOutId || id == UnderlineId) && code == BN_CLICKED)) {
        storeChoice();
        updateSample();
        return TRUE;
    }
    if (id == SizeComboId && code == CBN_DROPDOWN) {
        checkAndRefillSizes();
        return TRUE;
    }
    return CSDialog::OnCmdMsg(id, code);
}

BOOL CSFontDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_FONTSIZE_CHANGED) {
        // The cast through a signed type brings -1 back as -1. Typing 11 arrives as 220, so the
        // sample follows each reported edit without the lists being refilled.
        m_working.lfHeight = static_cast<LONG>(static_cast<INT_PTR>(wParam));
        updateSample();
        *result = 0;
        return TRUE;
    }
    return CSDialog::OnWndMsg(message, wParam, lParam, result);
}
