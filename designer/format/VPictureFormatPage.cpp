/*
 * Edits a picture's crops, scaling and size, and brings scaling and size back in step when the
 * user leaves an edit. loadFromObject fills m_values, which the exchange functions show and read.
 * When an edit loses the focus, LeavingEdit sends a WM_COMMAND that OnCmdMsg maps to a group;
 * editLeft then tidies the texts, reads that group, computes the values that depend on it and
 * shows them. A refused entry shows a message and throws CUserException, which saveGroup turns
 * into false. DoDataExchange moves all groups at once but does not recompute one from another.
 */
#include "designer/format/VPictureFormatPage.h"

#include "designer/format/TwipsEditExchange.h"
#include "foundation/strings/NumberText.h"
#include "objects/pictures/RDGraphicObject.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/mfc/core/AfxStrings.h"
#include "platform/mfc/core/CException.h"
#include "platform/user/Dialogs.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

#include <memory>
#include <string>

IMPLEMENT_DYNAMIC(VPictureFormatPage, CSPropertyPage)

namespace {

// An edit telling its parent that it lost the focus.
constexpr WORD pictureEditLeft = 0x0200;
constexpr UINT pictureEnterNumberId = 61713;
constexpr UINT pictureEnterNumberBetweenId = 61715;

CString pictureScaleText(double percent)
{
    // FormatDouble hands over an array that is released here; null gives an empty text. The
    // decimal character is the one StringToDouble gets when the text is read back.
    const std::unique_ptr<char16_t[]> text = FormatDouble(percent, 7, false, UserDecimalChar());
    return text ? CString(text.get()) : CString();
}

[[noreturn]] void refusePicture(CDataExchange* exchange, const CString& message)
{
    // The message comes first because Fail throws. Callers rely on not getting control back: the
    // code after a refusal assumes a good value.
    MessageBoxW(exchange->m_pDlgWnd ? exchange->m_pDlgWnd->m_hWnd : nullptr, message.GetString(), nullptr,
                MB_OK | MB_ICONEXCLAMATION);
    exchange->Fail();
}

// A scaling in percent, shown with up to seven significant digits.
void exchangePictureScale(CDataExchange* exchange, int id, double& percent, double greatest)
{
    // Preparing the control also makes it the one a later Fail puts the focus on.
    HWND edit = exchange->PrepareCtrl(id);
    if (!exchange->m_bSaveAndValidate) {
        SetWindowTextW(edit, pictureScaleText(percent).GetString());
        return;
    }
    int16_t valid = 0;
    const double read = StringToDouble(ControlText(edit).c_str(), UserDecimalChar(), &valid);
    CString message;
    if (!valid) {
        message.LoadString(pictureEnterNumberId);
        refusePicture(exchange, message);
    }
    // Both limits are themselves allowed. The percent is assigned only after this test, so a
    // refused text leaves the old value in place.
    if (read < PictureFormatValues::LeastScale || read > greatest) {
        AfxFormatString2(message, pictureEnterNumberBetweenId,
                         pictureScaleText(PictureFormatValues::LeastScale).GetString(),
                         pictureScaleText(greatest).GetString());
        refusePicture(exchange, message);
    }
    percent = read;
}

bool isPictureBlank(char16_t unit)
{
    return unit == u' ' || unit == u'\t';
}

} // namespace

BOOL VPictureFormatPage::LeavingEdit::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const BOOL handled = CSFloatEdit::OnWndMsg(message, wParam, lParam, result);
    // Nothing is taken over when the focus goes to Cancel.
    const HWND gaining = reinterpret_cast<HWND>(wParam);
    // The window gaining the focus is null when it goes to another application, and the parent is
    // told then too. SendMessageW returns only after the parent has dealt with the edit.
    if (message == WM_KILLFOCUS && m_hWnd && !(gaining && ::GetDlgCtrlID(gaining) == IDCANCEL)) {
        const int id = ::GetDlgCtrlID(m_hWnd);
        ::SendMessageW(::GetParent(m_hWnd), WM_COMMAND, static_cast<WPARAM>(MAKELONG(static_cast<WORD>(id), pictureEditLeft)),
                       reinterpret_cast<LPARAM>(m_hWnd));
    }
    return handled;
}

VPictureFormatPage::VPictureFormatPage() : CSPropertyPage(TemplateId) {}

void VPictureFormatPage::loadFromObject(RDReportObject& object, ReportObjectSample* sample)
{
    m_sample = sample;
    const auto* picture = dynamic_cast<const RDGraphicObject*>(&object);
    // An object that is not an RDGraphicObject gets the default crops and scaling.
    const PictureCropScale values = picture ? picture->getCropScale() : PictureCropScale();
    SIZE original{0, 0};
    // Without a natural size of its own, the object's original size is worked back from its
    // present bounds, crops and scaling.
    if (!object.getNaturalSize(original)) {
        const RECT bounds = object.getBounds();
        RDGraphicObject::computeNaturalSize(bounds.right - bounds.left, bounds.bottom - bounds.top, values, original);
    }
    m_values.load(values, original);
}

BOOL VPictureFormatPage::OnInitDialog()
{
    // The edits are subclassed before the base shows the values, so they are already ours when the
    // first text is set.
    m_cropLeftEdit.SubclassDlgItem(CropLeftId, this);
    m_cropRightEdit.SubclassDlgItem(CropRightId, this);
    m_cropTopEdit.SubclassDlgItem(CropTopId, this);
    m_cropBottomEdit.SubclassDlgItem(CropBottomId, this);
    m_scaleWidthEdit.SubclassDlgItem(ScaleWidthId, this);
    m_scaleHeightEdit.SubclassDlgItem(ScaleHeightId, this);
    m_sizeWidthEdit.SubclassDlgItem(SizeWidthId, this);
    m_sizeHeightEdit.SubclassDlgItem(SizeHeightId, this);
    return CSPropertyPage::OnInitDialog();
}

void VPictureFormatPage::exchangeCrops(CDataExchange* exchange, bool horizontal)
{
    const int firstId = horizontal ? CropLeftId : CropTopId;
    const int secondId = horizontal ? CropRightId : CropBottomId;
    int32_t& first = horizontal ? m_values.cropLeft : m_values.cropTop;
    int32_t& second = horizontal ? m_values.cropRight : m_values.cropBottom;
    // Both crops of a direction are read into locals, because they can only be judged together.
    int32_t firstRead = first;
    int32_t secondRead = second;
    ExchangeTwips(exchange, firstId, firstRead);
    ExchangeTwips(exchange, secondId, secondRead);
    if (!exchange->m_bSaveAndValidate)
        return;
    // The check runs on a copy holding the new pair, so m_values keeps its old pair when either
    // crop is refused. With 0 and 0 stored and 720 and 1440 typed, the copy is tested with 720 and
    // 1440.
    PictureFormatValues checked = m_values;
    (horizontal ? checked.cropLeft : checked.cropTop) = firstRead;
    (horizontal ? checked.cropRight : checked.cropBottom) = secondRead;
    bool onFirst = false;
    if (const UINT message = horizontal ? checked.checkHorizontalCrop(onFirst) : checked.checkVerticalCrop(onFirst)) {
        CString text;
        text.LoadString(message);
        // The second ExchangeTwips left the second edit as the last one used; this moves the focus
        // to the edit the check blames.
        exchange->PrepareCtrl(onFirst ? firstId : secondId);
        refusePicture(exchange, text);
    }
    first = firstRead;
    second = secondRead;
}

void VPictureFormatPage::exchangeScales(CDataExchange* exchange)
{
    exchangePictureScale(exchange, ScaleWidthId, m_values.scaleWidth, m_values.greatestScaleWidth());
    exchangePictureScale(exchange, ScaleHeightId, m_values.scaleHeight, m_values.greatestScaleHeight());
}

void VPictureFormatPage::exchangeSizes(CDataExchange* exchange)
{
    for (const auto& [id, size] : {std::pair<int, int32_t*>{SizeWidthId, &m_values.sizeWidth},
             std::pair<int, int32_t*>{SizeHeightId, &m_values.sizeHeight}}) {
        // The range check works on a local, so a size outside LeastSize to GreatestSize is not
        // stored.
        int32_t twips = *size;
        ExchangeTwips(exchange, id, twips);
        ValidateTwipsRange(exchange, twips, PictureFormatValues::LeastSize, PictureFormatValues::GreatestSize);
        *size = twips;
    }
}

void VPictureFormatPage::DoDataExchange(CDataExchange* exchange)
{
    CSPropertyPage::DoDataExchange(exchange);
    // A full save stores the crops first, so exchangeScales asks for its upper limits from values
    // that already hold them.
    exchangeCrops(exchange, true);
    exchangeCrops(exchange, false);
    exchangeScales(exchange);
    exchangeSizes(exchange);
    // The original size is only shown.
    if (!exchange->m_bSaveAndValidate) {
        ExchangeTwips(exchange, OriginalWidthId, m_values.originalWidth);
        ExchangeTwips(exchange, OriginalHeightId, m_values.originalHeight);
    }
    for (int label = FirstUnitLabelId; label < FirstUnitLabelId + UnitLabelCount; ++label)
        ShowMeasureUnitLabel(exchange, label);
}

BOOL VPictureFormatPage::OnCmdMsg(UINT id, int code)
{
    if (id == static_cast<UINT>(ResetId) && code == BN_CLICKED) {
        // Texts typed but not yet read are dropped, as every edit is rewritten from the reset
        // values.
        m_values.reset();
        UpdateData(FALSE);
        return TRUE;
    }
    // Either edit of a pair stands for its whole group, since the two are read together.
    if (code == pictureEditLeft) {
        switch (id) {
        case CropLeftId:
        case CropRightId:
            editLeft(Group::HorizontalCrop);
            return TRUE;
        case CropTopId:
        case CropBottomId:
            editLeft(Group::VerticalCrop);
            return TRUE;
        case ScaleWidthId:
        case ScaleHeightId:
            editLeft(Group::Scale);
            return TRUE;
        case SizeWidthId:
        case SizeHeightId:
            editLeft(Group::Size);
            return TRUE;
        default:
            break;
        }
    }
    return CSPropertyPage::OnCmdMsg(id, code);
}

// Tidies all eight edits, not just the one being left, and answers whether each text is a number.
// A blank crop becomes 0, while a blank scaling or size gets its stored value back.
bool VPictureFormatPage::completeEditTexts()
{
    const int32_t unit = GetMeasurementUnit();
    const struct {
        int id;
        CString empty;
    } edits[] = {
        {CropLeftId, TwipsToUnitText(0, unit)},
        {CropRightId, TwipsToUnitText(0, unit)},
        {CropTopId, TwipsToUnitText(0, unit)},
        {CropBottomId, TwipsToUnitText(0, unit)},
        {ScaleWidthId, pictureScaleText(m_values.scaleWidth)},
        {ScaleHeightId, pictureScaleText(m_values.scaleHeight)},
        {SizeWidthId, TwipsToUnitText(m_values.sizeWidth, unit)},
        {SizeHeightId, TwipsToUnitText(m_values.sizeHeight, unit)},
    };
    bool numbers = true;
    for (const auto& edit : edits) {
        HWND window = GetDlgItem(edit.id);
        const std::u16string text = ControlText(window);
        size_t from = 0;
        size_t to = text.size();
        // For two blanks, 12 and one blank, from stops at 2 and to at 4, which leaves the two
        // characters 12. A text of blanks alone ends with from equal to to, so it is empty.
        while (from < to && isPictureBlank(text[from]))
            ++from;
        while (to > from && isPictureBlank(text[to - 1]))
            --to;
        const std::u16string trimmed = text.substr(from, to - from);
        if (trimmed.empty())
            SetWindowTextW(window, edit.empty.GetString());
        else if (trimmed != text)
            SetWindowTextW(window, trimmed.c_str());
        int16_t valid = 0;
        if (!trimmed.empty())
            (void)StringToDouble(trimmed.c_str(), UserDecimalChar(), &valid);
        // A bad text does not end the loop, so the edits after it are still tidied. A blank one
        // counts as a number because it was just replaced.
        numbers = numbers && (trimmed.empty() || valid);
    }
    return numbers;
}

bool VPictureFormatPage::saveGroup(Group group)
{
    // Reading one group alone keeps a wrong entry in another group from raising its message now.
    CDataExchange exchange(this, TRUE);
    try {
        switch (group) {
        case Group::HorizontalCrop:
            exchangeCrops(&exchange, true);
            break;
        case Group::VerticalCrop:
            exchangeCrops(&exchange, false);
            break;
        case Group::Scale:
            exchangeScales(&exchange);
            break;
        case Group::Size:
            exchangeSizes(&exchange);
            break;
        }
    } catch (const CUserException&) {
        // The user has already seen the message, so the caller only has to stop.
        return false;
    }
    return true;
}

// Takes the group that was edited and shows the other side: the scaling after a size, the sizes
// after a scaling or crop. The edited texts stay as typed.
void VPictureFormatPage::showGroup(Group group)
{
    CDataExchange exchange(this, FALSE);
    if (group == Group::Size)
        exchangeScales(&exchange);
    else
        exchangeSizes(&exchange);
}

void VPictureFormatPage::editLeft(Group group)
{
    HWND focus = ::GetFocus();
    // A text that is no number stops here without a message. The focus is tested again because
    // this can also be reached while Cancel has it.
    if (!completeEditTexts() || (focus && ::GetDlgCtrlID(focus) == IDCANCEL))
        return;
    // Kept to tell a real change from merely tabbing through. If the scaling width goes from 100
    // to 50, the comparison differs, computeSize runs and the size edits are rewritten; if it
    // stays 100 and the height is unchanged too, nothing is recomputed.
    const PictureFormatValues before = m_values;
    if (!saveGroup(group))
        return;
    if (group == Group::Scale) {
        if (before.scaleWidth == m_values.scaleWidth && before.scaleHeight == m_values.scaleHeight)
            return;
        m_values.computeSize();
    } else if (group == Group::Size) {
        if (before.sizeWidth == m_values.sizeWidth && before.sizeHeight == m_values.sizeHeight)
            return;
        m_values.computeScale();
    } else {
        // Crops are not compared with the old ones; the size is computed each time a crop edit is
        // left with acceptable values.
        m_values.computeSize();
    }
    showGroup(group);
}
