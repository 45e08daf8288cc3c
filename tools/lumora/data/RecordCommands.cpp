#include "tools/lumora/data/RecordCommands.h"

#include "foundation/errors/StatusCodes.h"
#include "foundation/records/RecordArchiveLimits.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/storage/StorageApi.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/StorageCommands.h"
#include "tools/lumora/host/TerminalText.h"
#include "tools/lumora/listings/RecordTreePrinter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr DWORD ReadShared = STGM_READ | STGM_SHARE_DENY_WRITE;
constexpr DWORD ChildRead = STGM_READ | STGM_SHARE_EXCLUSIVE;
constexpr uint32_t ReadChunk = 1 << 16;

struct StatusText {
    uint32_t status;
    const char* text;
};

const StatusText statusTexts[] = {
    {Status::EndOfFile, "End of file reached."},
    {Status::TslvRecordNotFound, "TSLV Record Not Found."},
    {Status::ReadPastEndOfTslvRecord, "Read past end of TSLV record."},
    {Status::CompressedDataDamaged, "The compressed data is damaged."},
    {Status::MemoryFull, "Memory full."},
    {Status::NotSupported, "Not supported."},
    {Status::BadVersion, "a record holds more than its length"},
};

const char* textOf(uint32_t status)
{
    for (const StatusText& entry : statusTexts) {
        if (entry.status == status)
            return entry.text;
    }
    return "failed";
}

// The streams of a report file that hold a format of their own, not a
// record archive: what each holds, found by its name and the storage it
// stands in.
struct OwnFormatStream {
    bool (*matches)(const std::vector<std::u16string>& parts);
    const char* holds;
};

const OwnFormatStream ownFormatStreams[] = {
    {[](const std::vector<std::u16string>& parts) { return parts.back() == u"QESession"; },
        "the query engine's session of the report's tables and links"},
    {[](const std::vector<std::u16string>& parts) { return !parts.back().empty() && parts.back().front() == u'\x05'; },
        "an OLE property set"},
    {[](const std::vector<std::u16string>& parts) { return !parts.back().empty() && parts.back().front() < u'\x05'; },
        "OLE's own data"},
    // A BLOB field object's saved picture, deflated and enciphered, or
    // imploded: "zlibBLOB 7l", "BLOB 7l" in the root storage.
    {[](const std::vector<std::u16string>& parts) {
         const std::u16string& name = parts.back();
         return parts.size() == 1 && name.ends_with(u'l')
             && (name.starts_with(u"zlibBLOB ") || name.starts_with(u"BLOB "));
     },
        "a BLOB field object's saved picture"},
    // A chart's graph, deflated and enciphered: "CHART 2l" in the root
    // storage.
    {[](const std::vector<std::u16string>& parts) {
         const std::u16string& name = parts.back();
         return parts.size() == 1 && name.ends_with(u'l') && name.starts_with(u"CHART ");
     },
        "a chart's graph"},
    // An OLE item's storage holds the item's own data.
    {[](const std::vector<std::u16string>& parts) {
         return parts.size() > 1 && parts[parts.size() - 2].starts_with(u"Embedding ");
     },
        "an embedded object's own data"},
};

// What the stream at `parts` holds when it is no record archive; null for
// a stream that may be one.
const char* ownFormatOf(const std::vector<std::u16string>& parts)
{
    for (const OwnFormatStream& stream : ownFormatStreams) {
        if (stream.matches(parts))
            return stream.holds;
    }
    return nullptr;
}

HRESULT readStreamBytes(const std::string& file, const std::vector<std::u16string>& parts, Bytes& bytes)
{
    ComPtr<IStorage> root;
    std::u16string name = FromUtf8(file);
    HRESULT hr = StgOpenStorage(name.c_str(), nullptr, ReadShared, nullptr, 0, root.out());
    std::vector<ComPtr<IStorage>> opened;
    opened.reserve(parts.size());
    IStorage* storage = root.get();
    for (size_t i = 0; SUCCEEDED(hr) && i + 1 < parts.size(); ++i) {
        IStorage* child = nullptr;
        hr = storage->OpenStorage(parts[i].c_str(), nullptr, ChildRead, nullptr, 0, &child);
        if (SUCCEEDED(hr))
            opened.push_back(ComPtr<IStorage>::adopt(storage = child));
    }
    ComPtr<IStream> stream;
    if (SUCCEEDED(hr))
        hr = storage->OpenStream(parts.back().c_str(), nullptr, ChildRead, 0, stream.out());
    // No archive the printer accepts is larger than its largest body: a
    // larger stream is read to one byte past that, for the printer to refuse.
    const uint64_t limit = GetRecordArchiveLimits().maxInflatedLength;
    std::vector<uint8_t> chunk(ReadChunk);
    while (SUCCEEDED(hr) && bytes.size() <= limit) {
        const uint64_t room = limit - bytes.size();
        const auto wanted = static_cast<ULONG>(room >= ReadChunk ? ReadChunk : room + 1);
        ULONG read = 0;
        hr = stream->Read(chunk.data(), wanted, &read);
        if (FAILED(hr) || read == 0)
            break;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + read);
    }
    // Innermost first, as they were opened.
    while (!opened.empty())
        opened.pop_back();
    return hr;
}

// The standard output as a stream, written through the C library's stream as
// std::cout is: <iostream> made every start of the program set up the eight
// standard streams and their locales, for the one command that prints so.
class StandardOutputBuffer final : public std::streambuf {
protected:
    int_type overflow(int_type ch) override
    {
        if (traits_type::eq_int_type(ch, traits_type::eof()))
            return traits_type::not_eof(ch);
        return std::fputc(traits_type::to_char_type(ch), stdout) == EOF ? traits_type::eof() : ch;
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        return static_cast<std::streamsize>(std::fwrite(text, 1, static_cast<size_t>(count), stdout));
    }
    int sync() override { return std::fflush(stdout) == 0 ? 0 : -1; }
};

int records(const std::string& file, const std::string& path, size_t shownDataBytes)
{
    StandardOutputBuffer outputBuffer;
    std::ostream out(&outputBuffer);
    const std::vector<std::u16string> parts = SplitStreamPath(path);
    if (parts.empty()) {
        ReportCommandError("the stream path is empty");
        return 2;
    }
    Bytes stream;
    const std::string shownFile = TerminalSafe(file);
    const std::string shownPath = TerminalSafe(path);
    if (const HRESULT hr = readStreamBytes(file, parts, stream); FAILED(hr)) {
        if (ReportFileProblem(file, hr))
            return 1;
        ReportCommandError("%s: cannot read the stream %s: %s (0x%08X)", shownFile.c_str(),
            shownPath.c_str(), StorageResultText(hr), static_cast<unsigned>(hr));
        return 1;
    }
    // Read first, so that a stream that is not there is said to be missing.
    if (const char* holds = ownFormatOf(parts)) {
        out << shownFile << ": " << shownPath << "\n  not a record archive: a stream of its own format, "
                  << holds << '\n';
        out.flush();
        return out ? 0 : 1;
    }
    RecordTreePrinter printer;
    RecordTreeDamage damage;
    if (const uint32_t status = printer.load(stream.data(), stream.size(), damage)) {
        if (status == Status::MemoryFull) {
            ReportCommandError("%s: %s: %s (%u)", shownFile.c_str(), shownPath.c_str(), textOf(status),
                status);
        } else if (!damage.where.empty()) {
            ReportCommandError("%s: %s: damaged at %s: %s (%u)", shownFile.c_str(), shownPath.c_str(),
                damage.where.c_str(), textOf(status), status);
        } else if (status == Status::EndOfFile) {
            ReportCommandError("%s: %s: damaged record at offset %llu%s: %s (%u)", shownFile.c_str(),
                shownPath.c_str(), static_cast<unsigned long long>(damage.recordOffset),
                printer.hasHeader() ? " of the inflated body" : "", textOf(status), status);
        } else {
            ReportCommandError("%s: %s: %s (%u)", shownFile.c_str(), shownPath.c_str(), textOf(status),
                status);
        }
        return 1;
    }
    out << shownFile << ": " << shownPath << '\n';
    printer.print(out, shownDataBytes);
    out.flush();
    return out ? 0 : 1;
}

} // namespace

const std::vector<HostCommand>& RecordCommands()
{
    static const std::vector<HostCommand> commands = {
        {"records", "FILE STREAM", {{"--all-data"}},
            "Print the record tree of the record archive in the stream STREAM of a compound file (names joined by "
            "'/'): a record that holds records of the archive shows them below it, any other record its data in "
            "hexadecimal, unscrambled, the first 64 bytes unless --all-data shows every byte. At most 100000 records "
            "are listed, with --all-data too: a last line counts the records left out and the bytes of the body from "
            "the first of them on. A stream of another "
            "format (the query engine's session QESession, OLE's property sets and data, an embedded object's own "
            "data, a BLOB field object's saved picture) is named as such.",
            [](const CommandArguments& arguments) {
                return records(arguments.operand(0), arguments.operand(1),
                    arguments.has("--all-data") ? SIZE_MAX : RecordTreePrinter::DefaultShownDataBytes);
            }},
    };
    return commands;
}
