/*
 * Runs a font and colour dialog whose state lives in a model, with the controls filled from it and
 * read back into it by DoDataExchange. Choosing a face refills the styles and sizes, which depend
 * on it, and then refreshes the description and the sample. Fonts come from a provider, either one
 * the dialog makes over a device or one the caller supplies. Sizes pass between the list and the
 * model in twips, and the size and colour controls report changes by window messages handled in
 * OnWndMsg. A caller should take the colour after the dialog ends with OK, since m_colour follows
 * the picker while it runs.
 */
#include "designer/format/VFontColorDialog.h"

#include "foundation/strings/CSString.h"
#include "platform/controls/ListMessages.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/mfc/windows/CDataExchange.h"
#include "platform/user/MessageBox.h"
#include "widgets/fonts/DeviceFontProvider.h"

IMPLEMENT_DYNAMIC(VFontColorDialog, CSDialog)

namespace {

// The size field takes at most four characters ("1638", "10.5").
constexpr int fontColourSizeTextLimit = 4;

CString fontColourText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace

// This form owns the provider it makes over the device and points m_provider at it; the other form
// leaves m_deviceProvider empty and borrows the caller's provider, which must outlive the dialog.
VFontColorDialog::VFontColorDialog(CWnd* parent, LOGFONTW* font, COLORREF colour, CDC* fontDevice)
    : CSDialog(TemplateId, parent),
      m_trueTypeText(fontColourText(VFontColorDialogModel::TrueTypeDescription)),
      m_deviceText(fontColourText(VFontColorDialogModel::DeviceDescription)),
      m_otherText(fontColourText(VFontColorDialogModel::OtherDescription)),
      m_model(font, colour),
      m_colour(m_model.m_colour),
      m_fontDevice(fontDevice),
      m_deviceProvider(std::make_unique<DeviceFontProvider>(fontDevice ? fontDevice->GetSafeHdc() : nullptr)),
      m_provider(m_deviceProvider.get())
{
}

VFontColorDialog::VFontColorDialog(CWnd* parent, LOGFONTW* font, COLORREF colour, FontProvider* provider)
    : CSDialog(TemplateId, parent),
      m_trueTypeText(fontColourText(VFontColorDialogModel::TrueTypeDescription)),
      m_deviceText(fontColourText(VFontColorDialogModel::DeviceDescription)),
      m_otherText(fontColourText(VFontColorDialogModel::OtherDescription)),
      m_model(font, colour),
      m_colour(m_model.m_colour),
      m_fontDevice(nullptr),
      m_provider(provider)
{
}

VFontColorDialog::~VFontColorDialog() = default;

// Answers with the selected face if there is one, otherwise with the provider's substitute for the
// font's own face name. The substitute is looked up in the list to find its type, which stays 0
// when the list has no window or no such entry. The result is empty when the font has no face name
// or there is no provider.
std::u16string VFontColorDialog::listedFace(DWORD& fontType) const
{
    fontType = 0;
    if (const FontFamilyEntry* face = m_faceList.selectedFace()) {
        fontType = face->fontType;
        return face->faceName;
    }
    const LOGFONTW* font = m_model.m_font;
    if (!font || !font->lfFaceName[0] || !m_provider)
        return std::u16string();
    const std::u16string substitute = m_provider->substituteFor(font->lfFaceName);
    const int count = m_faceList.m_hWnd ? m_faceList.GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        const FontFamilyEntry* face = m_faceList.faceRecord(i);
        if (face && face->faceName == substitute) {
            fontType = face->fontType;
            break;
        }
    }
    return substitute;
}

void VFontColorDialog::fillStyles()
{
    DWORD fontType = 0;
    const std::u16string face = listedFace(fontType);
    if (face.empty() || !m_provider)
        return;
    m_styleList.fillStyles(*m_provider, face.c_str(), fontType);
}

void VFontColorDialog::updateDescription()
{
    HWND description = GetDlgItem(DescriptionId);
    if (!description)
        return;
    // A selected face is one the provider listed, so its type picks one of the three texts loaded
    // by the constructor.
    if (const FontFamilyEntry* face = m_faceList.selectedFace()) {
        const UINT id = VFontColorDialogModel::descriptionFor(face->fontType);
        const CString& text = id == VFontColorDialogModel::TrueTypeDescription ? m_trueTypeText
            : id == VFontColorDialogModel::DeviceDescription                   ? m_deviceText
                                                                               : m_otherText;
        ::SetWindowTextW(description, text.GetString());
        return;
    }
    // A face the device lacks: say which face stands in for it.
    DWORD fontType = 0;
    const std::u16string substitute = listedFace(fontType);
    if (substitute.empty())
        return;
    CSString text;
    if (text.formatResource(SubstitutedMessage, {substitute.c_str()}))
        ::SetWindowTextW(description, text.GetString());
}

void VFontColorDialog::updateSample()
{
    // Reads the controls into the model through DoDataExchange before the sample looks at it;
    // without this the sample would show the previous choice.
    UpdateData(TRUE);
    if (!m_model.sampleTakesFont())
        return;
    m_sample.setFont(*m_model.m_font);
    m_sample.setTextColour(m_colour);
}

// Tells the user about a bad size but still returns the size the model settles on, so refreshing
// can go on, unlike OnOK, which stops.
int VFontColorDialog::checkSize()
{
    const VFontColorDialogModel::SizeCheck check = m_model.validateSize(m_sizeList.getTwips());
    if (check.message)
        ::MessageBoxW(m_hWnd, fontColourText(check.message).GetString(), nullptr, MB_OK | MB_ICONASTERISK);
    return check.size;
}

void VFontColorDialog::refreshSizes()
{
    DWORD fontType = 0;
    const std::u16string face = listedFace(fontType);
    // The size is read before the list is refilled and set again afterwards, so the user's choice
    // survives a change of face.
    const int size = checkSize();
    if (m_provider)
        m_sizeList.fillSizes(*m_provider, face.empty() ? nullptr : face.c_str());
    m_sizeList.setTwips(size);
}

void VFontColorDialog::onFaceChange()
{
    // The dependent lists are refilled first because updateSample reads the style and size back
    // from them.
    fillStyles();
    refreshSizes();
    updateDescription();
    updateSample();
}

void VFontColorDialog::DoDataExchange(CDataExchange* exchange)
{
    CSDialog::DoDataExchange(exchange);
    LOGFONTW* font = m_model.m_font;
    if (!font)
        return;
    // Loading: the check-box members must take the font's flags before DDX_Check copies them to
    // the buttons.
    if (!exchange->m_bSaveAndValidate) {
        m_strikeOut = font->lfStrikeOut != 0;
        m_underline = font->lfUnderline != 0;
        // The controls are subclassed on the first load; later loads find the window handle set
        // and skip this, as a control must not be subclassed twice.
        if (!m_styleList.m_hWnd) {
            m_styleList.SubclassDlgItem(StyleListId, this);
            m_faceList.SubclassDlgItem(FaceListId, this);
            m_sizeList.SubclassDlgItem(SizeListId, this);
            m_sample.SubclassDlgItem(SampleId, this);
            m_colourPicker.SubclassDlgItem(PickerId, this);
        }
    }
    DDX_Check(exchange, StrikeOutId, m_strikeOut);
    DDX_Check(exchange, UnderlineId, m_underline);
    if (exchange->m_bSaveAndValidate) {
        // With no face selected the stored name is kept, so a font the device lacks is not swapped
        // for its substitute merely by opening the dialog.
        if (const FontFamilyEntry* face = m_faceList.selectedFace())
            m_model.storeFace(face->faceName, face->pitchAndFamily);
        m_model.storeSize(m_sizeList.getTwips());
        // Regular and upright are the starting values handed to the style list.
        LONG weight = FW_NORMAL;
        BOOL italic = FALSE;
        m_styleList.getCurStyle(weight, italic);
        m_model.storeStyle(weight, italic);
        m_model.storeEffects(m_underline, m_strikeOut);
        return;
    }
    if (!m_provider)
        return;
    // The face list comes first, since listedFace searches it and the sizes and styles are filled
    // for the face it returns.
    m_faceList.fillFaceNames(*m_provider);
    m_faceList.selectFaceName(font->lfFaceName);
    DWORD fontType = 0;
    const std::u16string face = listedFace(fontType);
    m_sizeList.fillSizes(*m_provider, face.empty() ? nullptr : face.c_str());
    // The font's height is in twips here, twenty to the point: 10.5 points is 210.
    m_sizeList.setTwips(font->lfHeight);
    fillStyles();
    m_styleList.selectStyle(font->lfWeight, font->lfItalic != 0);
    updateDescription();
}

BOOL VFontColorDialog::OnInitDialog()
{
    const BOOL focus = CSDialog::OnInitDialog();
    // For a combo box, item -1 is the selection field and 0 stands for the list rows. Copying both
    // heights lines the face box up with the size box; an error answer is negative and is skipped.
    for (const WPARAM item : {static_cast<WPARAM>(-1), static_cast<WPARAM>(0)}) {
        const LRESULT height = m_sizeList.SendMessage(CB_GETITEMHEIGHT, item);
        if (height > 0)
            m_faceList.SendMessage(CB_SETITEMHEIGHT, item, height);
    }
    m_colourPicker.setColour(m_colour);
    updateSample();
    // The font's starting height is the first size the model can fall back on, or 0 without a
    // font.
    m_model.m_lastValidSize = m_model.m_font ? m_model.m_font->lfHeight : 0;
    m_sizeList.setTextLimit(fontColourSizeTextLimit);
    return focus;
}

void VFontColorDialog::OnOK()
{
    const VFontColorDialogModel::SizeCheck check = m_model.validateSize(m_sizeList.getTwips());
    // The dialog stays open on a bad size, with the focus back on the field to correct.
    if (!check.valid) {
        ::MessageBoxW(m_hWnd, fontColourText(check.message).GetString(), nullptr, MB_OK | MB_ICONASTERISK);
        m_sizeList.SetFocus();
        return;
    }
    // The checked size goes into the list before the base's OnOK, so that the closing data
    // exchange stores this value.
    m_sizeList.setTwips(check.size);
    CSDialog::OnOK();
}

BOOL VFontColorDialog::OnCmdMsg(UINT id, int code)
{
    const auto control = static_cast<int>(id);
    if (control == FaceListId && code == CBN_SELCHANGE) {
        onFaceChange();
        return TRUE;
    }
    if (control == StyleListId && code == CBN_SELCHANGE) {
        updateSample();
        return TRUE;
    }
    // The sizes are rebuilt each time the list drops down, which also checks whatever size was
    // typed.
    if (control == SizeListId && code == CBN_DROPDOWN) {
        refreshSizes();
        return TRUE;
    }
    if ((control == StrikeOutId || control == UnderlineId) && code == BN_CLICKED) {
        updateSample();
        return TRUE;
    }
    return CSDialog::OnCmdMsg(id, code);
}

BOOL VFontColorDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_FONTSIZE_CHANGED) {
        // Going through a signed type of pointer width keeps the sign of a negative size carried
        // in wParam.
        const auto twips = static_cast<int>(static_cast<INT_PTR>(wParam));
        switch (m_model.takeReportedSize(twips)) {
        case VFontColorDialogModel::ReportedSize::Taken:
            // The model already holds the new size, so the sample takes the font directly;
            // updateSample would first read all the controls back.
            m_sample.setFont(*m_model.m_font);
            break;
        case VFontColorDialogModel::ReportedSize::Refused:
            ::MessageBoxW(m_hWnd, fontColourText(VFontColorDialogModel::OutOfRangeMessage).GetString(), nullptr,
                          MB_OK | MB_ICONASTERISK);
            break;
        case VFontColorDialogModel::ReportedSize::Ignored:
            break;
        }
        *result = 0;
        // The message counts as handled for all three outcomes, so the base never sees it.
        return TRUE;
    }
    if (message == WM_COLOUR_CHANGED) {
        // The picker's colour is kept in the dialog's own member and not in the font, which has no
        // place for one.
        m_colour = static_cast<COLORREF>(wParam);
        updateSample();
        *result = 0;
        return TRUE;
    }
    return CSDialog::OnWndMsg(message, wParam, lParam, result);
}
