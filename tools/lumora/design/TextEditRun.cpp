/*
 * Runs the in-place text editor over a text object in a window of its own and, if editing ends
 * with save, replaces the object's text through one command. The editor talks back through
 * TextEditRunSink, which only records requests; the message loop's callbacks act on them between
 * messages. The loop ends when the editor asks to stop, on Escape, or when the window is gone. The
 * edited definition must be taken from the editor before the window and the editor are destroyed,
 * and the command is built only after that.
 */
#include "tools/lumora/design/TextEditRun.h"

#include "automation/reportobjects/ReportObjectDesignerHost.h"
#include "commands/formats/RDSetTextObjectDefinitionCommand.h"
#include "designer/format/VTextEditor.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/commands/CSCommand.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextObject.h"
#include "platform/user/Dialogs.h"
#include "platform/user/InputEvents.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <algorithm>
#include <new>

namespace {

constexpr LPCWSTR textEditHostClass = u"LumoraTextEditHost";
// The editor's place in its window, and the room around it.
constexpr int32_t textEditMargin = 10;
constexpr int32_t textEditTwipsPerInch = 1440;

// 1440 twips make an inch, so 2880 give twice PixelsPerInch. Multiplying before dividing keeps
// fractions of an inch, and the lower limit of 1 gives an empty object a usable size.
int32_t textEditPixels(int32_t twips)
{
    return std::max(twips * CSRichEditCtrl::PixelsPerInch / textEditTwipsPerInch, 1);
}

// Hears the editor: how editing is to end, and the height its text needs.
class TextEditRunSink : public RVTextEditSink {
public:
    explicit TextEditRunSink(int32_t minimumHeight) : m_minimumHeight(minimumHeight) {}

    // Only notes the size; the message loop does the resizing later. The height never falls below
    // the object's own: with a minimum of 40, a request from 0 to 25 is stored as 40.
    HRESULT requestResize(int32_t left, int32_t top, int32_t right, int32_t bottom) override
    {
        height = std::max(bottom - top, m_minimumHeight);
        width = right - left;
        return S_OK;
    }
    HRESULT requestDeactivate(int32_t save) override
    {
        ended = true;
        saved = save != 0;
        return S_OK;
    }

    bool ended = false;
    bool saved = false;
    int32_t width = 0;
    int32_t height = 0;

private:
    int32_t m_minimumHeight;
};

bool isTextFormatKey(const MSG& msg)
{
    // The 0x8000 bit of GetKeyState says that the key is down. Shift and Alt must be up, so
    // Ctrl+Shift+T and Ctrl+Alt+T still reach the editor.
    return msg.message == WM_KEYDOWN && msg.wParam == 'T' && (GetKeyState(VK_CONTROL) & 0x8000) != 0
        && (GetKeyState(VK_SHIFT) & 0x8000) == 0 && (GetKeyState(VK_MENU) & 0x8000) == 0;
}

// The host's text format sheet over the editor's selection, as the
// designer's Format Text command opens it: a selection in a string or memo
// field opens on Paragraph, any other on Font. What the host hands back
// goes to the selection; the registered sheet writes into the editor itself.
void runTextFormatSheet(RDReportDocument& document, RDTextObject& object, VTextEditor& editor, HWND owner,
    DesignOutcome& outcome)
{
    TextFormatSheetRequest request;
    const RDFieldDefinition* field = editor.getSelectedField();
    // -1 matches none of the types below, so a selection outside any field is treated as plain
    // text.
    const int32_t type = field ? field->getValueType() : -1;
    const bool text = type == RDFieldDefinition::StringType || type == RDFieldDefinition::TransientMemoType
        || type == RDFieldDefinition::PersistentMemoType;
    request.mode = text ? TextFormatSheetMode::Field : TextFormatSheetMode::Text;
    request.object = &object;
    request.editor = &editor;
    request.owner = owner;
    TextFormatSheetChanges changes;
    const int result = GetReportObjectDesignerHost()->runTextFormatSheet(document, request, changes);
    // Editing goes on in the editor, as after the designer's sheet.
    SetFocus(editor.control().m_hWnd);
    outcome.chosen.push_back(std::string("Text Format: ") + (result == IDOK ? "IDOK" : "IDCANCEL"));
    if (result != IDOK)
        return;
    // Each setting is applied only if the sheet changed it. An empty mask, an unset colour flag or
    // an alignment of 0 leaves the selection as it was.
    if (changes.font.mask != 0)
        editor.applySelectionFont(changes.font);
    if (changes.setsColour)
        editor.setSelectionColour(changes.colour);
    if (changes.alignment != 0)
        editor.setAlignment(changes.alignment);
}

} // namespace

int RunTextEditor(RDReportDocument& document, RDTextObject& object, DesignOutcome& outcome)
{
    WNDCLASSEXW windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = textEditHostClass;
    RegisterClassExW(&windowClass);
    const int32_t width = textEditPixels(object.getWidth());
    const int32_t height = textEditPixels(object.getHeight());
    // The margin is added on both sides: an object 200 pixels wide gets a window of 220, with the
    // editor starting at 10.
    HWND host = CreateWindowExW(0, textEditHostClass, u"", WS_POPUP | WS_VISIBLE, 0, 0, width + 2 * textEditMargin,
        height + 2 * textEditMargin, nullptr, nullptr, nullptr, nullptr);
    if (!host) {
        ReportHostFailure("the text editor's window", 14594, NothingSaved);
        return 1;
    }
    const RDAdornmentTypeInterface* border = object.getAdornmentType();
    auto* editor = new (std::nothrow) VTextEditor;
    TextEditRunSink sink(height);
    if (!editor
        || !editor->create(host, &document, RECT{textEditMargin, textEditMargin, textEditMargin + width,
                                                textEditMargin + height},
            1, 1, object.getWidth(), border ? border->getBackgroundColour() : 0xFFFFFFFF)) {
        // Deleting is harmless if the allocation itself failed, as the pointer is then null.
        delete editor;
        DestroyWindow(host);
        ReportHostFailure("the text editor", 14594, NothingSaved);
        return 1;
    }
    if (const RDTextDefinition* definition = object.getTextDefinition())
        editor->loadTextDefinition(*definition);
    // Attached after the text is loaded, so requests made during loading do not reach the sink.
    editor->setSink(&sink);
    bool escaped = false;
    RunDialogMessageLoop(
        host,
        [&](MSG& msg) {
            if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
                escaped = true;
                return true;
            }
            if (isTextFormatKey(msg)) {
                runTextFormatSheet(document, object, *editor, host, outcome);
                return true;
            }
            // Zero means that no request is waiting. A real one is at least the minimum height,
            // which textEditPixels keeps at 1 or more, so the two cannot be confused. A request of
            // 60 makes the editor 62 high and the window 80, and is then cleared so that it is
            // applied once.
            if (sink.height > 0) {
                editor->setSize(width + 2, sink.height + 2);
                SetWindowPos(host, nullptr, 0, 0, width + 2 * textEditMargin, sink.height + 2 * textEditMargin,
                    SWP_NOMOVE | SWP_NOZORDER);
                sink.height = 0;
            }
            return false;
        },
        [&] { return sink.ended || escaped || !IsWindow(host); });
    // Stays null unless the editor asked to end with save; Escape or a closed window then leads to
    // the plain return of 0 below, with outcome.result untouched.
    RDTextDefinition* definition = sink.saved ? editor->buildTextDefinition() : nullptr;
    // The sink lives on this function's stack. Detaching it keeps the editor from calling it while
    // the window and the editor are torn down.
    editor->setSink(nullptr);
    // Hidden first, as a dialog that ends, so that its last look holds the editor's text.
    if (IsWindow(host)) {
        ShowWindow(host, SW_HIDE);
        DestroyWindow(host);
    }
    delete editor;
    if (!definition)
        return 0;
    outcome.result = IDOK;
    auto* command = new (std::nothrow) RDSetTextObjectDefinitionCommand(&document, &object, definition);
    // The command holds its own use.
    definition->release();
    if (!command) {
        ReportHostFailure("the text editor's command", 14594, NothingSaved);
        return 1;
    }
    CString name;
    // Read before the command is handed to the document; the pointer is not used again after that.
    command->getName(name);
    bool executed = false;
    // Status and executed answer different questions: a declined confirmation is no failure, so it
    // prints "declined: ", leaves the report unchanged and returns 0.
    if (const uint32_t status = document.executeCommandWithConfirmation(command, executed)) {
        ReportHostFailure("the text editor's command", status, NothingSaved);
        return 1;
    }
    outcome.changed = executed;
    outcome.chosen.push_back((executed ? "ran: " : "declined: ") + TerminalSafe(name.ToUtf8()));
    return 0;
}
