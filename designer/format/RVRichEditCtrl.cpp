/*
 * Keeps a table of embedded fields beside the story and makes the caret, selection, deletion and
 * fonts treat each field's text as one unit. Entries are keyed "1", "2" and so on, and the loops
 * walk those numbers up to the count. A key press goes through the control's default handling with
 * selection snapping held off, then the selections before and after are compared to place the
 * caret. When a field's text disappears its entry stays with a collapsed range, which lets
 * relinking or a paste take it up again.
 */
#include "designer/format/RVRichEditCtrl.h"

#include "automation/reportobjects/RVTextEditor.h"
#include "designer/format/RVEmbeddedFieldInfo.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/fonts/CSFontDescription.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "platform/user/InputEvents.h"

#include <algorithm>
#include <new>
#include <string>

namespace {

constexpr uint32_t richEditNoColour = 0xFF000000;

// Decimal digits widen one by one to UTF-16, so 12 gives "12".
CString richEditKey(int32_t number)
{
    const std::string digits = std::to_string(number);
    return CString(std::u16string(digits.begin(), digits.end()));
}

} // namespace

RVRichEditCtrl::~RVRichEditCtrl()
{
    // The infos hold ranges of the story: they go before it.
    m_fields.deleteAll();
}

CString RVRichEditCtrl::addEmbeddedField(RDFieldDefinition* field, const RDFieldFormat& format,
    const RDFontColour& fontColour)
{
    RVEmbeddedFieldInfo* info = nullptr;
    try {
        info = new RVEmbeddedFieldInfo(field, format, fontColour);
    } catch (const std::bad_alloc&) {
        return CString();
    }
    // Entries are not removed while the control lives, so the count plus one is a key not yet
    // used, and the loops from 1 to the count reach every entry.
    const CString key = richEditKey(getEmbeddedFieldCount() + 1);
    if (!m_fields.setAt(key, info)) {
        // The table did not take the entry, so it is freed here; the empty key tells the caller
        // that nothing was added.
        delete info;
        return CString();
    }
    return key;
}

RVEmbeddedFieldInfo* RVRichEditCtrl::getEmbeddedField(const CString& key) const
{
    CObject* value = nullptr;
    return m_fields.lookup(key, value) ? static_cast<RVEmbeddedFieldInfo*>(value) : nullptr;
}

bool RVRichEditCtrl::setEmbeddedFieldRange(const CString& key, int32_t start, int32_t end)
{
    RVEmbeddedFieldInfo* info = getEmbeddedField(key);
    if (!info)
        return false;
    info->setRange(story(), start, end);
    return true;
}

bool RVRichEditCtrl::lookupEmbeddedField(const CString& key, RDFieldDefinition*& field, const RDFieldFormat*& format,
    const RDFontColour*& fontColour) const
{
    const RVEmbeddedFieldInfo* info = getEmbeddedField(key);
    if (!info)
        return false;
    field = info->getFieldDefinition();
    format = &info->getFieldFormat();
    fontColour = &info->getFontColour();
    return true;
}

// Key "3" with the name "X" gives "{3X}". Relinking searches the story for exactly this text, so
// both must keep the same form.
CString RVRichEditCtrl::embeddedFieldText(const CString& key, const RVEmbeddedFieldInfo& info)
{
    const CString name = info.getFieldDefinition() ? info.getFieldDefinition()->getFormulaName() : CString();
    return CString(u"{") + key + name + u"}";
}

RVEmbeddedFieldInfo* RVRichEditCtrl::embeddedFieldAt(int32_t position) const
{
    for (int32_t number = 1; number <= getEmbeddedFieldCount(); ++number) {
        RVEmbeddedFieldInfo* info = getEmbeddedField(richEditKey(number));
        if (info && info->containsPosition(position))
            return info;
    }
    return nullptr;
}

// Uses the pair rather than the live range, so a collapsed field still counts when its point lies
// within the bounds. With (-1, -1) the current selection is taken; any other negative bound gives
// false.
bool RVRichEditCtrl::selectionCoversEmbeddedField(int32_t start, int32_t end) const
{
    if (start == -1 && end == -1)
        getSel(start, end);
    if (start < 0 || end < 0)
        return false;
    for (int32_t number = 1; number <= getEmbeddedFieldCount(); ++number) {
        const RVEmbeddedFieldInfo* info = getEmbeddedField(richEditKey(number));
        int32_t brace = 0;
        int32_t after = 0;
        if (!info)
            continue;
        info->getPair(brace, after);
        if (brace >= start && after <= end)
            return true;
    }
    return false;
}

RDFieldDefinition* RVRichEditCtrl::getSelectedField() const
{
    RDFieldDefinition* field = nullptr;
    const RDFieldFormat* format = nullptr;
    const RDFontColour* fontColour = nullptr;
    return getSelectedFieldFormat(field, format, fontColour) ? field : nullptr;
}

// For a field at [10, 20), the selection 10 to 20 tests positions 11 and 19, both inside. A caret
// at 10 fails because 9 is outside, while a caret at 12 passes. The format and font-colour
// returned still belong to the table's entry.
bool RVRichEditCtrl::getSelectedFieldFormat(RDFieldDefinition*& field, const RDFieldFormat*& format,
    const RDFontColour*& fontColour) const
{
    int32_t start = 0;
    int32_t end = 0;
    getSel(start, end);
    const RVEmbeddedFieldInfo* info = embeddedFieldAt(start + 1);
    if (!info || !info->containsPosition(end - 1))
        return false;
    field = info->getFieldDefinition();
    format = &info->getFieldFormat();
    fontColour = &info->getFontColour();
    return true;
}

void RVRichEditCtrl::setSelectedFieldFormat(const RDFieldFormat& format, const RDFontColour& fontColour)
{
    int32_t start = 0;
    int32_t end = 0;
    getSel(start, end);
    // Same test as in getSelectedFieldFormat, so what was read for a selection is written back to
    // the same field.
    RVEmbeddedFieldInfo* info = embeddedFieldAt(start + 1);
    if (!info || !info->containsPosition(end - 1))
        return;
    info->setFieldFormat(format);
    info->setFontColour(fontColour);
}

void RVRichEditCtrl::applyFontToEmbeddedFields(const CSFontDescription& description, uint32_t colour,
    FontManager* fonts, int32_t start, int32_t end)
{
    if (start == -1 && end == -1)
        getSel(start, end);
    if (start < 0 || end < 0)
        return;
    for (int32_t number = 1; number <= getEmbeddedFieldCount(); ++number) {
        RVEmbeddedFieldInfo* info = getEmbeddedField(richEditKey(number));
        int32_t brace = 0;
        int32_t after = 0;
        if (!info)
            continue;
        info->getPair(brace, after);
        if (brace < start || after > end)
            continue;
        // Works on a copy, so the entry changes only once font and colour are both settled.
        RDFontColour copy(info->getFontColour(), true);
        const LogicalFont* font = copy.getFont();
        if (!font)
            return;
        CSFontDescription merged;
        (void)font->getFontDescription(merged);
        // Starts from the field's own font and lays the given attributes over it, so fields with
        // different fonts keep what the description leaves unset. If no font can be made, the old
        // one stays and the colour is still applied.
        CSFontDescription::merge(merged, description);
        if (LogicalFont* made = fonts ? fonts->CreateFontFromDescription(merged) : nullptr)
            copy.setFont(made);
        if (colour != richEditNoColour)
            copy.setColour(colour);
        info->setFontColour(copy);
    }
}

// Only entries without a live range are searched for; those still linked keep their range. Undo
// can bring a field's text back while its range stays collapsed, so the text has to be found anew.
void RVRichEditCtrl::relinkEmbeddedFields()
{
    RichTextStory& text = story();
    for (int32_t number = 1; number <= getEmbeddedFieldCount(); ++number) {
        const CString key = richEditKey(number);
        RVEmbeddedFieldInfo* info = getEmbeddedField(key);
        int32_t brace = 0;
        int32_t end = 0;
        if (!info || info->getRange(brace, end))
            continue;
        const CString shown = embeddedFieldText(key, *info);
        const int32_t found = text.find(shown, 0, text.getStoryLength());
        if (found < 0)
            continue;
        const int32_t keyAt = text.find(key, found, found + shown.GetLength());
        RichCharFormat keyFormat;
        text.getCharFormat(keyAt, keyAt + key.GetLength(), keyFormat);
        // Text that merely looks like a field, with its key visible, is not taken for one.
        if (keyAt < 0 || (keyFormat.has(RichCharFormat::Hidden) && !keyFormat.hidden))
            continue;
        info->setRange(text, found, found + shown.GetLength());
    }
}

// A key alone is not enough: text from another control may carry a number that names a different
// field here. The formula name must match too, and failing that the first entry with the same name
// serves as the model.
RVEmbeddedFieldInfo* RVRichEditCtrl::findEmbeddedFieldForPaste(const CString& key, const CString& name) const
{
    RVEmbeddedFieldInfo* own = getEmbeddedField(key);
    if (own && own->getFieldDefinition() && own->getFieldDefinition()->getFormulaName() == name)
        return own;
    for (int32_t number = 1; number <= getEmbeddedFieldCount(); ++number) {
        RVEmbeddedFieldInfo* info = getEmbeddedField(richEditKey(number));
        if (info && info->getFieldDefinition() && info->getFieldDefinition()->getFormulaName() == name)
            return info;
    }
    return nullptr;
}

void RVRichEditCtrl::renumberPastedFields(CSRichEditCtrl& source, int32_t& start, int32_t& end)
{
    RichTextStory& text = source.story();
    // Replacing keys changes the text's length, so the pasted span is tracked and its end read
    // again on each pass.
    const int32_t span = text.addTrackedRange(start, end);
    int32_t search = start;
    RichCharFormat hidden;
    hidden.mask = RichCharFormat::Hidden;
    hidden.hidden = true;
    while (true) {
        int32_t spanStart = 0;
        int32_t spanEnd = 0;
        (void)text.getTrackedRange(span, spanStart, spanEnd);
        const int32_t open = text.find(CString(u"{"), search, spanEnd);
        const int32_t close = open < 0 ? -1 : text.find(CString(u"}"), open, spanEnd);
        if (close < 0)
            break;
        // Going on just after this brace, not after the closing one, lets a plain "{" be passed
        // over without missing a field that follows it.
        search = open + 1;
        const int32_t keyStart = open + 1;
        // The key is the hidden run straight after the brace, cut off at the closing brace; what
        // lies between is the formula name.
        const int32_t keyEnd = std::min(text.charFormatRunEnd(keyStart), close);
        RichCharFormat keyFormat;
        text.getCharFormat(keyStart, keyEnd, keyFormat);
        if (keyEnd <= keyStart || !keyFormat.has(RichCharFormat::Hidden) || !keyFormat.hidden)
            continue;
        const CString key = text.getText(keyStart, keyEnd);
        RVEmbeddedFieldInfo* info = findEmbeddedFieldForPaste(key, text.getText(keyEnd, close));
        int32_t brace = 0;
        int32_t after = 0;
        // No field here matches, so the hidden key is dropped and the rest stays as ordinary text.
        if (!info) {
            (void)text.replaceText(keyStart, keyEnd, CString(), nullptr);
        } else if (info != getEmbeddedField(key) || info->getRange(brace, after)) {
            // Needed when the entry was found under another key, or when its text is still in the
            // story and this is a second copy. With three entries, a copy of a live field "2"
            // becomes "4". A field that was cut keeps its key, since its entry has no live range.
            const CString renewed
                = addEmbeddedField(info->getFieldDefinition(), info->getFieldFormat(), info->getFontColour());
            if (!renewed.IsEmpty())
                (void)text.replaceText(keyStart, keyEnd, renewed, &hidden);
        }
    }
    (void)text.getTrackedRange(span, start, end);
}

int32_t RVRichEditCtrl::charFromPointSnapped(POINT point)
{
    const int32_t position = charFromPos(point);
    const RVEmbeddedFieldInfo* info = embeddedFieldAt(position);
    int32_t brace = 0;
    int32_t end = 0;
    if (!info || !info->getRange(brace, end))
        return position;
    // For a field at [10, 20) the middle is 15: positions 11 to 15 snap to 10, and 16 to 19 snap
    // to 20.
    return position > (brace + end) / 2 ? end : brace;
}

// Widens a selection that ends inside a field. With a field at [10, 20), 5 to 15 becomes 5 to 20;
// 15 to 25 is set as 25 to 10, so the field's start is the second bound. The guard stops the
// setSel made here from coming back in, and key presses are left to adjustSelectionAfterArrowKey.
void RVRichEditCtrl::OnSelChange(int32_t selectionMin, int32_t selectionMax)
{
    if (m_keyGuard || m_adjusting)
        return;
    int32_t brace = 0;
    int32_t end = 0;
    m_adjusting = true;
    if (const RVEmbeddedFieldInfo* info = embeddedFieldAt(selectionMax); info && info->getRange(brace, end))
        setSel(std::min(selectionMin, brace), end);
    else if (const RVEmbeddedFieldInfo* first = embeddedFieldAt(selectionMin); first && first->getRange(brace, end))
        setSel(std::max(selectionMax, end), brace);
    m_adjusting = false;
}

void RVRichEditCtrl::onSelectionChanged(int32_t selectionMin, int32_t selectionMax)
{
    OnSelChange(selectionMin, selectionMax);
}

bool RVRichEditCtrl::handleDeleteKey(UINT key, int32_t start, int32_t end)
{
    if (key != VK_DELETE && key != VK_BACK)
        return false;
    // Ctrl+Delete and Ctrl+Backspace are swallowed without any change, so a word deletion cannot
    // cut into a field.
    if (keyHeld(VK_CONTROL))
        return true;
    if (start != end)
        return false;
    // Looks at the character the key would remove. Beside a field at [10, 20), Delete at 10 tests
    // 11 and Backspace at 20 tests 19, and either takes the whole field.
    const RVEmbeddedFieldInfo* info = embeddedFieldAt(key == VK_DELETE ? start + 1 : start - 1);
    int32_t brace = 0;
    int32_t after = 0;
    if (!info || !info->getRange(brace, after))
        return false;
    m_adjusting = true;
    setSel(brace, after);
    m_adjusting = false;
    clear();
    return true;
}

void RVRichEditCtrl::adjustSelectionAfterArrowKey(UINT key, int32_t oldStart, int32_t oldEnd, int32_t newStart,
    int32_t newEnd)
{
    if (key != VK_LEFT && key != VK_UP && key != VK_RIGHT && key != VK_DOWN)
        return;
    const bool backwards = key == VK_LEFT || key == VK_UP;
    int32_t brace = 0;
    int32_t end = 0;
    m_adjusting = true;
    if (!keyHeld(VK_SHIFT)) {
        if (const RVEmbeddedFieldInfo* info = embeddedFieldAt(newStart); info && info->getRange(brace, end)) {
            const int32_t caret = backwards ? brace : end;
            setSel(caret, caret);
        }
    } else {
        // The bound that matches an old one is taken as the anchor. From 5 to 9 extended to 5 to
        // 12, the end moves; with a field at [10, 20) Shift+Right then selects 5 to 20.
        const bool endMoves = newStart == oldStart || newStart == oldEnd;
        const int32_t moving = endMoves ? newEnd : newStart;
        const int32_t anchor = endMoves ? newStart : newEnd;
        if (const RVEmbeddedFieldInfo* info = embeddedFieldAt(moving); info && info->getRange(brace, end))
            setSel(anchor, backwards ? brace : end);
    }
    m_adjusting = false;
}

void RVRichEditCtrl::onKeyDown(UINT key)
{
    int32_t start = 0;
    int32_t end = 0;
    getSel(start, end);
    // Must come before the default handling, which would otherwise delete a single character of
    // the field.
    if (handleDeleteKey(key, start, end))
        return;
    const bool control = keyHeld(VK_CONTROL);
    if (key == VK_RETURN && control) {
        if (m_sink)
            (void)m_sink->requestDeactivate(TRUE);
        return;
    }
    if (control && key == 'V' && m_pasteHandler) {
        m_pasteHandler();
        return;
    }
    // Holds OnSelChange off while the default handling moves the caret, since it knows neither the
    // key's direction nor the old selection.
    m_keyGuard = 1;
    (void)defaultKeyDown(key);
    m_keyGuard = 0;
    int32_t newStart = 0;
    int32_t newEnd = 0;
    getSel(newStart, newEnd);
    if (control && (key == 'Z' || key == 'Y'))
        relinkEmbeddedFields();
    adjustSelectionAfterArrowKey(key, start, end, newStart, newEnd);
}

void RVRichEditCtrl::onRequestResize(const RECT& rect)
{
    if (m_sink)
        (void)m_sink->requestResize(rect.left, rect.top, rect.right, rect.bottom);
}
