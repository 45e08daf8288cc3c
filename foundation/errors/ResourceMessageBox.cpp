#include "foundation/errors/ResourceMessageBox.h"

#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/MessageBox.h"

#include <algorithm>
#include <string>

namespace {

constexpr size_t TextBufferSize = 512; // 511 characters and the terminator

using TextBuffer = char16_t[TextBufferSize];

// Filled before memory can run out, so the out-of-memory box needs no allocation.
TextBuffer outOfMemoryText;
TextBuffer outOfMemoryCaption;

// String `id` through the current resource handle, cut to 511 characters.
bool loadString(UINT id, TextBuffer& buffer)
{
    const char16_t* found = AfxFindStringResource(id);
    if (!found)
        return false;
    std::u16string_view view(found);
    size_t length = std::min(view.size(), TextBufferSize - 1);
    std::copy_n(view.data(), length, buffer);
    buffer[length] = 0;
    return true;
}

// The one place every box of this file is shown. A box without an owner
// would belong to the thread's active top-level window; this process has no
// windows, so such a box is always task-modal and without owner.
int showBox(HWND owner, const char16_t* text, const char16_t* caption, UINT style)
{
    if (owner)
        return MessageBoxW(owner, text, caption, style);
    return MessageBoxW(nullptr, text, caption, style | MB_TASKMODAL);
}

} // namespace

int MessageBoxFromResourcesForWindow(HWND owner, UINT captionId, UINT textId, UINT style, std::initializer_list<MessageArgument> arguments)
{
    TextBuffer caption;
    if (!loadString(captionId, caption))
        return -1;
    std::unique_ptr<char16_t[]> text = LoadFormattedMessage(textId, arguments);
    if (!text)
        return -1;
    return showBox(owner, text.get(), caption, style);
}

int MessageBoxFromResources(UINT captionId, UINT textId, UINT style, std::initializer_list<MessageArgument> arguments)
{
    return MessageBoxFromResourcesForWindow(nullptr, captionId, textId, style, arguments);
}

int ShowErrorCodeMessage(uint32_t code, std::initializer_list<MessageArgument> arguments)
{
    TextBuffer groupCaption;
    const char16_t* caption = loadString(Status::groupOf(code), groupCaption) ? groupCaption : u"Error";
    std::unique_ptr<char16_t[]> formatted = LoadFormattedMessage(code, arguments);
    std::u16string text;
    if (formatted)
        text = formatted.get();
    else
        text = u"Error code " + CString::FromUtf8(std::to_string(static_cast<int32_t>(code))).str();
    return showBox(nullptr, text.c_str(), caption, MB_ICONEXCLAMATION);
}

int ShowOutOfMemoryMessage()
{
    return showBox(nullptr, outOfMemoryText, outOfMemoryCaption, MB_ICONEXCLAMATION);
}

bool PreloadOutOfMemoryTexts()
{
    bool text = loadString(Status::MemoryFull, outOfMemoryText);
    bool caption = loadString(Status::ErrorGroup, outOfMemoryCaption);
    return text && caption;
}
