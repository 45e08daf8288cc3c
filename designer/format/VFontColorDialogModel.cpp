/*
 * Applies the dialog's choices to the caller's font record and decides which sizes may go in.
 * Sizes take two paths: takeReportedSize writes a size in range to the record at once, while
 * validateSize only judges it, remembers the last good one and leaves the record alone. Without a
 * record the store functions do nothing.
 */
#include "designer/format/VFontColorDialogModel.h"

#include "platform/gdi/Fonts.h"

#include <algorithm>

VFontColorDialogModel::VFontColorDialogModel(LOGFONTW* font, COLORREF colour)
    : m_font(font), m_colour(colour), m_lastValidSize(font ? font->lfHeight : 0)
{
}

VFontColorDialogModel::SizeCheck VFontColorDialogModel::validateSize(int twips)
{
    SizeCheck check;
    // Tested before the range, so an empty or unreadable entry gets the not-a-number message,
    // while 0 or 32780 falls through to the out-of-range one.
    if (twips == -1 || twips == -2) {
        check.size = m_lastValidSize;
        check.message = NotANumberMessage;
        return check;
    }
    if (twips >= SmallestSize && twips <= LargestSize) {
        m_lastValidSize = twips;
        check.valid = TRUE;
        check.size = twips;
        return check;
    }
    check.size = m_lastValidSize;
    check.message = OutOfRangeMessage;
    return check;
}

VFontColorDialogModel::ReportedSize VFontColorDialogModel::takeReportedSize(int twips)
{
    if (twips == -1)
        return ReportedSize::Ignored;
    if (twips < SmallestSize || twips > LargestSize)
        return ReportedSize::Refused;
    if (m_font)
        m_font->lfHeight = twips;
    return ReportedSize::Taken;
}

UINT VFontColorDialogModel::descriptionFor(DWORD fontType)
{
    // The TrueType bit goes first, so a face with both bits set is described as TrueType.
    if (fontType & TRUETYPE_FONTTYPE)
        return TrueTypeDescription;
    if (fontType & DEVICE_FONTTYPE)
        return DeviceDescription;
    return OtherDescription;
}

void VFontColorDialogModel::storeFace(const std::u16string& face, BYTE pitchAndFamily)
{
    if (!m_font)
        return;
    // One element stays free for the terminator: a 40-character name is cut to 31. Zeroing the
    // whole array first leaves no tail of a longer old name.
    const size_t length = std::min<size_t>(face.size(), LF_FACESIZE - 1);
    std::fill(std::begin(m_font->lfFaceName), std::end(m_font->lfFaceName), u'\0');
    std::copy_n(face.begin(), length, m_font->lfFaceName);
    m_font->lfPitchAndFamily = pitchAndFamily;
}

void VFontColorDialogModel::storeSize(int twips)
{
    if (m_font)
        m_font->lfHeight = twips;
}

void VFontColorDialogModel::storeStyle(LONG weight, BOOL italic)
{
    if (!m_font)
        return;
    m_font->lfWeight = weight;
    m_font->lfItalic = italic ? 1 : 0;
}

void VFontColorDialogModel::storeEffects(BOOL underline, BOOL strikeOut)
{
    if (!m_font)
        return;
    m_font->lfUnderline = underline ? 1 : 0;
    m_font->lfStrikeOut = strikeOut ? 1 : 0;
}

bool VFontColorDialogModel::sampleTakesFont() const
{
    return m_font && m_font->lfHeight >= SmallestSize && m_font->lfHeight <= LargestSize;
}
