/*
 * Edits a text object's content in a rich-text control and translates between that control's units
 * and the report model's. Text enters through RVTextConverter on load and leaves through it into a
 * new definition. Paste and field insertion prepare their text in a second, hidden or windowless
 * control and move it over as one replacement, so a failure on the way leaves the editor's text as
 * it was. The formatting getters turn the control's masked formats, in points, into descriptions
 * and attribute words in twips, and the setters do the reverse. Character formatting also has to
 * reach the embedded fields, which hold font-colours of their own, and text replacements and undo
 * are followed by a relinking of the fields.
 */
#include "designer/format/VTextEditor.h"

#include "export/text/RVTextConverter.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/containers/CSObArray.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/text/RDTabStop.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/TextImport.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/Clipboard.h"
#include "platform/user/ClipboardFormats.h"
#include "platform/user/InputEvents.h"
#include "platform/user/Messages.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <algorithm>
#include <new>

namespace {

// WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL.
constexpr DWORD textEditorStyle = 0x50000044;
constexpr UINT textEditorControlId = 42;
constexpr double textEditorDefaultTab = 18.0;
// The value type for which insertEmbeddedField takes the character spacing from the string format;
// other types get 0.
constexpr int32_t textEditorStringValueType = 11;
// A Windows LOGFONT face name has room for 32 units including the terminator, so 31 characters are
// kept.
constexpr size_t textEditorFaceLength = 31;

// The maker that install() hands to RVTextEditor. It gives null rather than throwing when memory
// runs out.
RVTextEditor* makeTextEditor()
{
    return new (std::nothrow) VTextEditor;
}

// Windows returns the same id each time a name is registered, so one registration, kept in a
// static, serves every later call.
UINT rtfClipboardFormat()
{
    static const UINT format = RegisterClipboardFormatW(u"Rich Text Format");
    return format;
}

// Copies only the attributes the description's mask names, so that applying the result leaves the
// others in the selection alone. Sizes go from twips to points: 240 becomes 12.0.
RichCharFormat charFormatOfDescription(const CSFontDescription& description)
{
    RichCharFormat format;
    if (description.has(CSFontDescription::Face)) {
        format.mask |= RichCharFormat::Face;
        format.face = CString(description.faceName.view().substr(0, textEditorFaceLength));
        format.pitchAndFamily = description.pitchAndFamily;
    }
    if (description.has(CSFontDescription::Size)) {
        format.mask |= RichCharFormat::Size;
        format.size = description.size / 20.0;
    }
    if (description.has(CSFontDescription::Italic)) {
        format.mask |= RichCharFormat::Italic;
        format.italic = (description.effects & CSFontDescription::EffectItalic) != 0;
    }
    if (description.has(CSFontDescription::Underline)) {
        format.mask |= RichCharFormat::Underline;
        format.underline = (description.effects & CSFontDescription::EffectUnderline) != 0;
    }
    if (description.has(CSFontDescription::StrikeOut)) {
        format.mask |= RichCharFormat::StrikeOut;
        format.strikeOut = (description.effects & CSFontDescription::EffectStrikeOut) != 0;
    }
    if (description.has(CSFontDescription::Weight)) {
        format.mask |= RichCharFormat::Weight;
        format.weight = description.weight;
    }
    return format;
}

// The reverse of charFormatOfDescription, with sizes going back to twips. An attribute absent from
// the format's mask, as with a mixed selection, stays absent from the description's mask.
CSFontDescription descriptionOfCharFormat(const RichCharFormat& format)
{
    CSFontDescription description;
    if (format.has(RichCharFormat::Face)) {
        description.mask |= CSFontDescription::Face;
        description.faceName = format.face;
        description.pitchAndFamily = format.pitchAndFamily;
    }
    if (format.has(RichCharFormat::Size)) {
        description.mask |= CSFontDescription::Size;
        description.size = RichText::PointsToTwips(format.size);
    }
    // The mask bit is set even when the effect is off. That keeps "known to be off" (mask bit
    // without effect bit) apart from "not known" (no mask bit).
    auto effect = [&](uint32_t formatBit, uint32_t descriptionBit, uint32_t effectBit, bool on) {
        if (!format.has(formatBit))
            return;
        description.mask |= descriptionBit;
        if (on)
            description.effects |= effectBit;
    };
    effect(RichCharFormat::Italic, CSFontDescription::Italic, CSFontDescription::EffectItalic, format.italic);
    effect(RichCharFormat::Underline, CSFontDescription::Underline, CSFontDescription::EffectUnderline,
        format.underline);
    effect(RichCharFormat::StrikeOut, CSFontDescription::StrikeOut, CSFontDescription::EffectStrikeOut,
        format.strikeOut);
    if (format.has(RichCharFormat::Weight)) {
        description.mask |= CSFontDescription::Weight;
        description.weight = format.weight;
    }
    return description;
}

// The paragraph alignments of the model (1 to 4) against the story's.
int32_t modelAlignmentOf(int32_t alignment)
{
    // The model counts one higher than the story, and the setters subtract the 1 again. Anything
    // outside left to justify gives -1, the same value as MixedAlignment, so getSelectionAlignment
    // needs no separate case for it.
    return alignment >= RichText::AlignLeft && alignment <= RichText::AlignJustify ? alignment + 1 : -1;
}

// The model's tab alignments have their own numbering, with decimal at 5, so the paragraph mapping
// by adding 1 does not fit them. getSelectionTabStops holds the opposite mapping and the two must
// be kept in step. Unlisted values become left tabs.
int32_t storyTabAlignmentOf(int32_t alignment)
{
    switch (alignment) {
    case 2:
        return RichText::AlignCenter;
    case 3:
        return RichText::AlignRight;
    case 5:
        return RichText::AlignDecimal;
    default:
        return RichText::AlignLeft;
    }
}

} // namespace

LRESULT VTextEditor::EditorControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Whatever ends editing meanwhile deletes the editor only once this returns.
    InputScope scope(m_owner);
    return RVRichEditCtrl::WindowProc(message, wParam, lParam);
}

VTextEditor::VTextEditor() = default;

VTextEditor::~VTextEditor()
{
    // m_control is destroyed after this body has run. With the sink detached first, nothing the
    // control does while it goes away can call into the sink.
    m_control.setSink(nullptr);
}

void VTextEditor::install()
{
    (void)RVTextEditor::setMaker(makeTextEditor);
}

bool VTextEditor::create(HWND parent, RDReportDocument* document, const RECT& client, int16_t magNum,
    int16_t magDen, int32_t objectWidth, uint32_t background)
{
    m_document = document;
    // Numerator and denominator are raised to at least 1 before the cast. A zero would make the
    // scale meaningless, and a negative value would turn into a large unsigned one: -5 gives 1,
    // not 65531.
    m_zoomNumerator = static_cast<uint16_t>(std::max<int16_t>(magNum, 1));
    m_zoomDenominator = static_cast<uint16_t>(std::max<int16_t>(magDen, 1));
    // The control lies one pixel outside the client rectangle on each side: left 10 and right 110
    // become 9 and 111, a width of 102. changeZoom must use the same margin, or the editor would
    // shift at the first zoom.
    const RECT place{client.left - 1, client.top - 1, client.right + 1, client.bottom + 1};
    if (!m_control.create(textEditorStyle, place, parent, textEditorControlId))
        return false;
    m_control.setTargetWidth(objectWidth);
    m_control.setZoom(m_zoomNumerator, m_zoomDenominator);
    // 0xFFFFFFFF means no colour and is passed on as -1. The test has to come before the masking,
    // since the low 24 bits of that value alone would read as white.
    m_control.setBackgroundColour(background == 0xFFFFFFFF ? -1 : static_cast<int32_t>(background & 0xFFFFFF));
    m_control.story().setDefaultTabStop(textEditorDefaultTab);
    // The control's own paste requests come back to this class with format 0, which lets
    // scratchPaste choose the format. The handler may hold `this` because the control is a member
    // and does not outlive the editor.
    m_control.setPasteHandler([this] { pasteFormat(0); });
    ::SetFocus(m_control.m_hWnd);
    return true;
}

void VTextEditor::loadTextDefinition(const RDTextDefinition& definition)
{
    RVTextConverter converter(m_document ? m_document->getReportDefinition() : nullptr);
    m_loadStatus = converter.loadTextDefinition(definition, m_control);
    // Loading is not an edit: without this, the user could undo past the loaded text. The two
    // selections after it leave the caret at the start.
    m_control.emptyUndoBuffer();
    m_control.setSel(0, 1);
    m_control.setSel(0, 0);
}

// Returns a new definition with one use added for the caller, who gives it back with release().
// The result is null when the control has no window or memory runs out, so callers must check it.
RDTextDefinition* VTextEditor::buildTextDefinition()
{
    if (!m_control.m_hWnd)
        return nullptr;
    auto* definition = new (std::nothrow) RDTextDefinition;
    if (!definition)
        return nullptr;
    definition->addUse();
    RVTextConverter converter(m_document ? m_document->getReportDefinition() : nullptr);
    (void)converter.readTextDefinition(*definition, m_control);
    return definition;
}

void VTextEditor::setSink(RVTextEditSink* sink)
{
    // The sink goes in first, so that the resize request that follows can reach the new sink and
    // not the one before.
    m_control.setSink(sink);
    m_control.requestResize();
}

void VTextEditor::setFocus()
{
    if (m_control.m_hWnd)
        ::SetFocus(m_control.m_hWnd);
}

void VTextEditor::setSize(int32_t width, int32_t height)
{
    if (m_control.m_hWnd)
        ::SetWindowPos(m_control.m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
}

void VTextEditor::changeZoom(const RECT& client, int16_t magNum, int16_t magDen)
{
    m_zoomNumerator = static_cast<uint16_t>(std::max<int16_t>(magNum, 1));
    m_zoomDenominator = static_cast<uint16_t>(std::max<int16_t>(magDen, 1));
    if (m_control.m_hWnd)
        ::MoveWindow(m_control.m_hWnd, client.left - 1, client.top - 1, client.right - client.left + 2,
            client.bottom - client.top + 2, TRUE);
    m_control.setZoom(m_zoomNumerator, m_zoomDenominator);
}

void VTextEditor::trackPoint(int32_t screenX, int32_t screenY)
{
    POINT point{screenX, screenY};
    if (m_control.m_hWnd)
        ::ScreenToClient(m_control.m_hWnd, &point);
    // The point must be in client coordinates by now, as the control looks up characters in those.
    // Equal ends give a caret, not a selection.
    const int32_t position = m_control.charFromPointSnapped(point);
    m_control.setSel(position, position);
}

bool VTextEditor::canUndo(int32_t& kind) const
{
    // The kind is written whether or not there is something to undo, so it means something only
    // when the result is true. canRedo works the same way.
    kind = m_control.story().undoType();
    return m_control.canUndo();
}

bool VTextEditor::canRedo(int32_t& kind) const
{
    kind = m_control.story().redoType();
    return m_control.canRedo();
}

void VTextEditor::undo()
{
    if (!m_control.canUndo())
        return;
    m_control.undo();
    // Undo can remove the text of an embedded field or bring it back, so the links between text
    // and fields are rebuilt afterwards. redo() needs the same step.
    m_control.relinkEmbeddedFields();
}

void VTextEditor::redo()
{
    if (!m_control.canRedo())
        return;
    m_control.redo();
    m_control.relinkEmbeddedFields();
}

bool VTextEditor::canCopy() const
{
    return !m_control.selectionEmpty();
}

void VTextEditor::copy()
{
    if (canCopy())
        m_control.copy();
}

void VTextEditor::cut()
{
    if (canCopy())
        m_control.cut();
}

// Gives the length of the text, not a plain yes or no; 0 means empty.
int32_t VTextEditor::hasText() const
{
    return m_control.getTextLength();
}

void VTextEditor::clear()
{
    // Sends the Delete key to the control, so that clearing takes the same path as a key press.
    // SendMessageW returns only when the key has been handled.
    if (m_control.m_hWnd)
        (void)::SendMessageW(m_control.m_hWnd, WM_KEYDOWN, VK_DELETE, 0);
}

bool VTextEditor::canPasteFormat(UINT format) const
{
    // Format 0 asks whether anything can be pasted. RTF is looked up on the clipboard directly
    // because scratchPaste imports it itself and does not hand it to the control.
    if (format == 0)
        return m_control.canPaste(0) || IsClipboardFormatAvailable(rtfClipboardFormat());
    if (format == rtfClipboardFormat())
        return IsClipboardFormatAvailable(format);
    return m_control.canPaste(format);
}

void VTextEditor::pasteFormat(UINT format)
{
    scratchPaste(format);
}

FontManager* VTextEditor::fontManager() const
{
    RDReportDefinition* definition = m_document ? m_document->getReportDefinition() : nullptr;
    return definition ? definition->getFontManager() : nullptr;
}

// Null without a document, a report definition or a font manager, as well as when the manager
// returns no font.
LogicalFont* VTextEditor::getInsertionFont() const
{
    CSFontDescription description;
    FontManager* fonts = fontManager();
    return fonts && getInsertionFontDesc(description) ? fonts->CreateFontFromDescription(description) : nullptr;
}

// Makes a copy of the editor to work on. When the editor has a window, the copy gets an invisible
// one under the same parent; otherwise it stays windowless. The content is assigned before the
// selection, since the positions refer to that text, and anchor and active end are passed
// separately to keep the selection's direction.
std::unique_ptr<RVRichEditCtrl> VTextEditor::makeScratch()
{
    std::unique_ptr<RVRichEditCtrl> scratch(new (std::nothrow) RVRichEditCtrl);
    if (!scratch)
        return nullptr;
    if (m_control.m_hWnd
        && !scratch->create(textEditorStyle & ~WS_VISIBLE, RECT{}, ::GetParent(m_control.m_hWnd),
            CSRichEditCtrl::ScratchId))
        return nullptr;
    scratch->story().assignContent(m_control.story());
    RichCharFormat format;
    m_control.getDefaultCharFormat(format);
    scratch->setDefaultCharFormat(format);
    scratch->setSel(m_control.getAnchor(), m_control.getActive());
    return scratch;
}

void VTextEditor::takeScratchSelection(RVRichEditCtrl& scratch, RichTextStory::UndoType type)
{
    // One replacement brings the prepared text over, recorded under the given undo type. Relinking
    // must follow it, because the new text may contain fields and may have displaced others.
    m_control.replaceSelWithFragment(scratch.getSelectedFragment(), type);
    m_control.relinkEmbeddedFields();
}

void VTextEditor::scratchPaste(UINT format)
{
    std::unique_ptr<RVRichEditCtrl> scratch = makeScratch();
    if (!scratch)
        return;
    int32_t start = 0;
    int32_t end = 0;
    scratch->getSel(start, end);
    // The control's own format wins over RTF when the caller leaves the choice open. With format 0
    // and both on the clipboard, `own` is true and `rtf` false; with only plain text both are
    // false and the scratch pastes with format 0.
    const bool own = (format == 0 || format == CSRichEditCtrl::richClipboardFormat())
        && IsClipboardFormatAvailable(CSRichEditCtrl::richClipboardFormat());
    const bool rtf = !own && (format == rtfClipboardFormat()
        || (format == 0 && IsClipboardFormatAvailable(rtfClipboardFormat())));
    // RTF is imported into a temporary definition and inserted from there, so this branch does not
    // use the scratch made above. The bytes are inserted only when they could be read and the
    // import returns 0; the definition is released in either case.
    if (rtf) {
        std::vector<uint8_t> bytes;
        RDTextDefinition* definition = new (std::nothrow) RDTextDefinition;
        if (!definition)
            return;
        definition->addUse();
        RDReportDefinition* owner = m_document ? m_document->getReportDefinition() : nullptr;
        if (GetClipboardBytes(rtfClipboardFormat(), bytes)
            && ImportRtfText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), *definition,
                   owner) == 0)
            insertParagraphs(*definition);
        definition->release();
        return;
    }
    scratch->paste(own ? CSRichEditCtrl::richClipboardFormat() : format);
    int32_t after = 0;
    int32_t pastedEnd = 0;
    // `start` was taken before the paste and the end is read after it, so together they enclose
    // what was pasted. If 5 to 8 was selected and four characters come in, the end is 9 and 5 to 9
    // is moved over.
    scratch->getSel(after, pastedEnd);
    m_control.renumberPastedFields(*scratch, start, pastedEnd);
    scratch->setSel(start, pastedEnd);
    takeScratchSelection(*scratch, RichTextStory::UndoPaste);
}

// The scratch here gets no window and holds nothing but the definition's text, so the whole of it,
// from 0 to its length, is selected and moved. A converter status other than 0 ends the call
// before the editor is touched.
void VTextEditor::insertParagraphs(const RDTextDefinition& definition)
{
    std::unique_ptr<RVRichEditCtrl> scratch(new (std::nothrow) RVRichEditCtrl);
    if (!scratch)
        return;
    RVTextConverter converter(m_document ? m_document->getReportDefinition() : nullptr);
    if (converter.loadTextDefinition(definition, *scratch) != 0)
        return;
    int32_t start = 0;
    int32_t end = scratch->getTextLength();
    m_control.renumberPastedFields(*scratch, start, end);
    scratch->setSel(start, end);
    takeScratchSelection(*scratch, RichTextStory::UndoPaste);
}

void VTextEditor::insertField(RDFieldDefinition* field, const RDFontColour* font, const RDFieldFormat& format)
{
    (void)insertEmbeddedField(field, format, font);
}

// Returns 0 when the field is in and 14596 when there is no field, no scratch or no key; the
// editor's text is unchanged in those cases. Without a font-colour from the caller, the field
// takes the one in force at the insertion point.
uint32_t VTextEditor::insertEmbeddedField(RDFieldDefinition* field, const RDFieldFormat& format,
    const RDFontColour* fontColour)
{
    if (!field)
        return 14596;
    std::unique_ptr<RVRichEditCtrl> scratch = makeScratch();
    if (!scratch)
        return 14596;
    // Deleting the selection in the scratch makes both ends equal, so `at` is the one insertion
    // point. The editor still has its selection, which the final replacement overwrites.
    scratch->replaceSel(CString(), false);
    int32_t at = 0;
    int32_t unused = 0;
    scratch->getSel(at, unused);
    RVTextConverter converter(m_document ? m_document->getReportDefinition() : nullptr);
    RDFontColour temporary;
    if (!fontColour) {
        CString text;
        LogicalFont* font = nullptr;
        uint32_t colour = 0;
        int32_t spacing = 0;
        converter.readRunFormat(scratch->story(), at, at, text, font, colour, spacing);
        temporary = RDFontColour(font, colour, true);
    }
    const CString key = m_control.addEmbeddedField(field, format, fontColour ? *fontColour : temporary);
    if (key.IsEmpty())
        return 14596;
    const int32_t spacing
        = field->getValueType() == textEditorStringValueType ? format.getStringFormat().getCharacterSpacing() : 0;
    // The key stands between the opening brace and the name and is then hidden. With key "12",
    // name "Total" and `at` 5, the text is "{12Total}", 6 to 8 is hidden, and 5 to 14 is moved to
    // the editor, which shows "{Total}".
    const CString shown = CString(u"{") + key + field->getFormulaName() + u"}";
    RichCharFormat written;
    if (fontColour)
        written = RVTextConverter::charFormatOf(*fontColour, spacing);
    (void)scratch->story().replaceText(at, at, shown, fontColour ? &written : nullptr);
    RichCharFormat hidden;
    // Only the hidden attribute is in the mask, so the key keeps the font and colour it was just
    // written with.
    hidden.mask = RichCharFormat::Hidden;
    hidden.hidden = true;
    scratch->story().setCharFormat(at + 1, at + 1 + key.GetLength(), hidden);
    scratch->setSel(at, at + shown.GetLength());
    takeScratchSelection(*scratch, RichTextStory::UndoUnknown);
    return 0;
}

RDFieldDefinition* VTextEditor::getSelectedField() const
{
    return m_control.getSelectedField();
}

const RDFieldFormat* VTextEditor::getSelectedFieldFormat() const
{
    RDFieldDefinition* field = nullptr;
    const RDFieldFormat* format = nullptr;
    const RDFontColour* fontColour = nullptr;
    return m_control.getSelectedFieldFormat(field, format, fontColour) ? format : nullptr;
}

bool VTextEditor::getSelectedFieldFormat(RDFieldDefinition*& field, const RDFieldFormat*& format,
    const RDFontColour*& fontColour) const
{
    return m_control.getSelectedFieldFormat(field, format, fontColour);
}

void VTextEditor::setSelectedFieldFormat(const RDFieldFormat& format)
{
    RDFieldDefinition* field = nullptr;
    const RDFieldFormat* own = nullptr;
    const RDFontColour* fontColour = nullptr;
    if (m_control.getSelectedFieldFormat(field, own, fontColour)) {
        // The font-colour is copied before the call, because the pointer came from the control and
        // the setter is about to change what the control holds for this field.
        const RDFontColour kept(*fontColour, true);
        m_control.setSelectedFieldFormat(format, kept);
    }
}

bool VTextEditor::selectionHasEmbeddedField() const
{
    return m_control.selectionCoversEmbeddedField(-1, -1);
}

void VTextEditor::applyFontToSelectedFields(const CSFontDescription& description, uint32_t colour)
{
    m_control.applyFontToEmbeddedFields(description, colour, fontManager(), -1, -1);
    // This empties the whole undo buffer: once a character format has been applied over an
    // embedded field, earlier edits can no longer be undone either.
    m_control.emptyUndoBuffer();
}

// Sets the field's own format first, then gives its visible text the same font and colour through
// the selection setters. A missing font or a mixed colour leaves that part of the text as it is.
void VTextEditor::formatSelectedField(const RDFieldFormat& format, const RDFontColour& fontColour)
{
    m_control.setSelectedFieldFormat(format, fontColour);
    if (const LogicalFont* font = fontColour.getFont()) {
        CSFontDescription description;
        if (font->getFontDescription(description))
            setFontDesc(description);
    }
    if (fontColour.getColour() != MixedColour)
        setSelectionColour(fontColour.getColour());
    m_control.emptyUndoBuffer();
}

bool VTextEditor::getFontDesc(CSFontDescription& description) const
{
    RichCharFormat format;
    m_control.getSelectionCharFormat(format);
    description = descriptionOfCharFormat(format);
    return true;
}

// Describes one font even over a mixed selection, by reading its first character only: for 3 to 9
// it reads 3 to 4. The full mask then marks every attribute as known, as creating a font needs a
// complete description.
bool VTextEditor::getInsertionFontDesc(CSFontDescription& description) const
{
    int32_t start = 0;
    int32_t end = 0;
    m_control.getSel(start, end);
    RichCharFormat format;
    if (start != end)
        m_control.story().getCharFormat(start, start + 1, format);
    else
        m_control.getSelectionCharFormat(format);
    format.mask = RichCharFormat::All;
    description = descriptionOfCharFormat(format);
    return true;
}

uint32_t VTextEditor::getSelectionColour() const
{
    RichCharFormat format;
    m_control.getSelectionCharFormat(format);
    if (!format.has(RichCharFormat::Colour))
        return MixedColour;
    // Automatic colour has no value of its own, so the system's window text colour is reported for
    // it.
    return format.autoColour ? GetSysColor(COLOR_WINDOWTEXT) : format.colour;
}

int32_t VTextEditor::getSelectionCharacterSpacing() const
{
    RichCharFormat format;
    m_control.getSelectionCharFormat(format);
    // The character spacing travels in the format's `style` member, where setSelectionFont writes
    // it as a 16-bit number. No such number can equal MixedSpacing.
    return format.has(RichCharFormat::Style) ? static_cast<int32_t>(format.style) : MixedSpacing;
}

// Fills in a group of words, and its mask bit, only when the attribute is uniform over the
// selection. A caller must test the mask before reading a word, because an absent group reads as
// the cleared default.
bool VTextEditor::getSelectionParagraph(FormatAttributeSet& attributes) const
{
    RichParaFormat format;
    m_control.getSelectionParaFormat(format);
    attributes = FormatAttributeSet{};
    int32_t& mask = attributes.words[FormatAttributeSet::MaskWord];
    if (format.has(RichParaFormat::Alignment) && modelAlignmentOf(format.alignment) > 0) {
        mask |= FormatAttributeSet::AlignmentGroup;
        attributes.words[FormatAttributeSet::AlignmentWord] = modelAlignmentOf(format.alignment);
    }
    if (format.has(RichParaFormat::LineSpacing)) {
        // Kind 0 is a multiple of the line height in 16.16 fixed point, so 0x10000 is one line and
        // 0x18000 one and a half. Kind 1 is a height in twips. The -1 stays for an unknown rule
        // and keeps the whole group out of the result.
        int32_t exact = -1;
        int32_t value = 0;
        switch (format.lineSpacingRule) {
        case RichText::LineSpaceSingle:
            exact = 0;
            value = 0x10000;
            break;
        case RichText::LineSpace1pt5:
            exact = 0;
            value = 0x18000;
            break;
        case RichText::LineSpaceDouble:
            exact = 0;
            value = 0x20000;
            break;
        case RichText::LineSpaceAtLeast:
        case RichText::LineSpaceExactly:
            exact = 1;
            value = RichText::PointsToTwips(format.lineSpacing);
            break;
        case RichText::LineSpaceMultiple: {
            // The control's twentieths of a line.
            const auto twentieths = static_cast<int64_t>(format.lineSpacing * 20.0 + 0.5);
            exact = 0;
            // The product is formed in 64 bits before the division. A spacing of 1.25 lines is 25
            // twentieths, and 25 * 65536 / 20 gives 81920, or 0x14000.
            value = static_cast<int32_t>(twentieths * 65536 / 20);
            break;
        }
        default:
            break;
        }
        if (exact >= 0) {
            mask |= FormatAttributeSet::LineSpacingGroup;
            attributes.words[FormatAttributeSet::LineSpacingKindWord] = exact;
            attributes.words[FormatAttributeSet::LineSpacingWord] = value;
        }
    }
    if (format.has(RichParaFormat::Indents)) {
        mask |= FormatAttributeSet::IndentsGroup;
        attributes.words[FormatAttributeSet::LeftIndentWord] = RichText::PointsToTwips(format.leftIndent);
        attributes.words[FormatAttributeSet::FirstLineIndentWord] = RichText::PointsToTwips(format.firstIndent);
        attributes.words[FormatAttributeSet::RightIndentWord] = RichText::PointsToTwips(format.rightIndent);
    }
    if (format.has(RichParaFormat::ReadingOrder)) {
        mask |= FormatAttributeSet::ReadingOrderGroup;
        attributes.words[FormatAttributeSet::ReadingOrderWord] = format.rightToLeft ? 1 : 0;
    }
    return true;
}

bool VTextEditor::getSelectionTabStops(CSObjectArray& stops) const
{
    RichParaFormat format;
    m_control.getSelectionParaFormat(format);
    bool whole = true;
    for (const RichTab& tab : format.tabs) {
        int32_t alignment = 0;
        switch (tab.alignment) {
        case RichText::AlignLeft:
            alignment = 1;
            break;
        case RichText::AlignCenter:
            alignment = 2;
            break;
        case RichText::AlignRight:
            alignment = 3;
            break;
        case RichText::AlignDecimal:
            alignment = 5;
            break;
        default:
            // A tab of another alignment is left out and the result becomes false, but the
            // remaining tabs are still read.
            whole = false;
            continue;
        }
        auto* stop = new (std::nothrow) RDTabStop(RichText::PointsToTwips(tab.position), alignment);
        // A stop the list did not take still belongs to this method and is deleted here. Stops
        // added earlier stay in the caller's list even though the result is false.
        if (!stop || !stops.add(stop)) {
            delete stop;
            return false;
        }
    }
    return whole;
}

int32_t VTextEditor::getSelectionAlignment() const
{
    RichParaFormat format;
    m_control.getSelectionParaFormat(format);
    return format.has(RichParaFormat::Alignment) ? modelAlignmentOf(format.alignment) : MixedAlignment;
}

// Every character format setter ends here, after the text itself has changed. Over embedded fields
// it carries the change to their own font-colours, which also empties the undo buffer.
void VTextEditor::afterCharFormatChange(const CSFontDescription& description, uint32_t colour)
{
    if (selectionHasEmbeddedField())
        applyFontToSelectedFields(description, colour);
}

void VTextEditor::setFontDesc(const CSFontDescription& description)
{
    m_control.setSelectionCharFormat(charFormatOfDescription(description));
    // The description supplies no character set, so the default one is set in a second step;
    // otherwise the text would keep the one that belonged to its former font.
    RichCharFormat charSet;
    charSet.mask = RichCharFormat::CharSet;
    charSet.charSet = RichText::DefaultCharSet;
    m_control.setSelectionCharFormat(charSet);
    afterCharFormatChange(description, MixedColour);
}

void VTextEditor::setSelectionColour(uint32_t colour)
{
    RichCharFormat format;
    format.mask = RichCharFormat::Colour;
    format.autoColour = false;
    // Callers must sort out MixedColour beforehand, as formatSelectedField does, since its low 24
    // bits are 0 and would set black. The empty description passed on below has no mask bits, so
    // the fields change in colour only.
    format.colour = colour & 0xFFFFFF;
    m_control.setSelectionCharFormat(format);
    afterCharFormatChange(CSFontDescription{}, colour);
}

void VTextEditor::setSelectionFont(const CSFontDescription& description, uint32_t colour, int32_t characterSpacing)
{
    // Font, colour and spacing are gathered in one format and applied in a single call. A mixed
    // colour or spacing stays out of the mask and so remains unchanged in the text.
    RichCharFormat format = charFormatOfDescription(description);
    if (colour != MixedColour) {
        format.mask |= RichCharFormat::Colour;
        format.autoColour = false;
        format.colour = colour & 0xFFFFFF;
    }
    if (characterSpacing != MixedSpacing) {
        format.mask |= RichCharFormat::Style;
        format.style = static_cast<int16_t>(characterSpacing);
    }
    m_control.setSelectionCharFormat(format);
    afterCharFormatChange(description, colour);
}

void VTextEditor::setSelectionParagraph(const FormatAttributeSet& attributes, const RDTabStopList& stops)
{
    RichParaFormat format;
    if (attributes.has(FormatAttributeSet::AlignmentGroup)) {
        const int32_t alignment = attributes.words[FormatAttributeSet::AlignmentWord];
        // An alignment outside 1 to 4 is skipped without affecting the other groups, and the
        // paragraphs keep the one they have.
        if (alignment >= 1 && alignment <= 4) {
            format.mask |= RichParaFormat::Alignment;
            format.alignment = alignment - 1;
        }
    }
    if (attributes.has(FormatAttributeSet::LineSpacingGroup)) {
        const int32_t exact = attributes.words[FormatAttributeSet::LineSpacingKindWord];
        const int32_t value = attributes.words[FormatAttributeSet::LineSpacingWord];
        if (exact == 1) {
            format.mask |= RichParaFormat::LineSpacing;
            format.lineSpacingRule = RichText::LineSpaceExactly;
            format.lineSpacing = value / 20.0;
        } else if (exact == 0) {
            format.mask |= RichParaFormat::LineSpacing;
            format.lineSpacingRule = RichText::LineSpaceMultiple;
            format.lineSpacing = static_cast<int32_t>(static_cast<int64_t>(value) * 20 / 65536) / 20.0;
        }
    }
    if (attributes.has(FormatAttributeSet::IndentsGroup)) {
        format.mask |= RichParaFormat::Indents;
        format.leftIndent = attributes.words[FormatAttributeSet::LeftIndentWord] / 20.0;
        format.firstIndent = attributes.words[FormatAttributeSet::FirstLineIndentWord] / 20.0;
        format.rightIndent = attributes.words[FormatAttributeSet::RightIndentWord] / 20.0;
    }
    if (attributes.has(FormatAttributeSet::ReadingOrderGroup)) {
        format.mask |= RichParaFormat::ReadingOrder;
        format.rightToLeft = attributes.words[FormatAttributeSet::ReadingOrderWord] == 1;
    }
    // Always the tabs: an empty list clears them. No more than the control holds, count and stops alike.
    format.mask |= RichParaFormat::Tabs;
    const int32_t count = std::min(stops.getSize(), RichText::MaxTabStops);
    for (int32_t i = 0; i < count; ++i) {
        const RDTabStop* stop = stops.stop(i);
        // Positions go from twips to points, so 720 becomes 36.0.
        format.tabs.push_back(RichTab{stop->getPosition() / 20.0, storyTabAlignmentOf(stop->getAlignment()),
            RichText::LeaderSpaces});
    }
    m_control.setSelectionParaFormat(format);
}

void VTextEditor::setSelectionAlignment(int32_t alignment)
{
    // The range check also drops MixedAlignment, so a value read from a mixed selection can be
    // passed back without effect.
    if (alignment < 1 || alignment > 4)
        return;
    RichParaFormat format;
    format.mask = RichParaFormat::Alignment;
    format.alignment = alignment - 1;
    m_control.setSelectionParaFormat(format);
}

void VTextEditor::toggleSelectionBold()
{
    RichCharFormat format;
    m_control.getSelectionCharFormat(format);
    RichCharFormat changed;
    changed.mask = RichCharFormat::Weight;
    // A mixed selection has no weight in its mask and becomes bold throughout; only a uniform
    // weight of 700 or more goes back to 400. So 600 turns into 700, and 900 into 400.
    changed.weight = format.has(RichCharFormat::Weight) && format.weight >= 700 ? 400 : 700;
    m_control.setSelectionCharFormat(changed);
    // Read back after the change, so the fields receive the new weight together with the other
    // attributes that are uniform over the selection.
    CSFontDescription description;
    (void)getFontDesc(description);
    afterCharFormatChange(description, MixedColour);
}

void VTextEditor::toggleSelectionItalics()
{
    RichCharFormat format;
    m_control.getSelectionCharFormat(format);
    RichCharFormat changed;
    changed.mask = RichCharFormat::Italic;
    // Mixed counts as not italic, so the first toggle makes the whole selection italic and the
    // next one clears it. Underline follows the same rule.
    changed.italic = !(format.has(RichCharFormat::Italic) && format.italic);
    m_control.setSelectionCharFormat(changed);
    CSFontDescription description;
    (void)getFontDesc(description);
    afterCharFormatChange(description, MixedColour);
}

void VTextEditor::toggleSelectionUnderline()
{
    RichCharFormat format;
    m_control.getSelectionCharFormat(format);
    RichCharFormat changed;
    changed.mask = RichCharFormat::Underline;
    changed.underline = !(format.has(RichCharFormat::Underline) && format.underline);
    m_control.setSelectionCharFormat(changed);
    CSFontDescription description;
    (void)getFontDesc(description);
    afterCharFormatChange(description, MixedColour);
}
