/*
 * Builds an RDTextDefinition from clipboard HTML or from an HTML, RTF or plain text file, and
 * hands it to the concrete editor's insertParagraphs. Editors come from one installed maker
 * function and go through destroy, which works together with InputScope: a depth counter and a
 * flag in the editor decide whether deletion happens at once or when the outermost scope ends. An
 * input, import or allocation that fails ends the insertion silently, with the editor's text
 * untouched.
 */
#include "automation/reportobjects/RVTextEditor.h"

#include "foundation/automation/ProxyMakerSlot.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/TextImport.h"
#include "platform/user/Clipboard.h"
#include "platform/user/ClipboardFormats.h"
#include "report/document/RDReportDocument.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <vector>

namespace {

RVTextEditor::Maker textEditorMaker = nullptr;

// The value of the header line `key` ("StartFragment:" ...) of a clipboard
// HTML block; false when the header has no such line.
bool htmlHeaderOffset(std::string_view header, std::string_view key, size_t& offset)
{
    // The key is matched anywhere in the header, and the number must follow its colon directly.
    const size_t at = header.find(key);
    if (at == std::string_view::npos)
        return false;
    const char* first = header.data() + at + key.size();
    const char* last = header.data() + header.size();
    // Parsing stops at the first non-digit, so "StartHTML:0000000105" followed by a line break
    // gives 105. A minus sign does not parse into an unsigned value, so "StartHTML:-1" counts as
    // no offset.
    return std::from_chars(first, last, offset).ec == std::errc();
}

// Whether the bytes start with `marker` (upper case), in any letter case:
// a byte-order mark, white space or a comment first makes no HTML file.
bool startsWithMarker(std::string_view bytes, std::string_view marker)
{
    // The size test comes first because std::equal would otherwise read past the end of input
    // shorter than the marker.
    return bytes.size() >= marker.size()
        && std::equal(marker.begin(), marker.end(), bytes.begin(),
            [](char b, char a) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

// The whole file, at most `limit` bytes; false when it cannot be read
// whole.
bool readWholeFile(const CString& path, size_t limit, std::string& bytes)
{
    std::ifstream file(path.ToUtf8(), std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad() && bytes.size() <= limit;
}

} // namespace

RVTextEditor::Maker RVTextEditor::setMaker(Maker maker)
{
    const Maker previous = textEditorMaker;
    textEditorMaker = maker;
    return previous;
}

RVTextEditor* RVTextEditor::make()
{
    return textEditorMaker ? textEditorMaker() : nullptr;
}

void RVTextEditor::destroy(RVTextEditor* editor)
{
    if (!editor)
        return;
    // Editing ends at once even when the deletion has to wait. With two nested scopes, the flag
    // set here survives the inner one (depth 2 to 1) and the outer one (1 to 0) deletes the
    // editor.
    editor->endEditing();
    if (editor->m_inputDepth > 0)
        editor->m_destroyAsked = true;
    else
        delete editor;
}

RVTextEditor::InputScope::~InputScope()
{
    // m_editor may be gone after this statement, so nothing may follow it here.
    if (--m_editor.m_inputDepth == 0 && m_editor.m_destroyAsked)
        delete &m_editor;
}

UINT RVTextEditor::getHtmlClipboardFormat()
{
    static const UINT format = RegisterClipboardFormatW(u"HTML Format");
    return format;
}

bool RVTextEditor::canPaste(UINT format) const
{
    return format == getHtmlClipboardFormat() || canPasteFormat(format);
}

void RVTextEditor::paste(UINT format)
{
    if (format != getHtmlClipboardFormat()) {
        pasteFormat(format);
        return;
    }
    std::vector<uint8_t> block;
    if (!GetClipboardBytes(format, block))
        return;
    // The fragment is a view into `block`, which therefore has to outlive the import below.
    const std::string_view html
        = HtmlClipboardFragment(std::string_view(reinterpret_cast<const char*>(block.data()), block.size()));
    RDReportDocument* document = getDocument();
    std::unique_ptr<RDTextDefinition> definition(new (std::nothrow) RDTextDefinition);
    if (html.empty() || !definition)
        return;
    // Status 0 is the only result that inserts. The definition is deleted on return, so
    // insertParagraphs must not keep a reference to it.
    if (ImportHtmlText(html, *definition, document ? document->getReportDefinition() : nullptr, getInsertionFont()) == 0)
        insertParagraphs(*definition);
}

void RVTextEditor::insertFile(const CString& path)
{
    std::string bytes;
    if (!readWholeFile(path, MaxInsertedFileSize, bytes))
        return;
    RDReportDocument* document = getDocument();
    RDReportDefinition* owner = document ? document->getReportDefinition() : nullptr;
    std::unique_ptr<RDTextDefinition> definition(new (std::nothrow) RDTextDefinition);
    if (!definition)
        return;
    uint32_t status = 0;
    if (startsWithMarker(bytes, "<!DOCTYPE HTML") || startsWithMarker(bytes, "<HTML")) {
        status = ImportHtmlText(bytes, *definition, owner, getInsertionFont());
    } else if (bytes.rfind("{\\rtf", 0) == 0) {
        // Unlike the HTML markers, this one is matched in exact case and only at offset 0.
        status = ImportRtfText(bytes, *definition, owner);
    } else {
        // Text without a marker, an empty file included, is decoded as UTF-8 into a single
        // paragraph created first to receive it.
        auto* paragraph = new (std::nothrow) RDParagraph(owner);
        if (!paragraph || !definition->insertParagraph(paragraph, -1)) {
            // A paragraph the definition did not accept still belongs to this function; an
            // accepted one must not be deleted here.
            delete paragraph;
            return;
        }
        status = definition->appendTextWithFont(CString::FromUtf8(bytes), nullptr, 0, 0, true);
    }
    if (status == 0)
        insertParagraphs(*definition);
}

std::string_view HtmlClipboardFragment(std::string_view block)
{
    // The header ends where the markup starts; the whole document it names
    // is read, as the import wants a body.
    const std::string_view header = block.substr(0, block.find('<'));
    size_t start = 0;
    size_t end = 0;
    // Both offsets of a pair must parse, otherwise the fragment pair overwrites whatever the first
    // attempt stored. Without any '<' the header is the whole block, and the fallback returns an
    // empty view.
    if (!htmlHeaderOffset(header, "StartHTML:", start) || !htmlHeaderOffset(header, "EndHTML:", end)) {
        if (!htmlHeaderOffset(header, "StartFragment:", start) || !htmlHeaderOffset(header, "EndFragment:", end))
            return block.substr(header.size());
    }
    // Offsets count from the start of the block, header included: 105 and 305 give 200 bytes, but
    // nothing if the block holds only 300. Checking the order first keeps the subtraction from
    // wrapping.
    if (start > end || end > block.size())
        return std::string_view();
    return block.substr(start, end - start);
}
