// The members of ITextObject particular to text: its text, font, colour,
// alignment, the two text options, spacing and indents.
#include "automation/reportobjects/RDTextObjectProxy.h"

#include "foundation/automation/AutomationResults.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/text/NewObjectFonts.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDParagraphElement.h"
#include "objects/text/RDTextObject.h"
#include "platform/com/ComPtr.h"
#include "platform/user/OleColors.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/objects/RDReportObjectFormatInterface.h"

#include <cmath>
#include <limits>
#include <string_view>

namespace {

// The dispids below reach runTextPut with a put, the indents' through putIndent, and go on to
// requestEdit, so the sinks are asked about the member before it changes.
constexpr DISPID textColorMember = 0x75;
constexpr DISPID fontMember = 0x76;
constexpr DISPID horAlignmentMember = 0x78;
constexpr DISPID suppressIfDuplicatedMember = 0x7B;
constexpr DISPID maxNumberOfLinesMember = 0x9C;
constexpr DISPID characterSpacingMember = 0x1F3;
constexpr DISPID firstLineIndentMember = 0x1F8;
constexpr DISPID leftIndentMember = 0x1F9;
constexpr DISPID rightIndentMember = 0x1FA;
// The methods ask no sinks.
constexpr DISPID noMember = 0;
constexpr int32_t objectFormatHint = 1021;
// "Error in File %1s:\nInvalid alignment type."
constexpr uint32_t invalidAlignmentString = 30482;
// Compared both with the LMLineSpacingType a caller passes and with the kind getLineSpacing fills
// in, so the two must keep the same numbering.
constexpr int32_t multipleSpacing = 0;
constexpr int32_t exactSpacing = 1;
// Scale of a multiple spacing, stored as a whole number with 16 fraction bits: 1.5 lines is held
// as 98304.
constexpr double fixedPointOne = 65536.0;

// The first element of the first paragraph, which the text's single values
// are read from; none.
const RDParagraphElement* firstElement(const RDTextObject& object)
{
    // Null covers both a text without paragraphs and a first paragraph without elements; the
    // colour and character spacing gets test for it before they read.
    const RDParagraph* first = object.getParagraph(0);
    return first && first->getElementCount() > 0 ? first->getElement(0) : nullptr;
}

// The change of an object format announced to the host.
void announceFormat(RDTextObject& object, RDReportDocument& document)
{
    // The record is a local holding the object's address, so it is good only while fireChange
    // runs.
    RDChangeObjectFormatData record(&object, 0);
    document.fireChange(nullptr, objectFormatHint, &record);
    document.setModified(TRUE, FALSE);
}

// The history cleared and the change announced, for the direct puts.
HRESULT announceDirectChange(RDTextObject& object, RDReportDocument& document)
{
    // Runs after the put has changed the object. If the history cannot be cleared, its error goes
    // back to the caller before anything is announced or the document is marked modified.
    if (const HRESULT cleaned = document.cleanUndoStack(IID_ITextObject); FAILED(cleaned))
        return cleaned;
    announceFormat(object, document);
    return S_OK;
}

} // namespace

// The frame shared by the puts. The order matters: the object must be reached before its section
// can be tested, and the sinks are asked last, so they hear nothing of a put the section already
// refuses. The body runs under the lock, and its result is the result of the put.
template <typename Body> HRESULT RDTextObjectProxy::runTextPut(DISPID dispid, uint32_t accepted, Body&& body)
{
    const AutomationLock lock;
    RDReportObject* object = nullptr;
    RDReportDocument* document = nullptr;
    if (const HRESULT reached = reachObject(object, document); FAILED(reached))
        return reached;
    if (const HRESULT open = testSection(*object, accepted); FAILED(open))
        return open;
    // A sink that refuses the edit is no error: the put returns S_OK with the object unchanged.
    // With noMember the test stops short and requestEdit is not called.
    if (dispid != noMember && !requestEdit(dispid))
        return S_OK;
    return body(static_cast<RDTextObject&>(*object), *document);
}

// The frame shared by the simple gets. It does not set the out value itself: where a reader finds
// no paragraph or element to read from, the caller's variable keeps what it held and the result is
// still S_OK.
template <typename Out, typename Read> HRESULT RDTextObjectProxy::readText(Out* out, Read&& read)
{
    const AutomationLock lock;
    if (!out)
        return E_POINTER;
    RDReportObject* object = nullptr;
    if (const HRESULT reached = reachObject(object); FAILED(reached))
        return reached;
    read(static_cast<const RDTextObject&>(*object), *out);
    return S_OK;
}

HRESULT RDTextObjectProxy::commitTextChange(RDTextObject& object, RDReportDocument& document)
{
    return announceDirectChange(object, document);
}

HRESULT RDTextObjectProxy::XTextObject::get_Text(BSTR* text)
{
    const AutomationLock lock;
    if (!text)
        return E_POINTER;
    *text = nullptr;
    // E_POINTER answers a missing text object as well as a null argument, so a caller cannot tell
    // the two apart by the result.
    RDTextObject* object = outer()->getTextObject();
    if (!object)
        return E_POINTER;
    CString plain;
    object->getText(plain, true);
    return ReturnBstr(text, plain);
}

HRESULT RDTextObjectProxy::XTextObject::SetText(BSTR pText)
{
    RDTextObjectProxy* proxy = outer();
    return proxy->runTextPut(noMember, ChangeableSection, [&](RDTextObject& object, RDReportDocument& document) {
        // A null BSTR is COM's empty string, so it empties the text. SysStringLen reads the length
        // stored with the BSTR, so a null character inside the string does not end the view early.
        const CString text = pText ? CString(std::u16string_view(pText, SysStringLen(pText))) : CString();
        // A nonzero status is turned into an automation error, and the history is neither cleared
        // nor the change announced.
        if (const uint32_t status = object.replaceText(text))
            return SetAutomationErrorFromStatus(IID_ITextObject, status);
        return proxy->commitTextChange(object, document);
    });
}

HRESULT RDTextObjectProxy::XTextObject::get_TextColor(LONG* colour)
{
    return outer()->readText(colour, [](const RDTextObject& object, LONG& out) {
        // The instance flag is enough by itself; without it the colour is read only if there is a
        // first element to take it from.
        if ((object.getInstanceFlags() & RDTextObject::InstanceColour) || firstElement(object))
            out = static_cast<LONG>(object.getTextColour());
    });
}

HRESULT RDTextObjectProxy::XTextObject::put_TextColor(LONG colour)
{
    RDTextObjectProxy* proxy = outer();
    return proxy->runTextPut(textColorMember, ChangeableSection,
        [&](RDTextObject& object, RDReportDocument& document) {
            // An OLE_COLOR may name a system colour by index: 0x80000008, the window text colour,
            // becomes the RGB value it has at this moment. The text keeps that RGB, so
            // get_TextColor does not give the index back.
            DWORD rgb = 0;
            if (const HRESULT translated = OleTranslateColor(static_cast<OLE_COLOR>(colour), nullptr, &rgb);
                FAILED(translated))
                return translated;
            if (!object.setTextColour(rgb))
                return E_OUTOFMEMORY;
            return proxy->commitTextChange(object, document);
        });
}

HRESULT RDTextObjectProxy::XTextObject::get_Font(IFontDisp** font)
{
    const AutomationLock lock;
    if (!font)
        return E_POINTER;
    *font = nullptr;
    RDTextObjectProxy* proxy = outer();
    RDTextObject* object = proxy->getTextObject();
    if (!object)
        return E_POINTER;
    // A text whose first paragraph has no run has no font: it shows, and
    // hands out, the font a new text object starts in.
    const LogicalFont* logical = object->getFont();
    if (!logical)
        logical = NewObjectFonts::getFont(object->getReportDefinition(), NewObjectFonts::TextKind);
    // The same slot putref_Font attaches the caller's font to.
    return proxy->m_fontSlot.handOutFont(logical, font);
}

HRESULT RDTextObjectProxy::XTextObject::putref_Font(IFontDisp* font)
{
    RDTextObjectProxy* proxy = outer();
    return proxy->runTextPut(fontMember, ChangeableSection, [&](RDTextObject& object, RDReportDocument& document) {
        // Tested inside the body, so the section test and the sinks come before a null font is
        // refused.
        if (!font)
            return E_POINTER;
        // ComPtr releases the queried interface on every return below.
        ComPtr<IFont> oleFont;
        if (const HRESULT asked = font->QueryInterface(IID_IFont, reinterpret_cast<void**>(oleFont.out()));
            FAILED(asked))
            return asked;
        // The font manager is the top-level document's, even when the object belongs to a document
        // nested in it.
        RDReportDefinition* definition = document.getTopLevelReportDocument()->getReportDefinition();
        FontManager* fonts = definition ? definition->getFontManager() : nullptr;
        // Looked up before the slot is touched, so a font the manager cannot supply leaves the
        // slot as it was.
        LogicalFont* logical = fonts ? fonts->getFontFromOleFont(oleFont.get()) : nullptr;
        if (!logical)
            return E_OUTOFMEMORY;
        if (const HRESULT attached = proxy->m_fontSlot.attachFontOf(font); FAILED(attached))
            return attached;
        if (!object.setFont(logical))
            return E_OUTOFMEMORY;
        return proxy->commitTextChange(object, document);
    });
}

HRESULT RDTextObjectProxy::XTextObject::get_HorAlignment(LMAlignment* alignment)
{
    return outer()->readText(alignment, [](const RDTextObject& object, LMAlignment& out) {
        // A paragraph is enough here, even one without elements, unlike the colour, which needs an
        // element.
        if ((object.getInstanceFlags() & RDTextObject::InstanceAlignment) || object.getParagraph(0))
            out = static_cast<LMAlignment>(object.getHorAlignment());
    });
}

HRESULT RDTextObjectProxy::XTextObject::put_HorAlignment(LMAlignment alignment)
{
    RDTextObjectProxy* proxy = outer();
    return proxy->runTextPut(horAlignmentMember, ChangeableSection,
        [&](RDTextObject& object, RDReportDocument& document) {
            // The default is stored as left, so a later get answers lmLeftAlign and not
            // lmDefaultAlign. Other values outside left to justified are refused with the message
            // string.
            const int32_t stored = alignment == lmDefaultAlign ? lmLeftAlign : alignment;
            if (stored < lmLeftAlign || stored > lmJustified)
                return proxy->failWithString(IID_ITextObject, invalidAlignmentString);
            object.setHorAlignment(stored);
            return proxy->commitTextChange(object, document);
        });
}

HRESULT RDTextObjectProxy::XTextObject::get_SuppressIfDuplicated(VARIANT_BOOL* suppress)
{
    return outer()->readText(suppress, [](const RDTextObject& object, VARIANT_BOOL& out) {
        out = object.getSuppressIfDuplicated() ? VARIANT_TRUE : VARIANT_FALSE;
    });
}

HRESULT RDTextObjectProxy::XTextObject::put_SuppressIfDuplicated(VARIANT_BOOL suppress)
{
    return outer()->runTextPut(suppressIfDuplicatedMember, ChangeableSection,
        [&](RDTextObject& object, RDReportDocument& document) {
            // Any nonzero value counts as true, 1 as well as VARIANT_TRUE, which is -1.
            const bool on = suppress != 0;
            // Setting the value it already has ends here, so the undo history survives a put that
            // changes nothing.
            if (on == (object.getSuppressIfDuplicated() != 0))
                return S_OK;
            object.setSuppressIfDuplicated(on);
            if (const HRESULT cleaned = document.cleanUndoStack(IID_ITextObject); FAILED(cleaned))
                return cleaned;
            // The history is cleared in either mode, but the change is announced only outside
            // instance mode.
            if (!object.isInInstanceMode())
                announceFormat(object, document);
            return S_OK;
        });
}

HRESULT RDTextObjectProxy::XTextObject::get_MaxNumberOfLines(SHORT* lines)
{
    return outer()->readText(lines, [](const RDTextObject& object, SHORT& out) {
        out = static_cast<SHORT>(object.getMaxNumberOfLines());
    });
}

HRESULT RDTextObjectProxy::XTextObject::put_MaxNumberOfLines(SHORT lines)
{
    return outer()->runTextPut(maxNumberOfLinesMember, ChangeableSection,
        [&](RDTextObject& object, RDReportDocument& document) {
            // Refused before the cast below, which would turn -1 into 65535 lines.
            if (lines < 0)
                return E_INVALIDARG;
            object.setMaxNumberOfLines(static_cast<uint16_t>(lines));
            // In instance mode the put ends with the value set: unlike put_SuppressIfDuplicated,
            // it leaves the undo history alone too.
            if (object.isInInstanceMode())
                return S_OK;
            return announceDirectChange(object, document);
        });
}

HRESULT RDTextObjectProxy::XTextObject::get_CharacterSpacing(LONG* spacing)
{
    return outer()->readText(spacing, [](const RDTextObject& object, LONG& out) {
        if (firstElement(object))
            out = object.getCharacterSpacing();
    });
}

HRESULT RDTextObjectProxy::XTextObject::put_CharacterSpacing(LONG spacing)
{
    // The spacing and indent puts pass EditableSection to the section test, where the other puts
    // in this group pass ChangeableSection.
    return outer()->runTextPut(characterSpacingMember, EditableSection,
        [&](RDTextObject& object, RDReportDocument& document) {
            object.setCharacterSpacing(spacing);
            return announceDirectChange(object, document);
        });
}

HRESULT RDTextObjectProxy::XTextObject::get_LineSpacing(double* spacing)
{
    return outer()->readText(spacing, [](const RDTextObject& object, double& out) {
        if (!object.getParagraph(0))
            return;
        uint32_t value = 0;
        int32_t kind = 0;
        object.getLineSpacing(value, kind);
        // A multiple is read as signed before it is divided: 98304 gives 1.5 and 0xFFFF0000 gives
        // -1.0, which would come out as 65535.0 without the cast. An exact spacing is handed out
        // as stored.
        out = kind == multipleSpacing ? static_cast<int32_t>(value) / fixedPointOne : static_cast<double>(value);
    });
}

HRESULT RDTextObjectProxy::XTextObject::get_LineSpacingType(LMLineSpacingType* type)
{
    return outer()->readText(type, [](const RDTextObject& object, LMLineSpacingType& out) {
        if (!object.getParagraph(0))
            return;
        uint32_t value = 0;
        int32_t kind = 0;
        object.getLineSpacing(value, kind);
        out = static_cast<LMLineSpacingType>(kind);
    });
}

HRESULT RDTextObjectProxy::XTextObject::SetLineSpacing(double LineSpacing, LMLineSpacingType LineSpacingType)
{
    return outer()->runTextPut(noMember, EditableSection, [&](RDTextObject& object, RDReportDocument& document) {
        if (LineSpacingType != multipleSpacing && LineSpacingType != exactSpacing)
            return E_INVALIDARG;
        // The fraction is cut toward zero, so a value may not read back exactly: a multiple of 1.1
        // scales to 72089.6, is stored as 72089 and reads back as about 1.09999. An exact spacing
        // of 240.7 becomes 240.
        const double scaled = std::trunc(LineSpacingType == multipleSpacing ? LineSpacing * fixedPointOne
                                                                            : LineSpacing);
        // The stored value is 32 bits: what does not fit is refused, not cut.
        if (!std::isfinite(scaled) || scaled < std::numeric_limits<int32_t>::min()
            || scaled > std::numeric_limits<uint32_t>::max())
            return E_INVALIDARG;
        // Converting a negative double straight to an unsigned type is undefined in C++, so it
        // goes through int32_t: a multiple of -1.0 scales to -65536 and is stored as 0xFFFF0000,
        // which get_LineSpacing turns back into -1.0.
        const uint32_t stored = scaled < 0 ? static_cast<uint32_t>(static_cast<int32_t>(scaled))
                                           : static_cast<uint32_t>(scaled);
        object.setLineSpacing(stored, LineSpacingType);
        return announceDirectChange(object, document);
    });
}

// Serves the three indent puts. The index is the one the gets pass to getIndent: 0 for the first
// line, 1 for left, 2 for right.
HRESULT RDTextObjectProxy::putIndent(DISPID dispid, int32_t which, LONG indent)
{
    return runTextPut(dispid, EditableSection, [&](RDTextObject& object, RDReportDocument& document) {
        const RDReportObjectFormatInterface* format = object.getObjectFormat();
        // An object without a format counts as not rotated.
        const bool rotated = format && format->getRotationDegrees() != 0;
        const SIZE size = object.getSize();
        // The limit is the object's width, or its height at any rotation other than 0, and the
        // limit itself is allowed. An object 3000 wide and 500 high takes an indent of 3000
        // unrotated, but no more than 500 when rotated. Negative indents are refused, for the
        // first line too.
        if (indent < 0 || indent > (rotated ? size.cy : size.cx))
            return E_INVALIDARG;
        object.setIndent(which, indent);
        return announceDirectChange(object, document);
    });
}

HRESULT RDTextObjectProxy::XTextObject::get_FirstLineIndent(LONG* indent)
{
    return outer()->readText(indent, [](const RDTextObject& object, LONG& out) {
        // Without a paragraph there is no indent to read, and the caller's value stays as it was;
        // the left and right gets do the same.
        if (object.getParagraph(0))
            out = object.getIndent(0);
    });
}

HRESULT RDTextObjectProxy::XTextObject::put_FirstLineIndent(LONG indent)
{
    return outer()->putIndent(firstLineIndentMember, 0, indent);
}

HRESULT RDTextObjectProxy::XTextObject::get_LeftIndent(LONG* indent)
{
    return outer()->readText(indent, [](const RDTextObject& object, LONG& out) {
        if (object.getParagraph(0))
            out = object.getIndent(1);
    });
}

HRESULT RDTextObjectProxy::XTextObject::put_LeftIndent(LONG indent)
{
    return outer()->putIndent(leftIndentMember, 1, indent);
}

HRESULT RDTextObjectProxy::XTextObject::get_RightIndent(LONG* indent)
{
    return outer()->readText(indent, [](const RDTextObject& object, LONG& out) {
        if (object.getParagraph(0))
            out = object.getIndent(2);
    });
}

HRESULT RDTextObjectProxy::XTextObject::put_RightIndent(LONG indent)
{
    return outer()->putIndent(rightIndentMember, 2, indent);
}
