// Reads arbitrary bytes as a dialog template. Whatever reads must write back
// to bytes that read to the same description, and giving it a new font must
// keep every item.
#include "platform/mfc/dialogs/CDialogTemplate.h"
#include "platform/user/DialogTemplateLayout.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DialogTemplateDescription read;
    size_t templateSize = 0;
    if (!ReadDialogTemplate(data, size, read, &templateSize))
        return 0;
    if (templateSize > size)
        std::abort();
    std::vector<BYTE> written;
    if (!WriteDialogTemplate(read, written))
        std::abort();
    DialogTemplateDescription again;
    if (!ReadDialogTemplate(written.data(), written.size(), again) || !(again == read))
        std::abort();

    CDialogTemplate dialogTemplate(data, size);
    if (dialogTemplate.IsEmpty() || !dialogTemplate.SetFont(u"Liberation Sans", 9))
        std::abort();
    HGLOBAL block = dialogTemplate.Detach();
    DialogTemplateDescription rewritten;
    bool readBack = ReadDialogTemplate(GlobalLock(block), GlobalSize(block), rewritten);
    GlobalUnlock(block);
    GlobalFree(block);
    if (!readBack || rewritten.items != read.items || !(rewritten.style & DS_SETFONT) ||
        rewritten.font.face != u"Liberation Sans" || rewritten.font.pointSize != 9)
        std::abort();
    return 0;
}
