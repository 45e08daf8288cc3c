/*
 * Checks that a VARIANT holds a byte array, locks its data, and writes it in one piece through
 * WriteBeside. The lock is kept until the write is over, because the data pointer is valid only
 * that long.
 */
#include "tools/lumora/host/ByteArrayFile.h"

#include "platform/com/SafeArray.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/TerminalText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

bool WriteByteArrayFile(const std::string& out, const VARIANT& bytes)
{
    LONG lower = 0;
    LONG upper = -1;
    if (bytes.vt != (VT_ARRAY | VT_UI1) || !bytes.parray || FAILED(SafeArrayGetLBound(bytes.parray, 1, &lower))
        || FAILED(SafeArrayGetUBound(bytes.parray, 1, &upper))) {
        ReportCommandError("the rendering gave no bytes for %s", TerminalSafe(out).c_str());
        return false;
    }
    // Both bounds are inclusive: 0 to 4 is five bytes. An empty array has its upper bound below
    // the lower one and gives 0.
    const size_t size = upper >= lower ? static_cast<size_t>(upper - lower + 1) : 0;
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(bytes.parray, &data))) {
        ReportCommandError("the rendering's bytes for %s cannot be read", TerminalSafe(out).c_str());
        return false;
    }
    const bool written = WriteBeside(out, true, [&](const std::string& path) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) {
            ReportCommandError("%s: %s", TerminalSafe(path).c_str(), std::strerror(errno));
            return false;
        }
        // For an empty array fwrite returns 0, which equals the size, so an empty file counts as
        // whole.
        const bool whole = std::fwrite(data, 1, size, file) == size;
        // Closing flushes the buffer, so a write error may show only here; the file is closed even
        // after a short write.
        const bool closed = std::fclose(file) == 0;
        if (!whole || !closed)
            ReportCommandError("%s cannot be written whole", TerminalSafe(path).c_str());
        return whole && closed;
    });
    (void)SafeArrayUnaccessData(bytes.parray);
    return written;
}
