/*
 * Keeps a text editor's state in plain public members, so a test can act on it and then read what
 * happened. Text enters through loadTextDefinition, is edited around one shared pair of positions
 * (caret and selectionEnd), and leaves through buildTextDefinition. Embedded fields never enter
 * the text string: they sit in two vectors with matching indexes and join the text when a
 * definition is built. Calls with no effect on the text, such as zooming, focusing or toggling
 * bold, leave a recorded value or a count. Tests reach the editor through the static pointer that
 * make sets, after installing make as the maker.
 */
#pragma once
// An in-place text editor without a window, for the text proxy's editing
// tests: its text is a string of paragraphs (line feeds between them) with
// a caret and a selection, its embedded fields a list of positions; the
// test types, selects, cuts and presses Ctrl+Enter through it as a user
// would in the real editor. It keeps the text runs of a loaded definition
// in the definition's first font; loaded embedded fields are not kept.
#include "automation/reportobjects/RVTextEditor.h"
#include "foundation/fonts/FontManager.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/text/RDFieldElement.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDParagraphElement.h"
#include "objects/text/RDTextDefinition.h"
#include "platform/user/ClipboardFormats.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

class TextEditorDouble final : public RVTextEditor {
public:
    // The editor the maker made last while it lives; the count of editors
    // gone.
    static inline TextEditorDouble* current = nullptr;
    // Nothing here sets this back to zero, so it runs on from one test to the next in a process;
    // compare it with a value read beforehand.
    static inline int destroyed = 0;

    // The assignment publishes the new editor and returns it in one expression. A newer editor
    // takes over the pointer even while an older one still lives.
    static RVTextEditor* make() { return current = new TextEditorDouble; }
    ~TextEditorDouble() override
    {
        // With two editors alive, deleting the older one must leave the pointer on the newer one.
        if (current == this)
            current = nullptr;
        ++destroyed;
    }

    // Needs no window, so it cannot fail. The document kept here is what applySelectionFont later
    // asks for the font manager; the unnamed arguments are dropped, and zoom stays 1/1 until
    // changeZoom.
    bool create(HWND, RDReportDocument* document, const RECT& client, int16_t, int16_t, int32_t objectWidth,
        uint32_t background) override
    {
        m_document = document;
        createdClient = client;
        createdWidth = objectWidth;
        createdBackground = background;
        return true;
    }
    void loadTextDefinition(const RDTextDefinition& definition) override
    {
        text.clear();
        for (int32_t p = 0; p < definition.getParagraphCount(); ++p) {
            const RDParagraph* paragraph = definition.getParagraph(p);
            // A feed goes before each paragraph except the first, so paragraphs "A" and "B" give
            // "A\nB" with no trailing feed, and an empty paragraph still adds its own feed.
            if (p > 0)
                text += u'\n';
            for (int32_t e = 0; e < paragraph->getElementCount(); ++e) {
                const RDParagraphElement* element = paragraph->getElement(e);
                // Once a font has been found, later elements and later loads leave it and the
                // colour alone. An element without a font lets the next one try.
                if (!m_font) {
                    m_font = element->getFontColour().getFont();
                    m_colour = element->getFontColour().getColour();
                }
                if (element->isTextElement()) {
                    const CString run = element->getText();
                    text += std::u16string(run.GetString(), run.GetLength());
                }
            }
        }
        undoKinds.clear();
        caret = 0;
        selectionEnd = 0;
    }
    // Returns a new definition on which one use has already been added. The whole text is appended
    // in a single font and colour, because the double keeps no more than one of each.
    RDTextDefinition* buildTextDefinition() override
    {
        auto* definition = new RDTextDefinition;
        definition->addUse();
        auto* paragraph = new RDParagraph(nullptr);
        // An editor whose alignment was never set leaves the paragraph's own value in place,
        // although the alignment member reads 1.
        if (alignmentSet)
            paragraph->setHorAlignment(alignment);
        (void)definition->insertParagraph(paragraph, -1);
        (void)definition->appendTextWithFont(CString(text.c_str()), m_font, m_colour, 0, false);
        // The last position first: a field counts two characters.
        for (size_t i = fields.size(); i-- > 0;) {
            // Walking backwards keeps the earlier positions valid: with fields at 3 and 6,
            // inserting at 3 first would push the other to 8. This relies on the fields having
            // been added in ascending order of position.
            auto* element = new RDFieldElement(fields[i].second, m_font, 0);
            element->getFieldFormat() = fieldFormats[i];
            // The reference is taken before the insertion and given back when the insertion
            // answers anything but zero.
            element->addReference();
            if (definition->insertFieldElementAt(element, fields[i].first) != 0)
                element->releaseReference();
        }
        return definition;
    }
    void setSink(RVTextEditSink* sink) override
    {
        // A new sink is asked for a size at once, so lastResizeAnswer holds its reply before
        // anything is typed. A null sink detaches the old one and asks nothing.
        m_sink = sink;
        if (sink)
            lastResizeAnswer = sink->requestResize(0, 0, 400, 100);
    }
    void setFocus() override { focused = true; }
    void setSize(int32_t width, int32_t height) override { size = {width, height}; }
    void changeZoom(const RECT& client, int16_t magNum, int16_t magDen) override
    {
        // Replaces the rectangle that create stored, so a test that needs the first one must read
        // it before zooming.
        createdClient = client;
        zoom = {magNum, magDen};
    }
    void revokeDragDrop() override { dropTargetRevoked = true; }
    void trackPoint(int32_t screenX, int32_t) override
    {
        // The x coordinate is used directly as a character index: in a text of 6 characters, 410
        // gives 6. Negative values become 0 before the cast, since as a size_t they would wrap and
        // land at the end instead.
        caret = std::clamp<size_t>(static_cast<size_t>(std::max(screenX, 0)), 0, text.size());
        selectionEnd = caret;
    }
    bool canUndo(int32_t& kind) const override
    {
        if (undoKinds.empty())
            return false;
        // The newest edit is at the back. When there is nothing to undo, the caller's variable is
        // not written.
        kind = undoKinds.back();
        return true;
    }
    bool canRedo(int32_t&) const override { return false; }
    // Takes the newest kind off the list and leaves the text as it is. The list must not be empty,
    // which canUndo tells.
    void undo() override { undoKinds.pop_back(); }
    void redo() override {}
    bool canCopy() const override { return selectionEnd != caret; }
    void copy() override {}
    void cut() override
    {
        // Works for a selection made in either direction: select(6, 2) erases four characters from
        // 2 on and leaves the caret at 2.
        text.erase(std::min(caret, selectionEnd), selectionLength());
        caret = selectionEnd = std::min(caret, selectionEnd);
        undoKinds.push_back(CutUndo);
    }
    void insertField(RDFieldDefinition* field, const RDFontColour*, const RDFieldFormat& format) override
    {
        // Both vectors grow together, because an index found in one is used in the other. The text
        // and the caret do not change, and the field remains its creator's.
        fields.emplace_back(static_cast<int32_t>(caret), field);
        fieldFormats.emplace_back(format);
    }
    // A field is selected when the selection spans its two characters.
    RDFieldDefinition* getSelectedField() const override
    {
        const int selected = selectedFieldIndex();
        return selected < 0 ? nullptr : fields[static_cast<size_t>(selected)].second;
    }
    const RDFieldFormat* getSelectedFieldFormat() const override
    {
        const int selected = selectedFieldIndex();
        // Points into the vector, so the pointer is good until the next insertField, which may
        // move the elements.
        return selected < 0 ? nullptr : &fieldFormats[static_cast<size_t>(selected)];
    }
    void setSelectedFieldFormat(const RDFieldFormat& format) override
    {
        if (const int selected = selectedFieldIndex(); selected >= 0)
            fieldFormats[static_cast<size_t>(selected)] = format;
    }
    // The double's text has one colour and one font.
    void setSelectionColour(uint32_t colour) override { m_colour = colour; }
    int32_t getAlignment() const override { return alignment; }
    void setAlignment(int32_t value) override
    {
        alignment = value;
        // Tells an alignment set to 1 from the untouched default, which is also 1.
        alignmentSet = true;
    }
    void toggleBold() override { ++toggles; }
    void toggleItalic() override { ++toggles; }
    void toggleUnderline() override { ++toggles; }
    int32_t hasText() const override { return static_cast<int32_t>(text.size()); }
    void clear() override
    {
        // Without a selection this acts like the Delete key: "abc" with the caret at 1 becomes
        // "ac".
        if (selectionLength() == 0 && caret < text.size())
            text.erase(caret, 1);
        else
            cut();
    }
    void readSelectionFont(CSFontDescription& description) const override { description = selectionFont; }
    void applySelectionFont(const CSFontDescription& description) override
    {
        // Recorded and counted before the font lookup, so a test sees the call even when no font
        // can be fetched.
        selectionFont = description;
        ++fontApplications;
        RDReportDefinition* report = m_document ? m_document->getReportDefinition() : nullptr;
        FontManager* fonts = report ? report->getFontManager() : nullptr;
        // The font changes when both face and size are given; with one of them missing, or no font
        // returned, the old one stays.
        if (fonts && m_font && description.has(CSFontDescription::Face) && description.has(CSFontDescription::Size))
            if (LogicalFont* font = fonts->getFont(description.faceName, 0x20, 2, description.size, 0, 0, 0, 400))
                m_font = font;
    }

    // What a user does in the window.
    void type(const std::u16string& typed)
    {
        text.insert(caret, typed);
        caret += typed.size();
        selectionEnd = caret;
        undoKinds.push_back(TypingUndo);
        // The height asked for grows by one per character, so a text of 6 asks for 106 and the
        // request can be told from the one in setSink.
        if (m_sink)
            lastResizeAnswer = m_sink->requestResize(0, 0, 400, 100 + static_cast<int32_t>(text.size()));
    }
    void select(size_t start, size_t end)
    {
        caret = start;
        selectionEnd = end;
    }
    // Ctrl+Enter: the sink is asked to close the editor while the key is
    // handled; the handler goes on afterwards, so an editor deleted at once
    // would be used after its deletion.
    void pressControlEnter()
    {
        // Lives until the method returns, so the count below is still written inside the scope. A
        // sink must have been set before this is called.
        InputScope handling(*this);
        (void)m_sink->requestDeactivate(1);
        ++keysHandled;
    }

    std::u16string text;
    size_t caret = 0;
    size_t selectionEnd = 0;
    // Positions are character indexes taken at the caret on insertion; later typing or cutting
    // does not shift them.
    std::vector<std::pair<int32_t, RDFieldDefinition*>> fields;
    // The format each field was inserted with.
    std::vector<RDFieldFormat> fieldFormats;
    std::vector<int32_t> undoKinds;
    std::vector<UINT> pastedFormats;
    RECT createdClient{};
    int32_t createdWidth = 0;
    uint32_t createdBackground = 0;
    std::pair<int32_t, int32_t> size{0, 0};
    std::pair<int16_t, int16_t> zoom{1, 1};
    // Starts as a failure, so a success can only come from a sink that was asked.
    HRESULT lastResizeAnswer = E_FAIL;
    bool focused = false;
    bool dropTargetRevoked = false;
    int32_t alignment = 1;
    bool alignmentSet = false;
    int toggles = 0;
    int keysHandled = 0;
    int fontApplications = 0;
    CSFontDescription selectionFont;

protected:
    bool canPasteFormat(UINT format) const override { return format == CF_UNICODETEXT; }
    // Notes which format was chosen and leaves the text alone; pasted paragraphs arrive through
    // insertParagraphs.
    void pasteFormat(UINT format) override { pastedFormats.push_back(format); }
    void insertParagraphs(const RDTextDefinition& definition) override
    {
        std::u16string inserted;
        for (int32_t p = 0; p < definition.getParagraphCount(); ++p) {
            if (p > 0)
                inserted += u'\n';
            const RDParagraph* paragraph = definition.getParagraph(p);
            for (int32_t e = 0; e < paragraph->getElementCount(); ++e) {
                const CString run = paragraph->getElement(e)->getText();
                inserted += std::u16string(run.GetString(), run.GetLength());
            }
        }
        // Goes in at the caret in one piece and counts as one paste, however many paragraphs it
        // has.
        text.insert(caret, inserted);
        caret += inserted.size();
        selectionEnd = caret;
        undoKinds.push_back(PasteUndo);
    }
    RDReportDocument* getDocument() const override { return m_document; }

private:
    size_t selectionLength() const { return caret > selectionEnd ? caret - selectionEnd : selectionEnd - caret; }
    int selectedFieldIndex() const
    {
        const size_t start = std::min(caret, selectionEnd);
        for (size_t i = 0; i < fields.size(); ++i) {
            // For a field at 6, both select(6, 8) and select(8, 6) match, while 6 to 9 or a bare
            // caret does not. If two fields share a position, the first inserted is found.
            if (selectionLength() == 2 && static_cast<size_t>(fields[i].first) == start)
                return static_cast<int>(i);
        }
        return -1;
    }

    // The document, the sink and the font are borrowed: the destructor frees none of them.
    RDReportDocument* m_document = nullptr;
    RVTextEditSink* m_sink = nullptr;
    LogicalFont* m_font = nullptr;
    uint32_t m_colour = 0;
};
