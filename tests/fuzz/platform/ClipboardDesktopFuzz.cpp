// Reads arbitrary bytes as what another program of the desktop hands the
// clipboard: with the first byte even, the rest as the MIME type of a
// private format, whose name must come back to the same type (in small
// letters); odd, as
// desktop text, which must come back as that text with its line ends
// and ill-formed bytes made plain.
#include "platform/base/Utf.h"
#include "platform/user/ClipboardMimeTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The text as it is once read: cut at its first NUL, ill-formed bytes
// replaced, CR LF written as LF.
std::string clipboardFuzzPlainText(std::string_view text)
{
    text = text.substr(0, std::min(text.size(), text.find('\0')));
    std::string strict = ToUtf8(FromUtf8(text));
    std::string plain;
    for (size_t at = 0; at < strict.size(); ++at)
        if (!(strict[at] == '\r' && at + 1 < strict.size() && strict[at + 1] == '\n'))
            plain += strict[at];
    return plain;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((data[0] & 1) == 0) {
        std::u16string name;
        if (!PrivateFormatNameOfMimeType(rest, name))
            return 0;
        std::string small(rest);
        for (char& c : small)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        if (name.empty() || name.size() > MaxPrivateFormatNameUnits || PrivateFormatMimeType(name) != small)
            std::abort();
        return 0;
    }
    std::vector<uint8_t> text(rest.begin(), rest.end());
    std::vector<uint8_t> block = ClipboardTextFromDesktop(text);
    // At most two units a byte (a lone LF takes CR LF), and the terminator.
    if (block.size() % 2 != 0 || block.size() > 4 * text.size() + 2 || block[block.size() - 1] != 0
        || block[block.size() - 2] != 0)
        std::abort();
    if (ClipboardTextToDesktop(block) != clipboardFuzzPlainText(rest))
        std::abort();
    return 0;
}
