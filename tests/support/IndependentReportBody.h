#pragma once
// Reads the enciphered, deflated body of a report file's stream with an
// independent AES-CFB and zlib implementation (Python's cryptography and
// zlib packages), so that a writer and a reader sharing the same mistake
// cannot pass together.
#include "foundation/records/DocumentKey.h"
#include "foundation/utilities/RunProgram.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace independentbody {

inline constexpr const char16_t* kPython = u"/usr/bin/python3";

// Takes the initialisation vector from the stored header record (bytes 16 to
// 31, scrambled with 0xFF), deciphers everything after the 34-byte header
// record with the key given in hex and inflates it. Fails when the zlib
// stream does not end exactly where the file does.
inline constexpr const char* kInflateScript =
    "import sys,zlib\n"
    "from cryptography.hazmat.primitives.ciphers import Cipher,algorithms,modes\n"
    "a=sys.argv;d=open(a[1],'rb').read()\n"
    "x=Cipher(algorithms.AES(bytes.fromhex(a[2])),modes.CFB(bytes(b^255 for b in d[16:32]))).decryptor()\n"
    "z=zlib.decompressobj();b=z.decompress(x.update(d[34:])+x.finalize())\n"
    "if not z.eof or z.unused_data:sys.exit(3)\n"
    "open(a[3],'wb').write(b)\n";

// The same for a stream of a compound file, read with Python's olefile.
inline constexpr const char* kReportFileScript =
    "import sys,zlib,olefile\n"
    "from cryptography.hazmat.primitives.ciphers import Cipher,algorithms,modes\n"
    "a=sys.argv;d=olefile.OleFileIO(a[1]).openstream(a[4]).read()\n"
    "x=Cipher(algorithms.AES(bytes.fromhex(a[2])),modes.CFB(bytes(b^255 for b in d[16:32]))).decryptor()\n"
    "z=zlib.decompressobj();b=z.decompress(x.update(d[34:])+x.finalize())\n"
    "if not z.eof or z.unused_data:sys.exit(3)\n"
    "open(a[3],'wb').write(b)\n";

// One record header of an inflated body, read by its layout alone: a flags
// byte whose two top bits give the length field's size (none, 1, 2 or 4
// bytes), 0x20 a version word, 0x08 a scrambled body, 0x04 a long tag (two
// bytes after a zero byte) and otherwise the tag's top bits in the flags;
// then the length. Inside a scrambled record every byte, headers included,
// is XORed with the low byte of its tag on top of what encloses it.
struct RecordHeader {
    uint16_t tag = 0;
    bool scrambled = false;
    size_t bodyStart = 0;
    size_t length = 0;
};

// Reads the header at `at` whose bytes are XORed with `scramble`; false when
// the header itself runs past `end`.
inline bool readRecordHeader(const std::vector<uint8_t>& body, size_t at, size_t end, uint8_t scramble,
    RecordHeader& header)
{
    auto byteAt = [&](size_t i) { return static_cast<uint8_t>(body[i] ^ scramble); };
    if (at + 2 > end)
        return false;
    const uint8_t flags = byteAt(at);
    if (flags & 0x04) {
        if (at + 4 > end)
            return false;
        header.tag = static_cast<uint16_t>((byteAt(at + 2) << 8) | byteAt(at + 3));
        at += 4;
    } else {
        header.tag = static_cast<uint16_t>(((flags & 0x03) << 8) | byteAt(at + 1));
        at += 2;
    }
    if (flags & 0x20)
        at += 2;
    static constexpr size_t lengthSizes[] = {0, 1, 2, 4};
    const size_t lengthSize = lengthSizes[flags >> 6];
    header.length = 0;
    for (size_t i = 0; i < lengthSize; ++i) {
        if (at >= end)
            return false;
        header.length = (header.length << 8) | byteAt(at++);
    }
    header.scrambled = (flags & 0x08) != 0;
    header.bodyStart = at;
    return true;
}

inline bool available()
{
    if (!std::filesystem::exists("/usr/bin/python3"))
        return false;
    int32_t exitStatus = -1;
    const std::vector<CString> arguments = {u"-c", u"import olefile, cryptography.hazmat.primitives.ciphers"};
    return RunProgram(kPython, arguments, 0, true, &exitStatus) && exitStatus == 0;
}

inline std::string hex(const DocumentKeyBytes& key)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : key) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

// Inflates the body of the stored stream in `input` into `output`; the
// script's exit status, or -1 when it could not be run.
inline int32_t inflate(const std::filesystem::path& input, const DocumentKeyBytes& key,
    const std::filesystem::path& output)
{
    const std::vector<CString> arguments = {u"-c", CString::FromUtf8(kInflateScript),
        CString::FromUtf8(input.string()), CString::FromUtf8(hex(key)), CString::FromUtf8(output.string())};
    int32_t exitStatus = -1;
    if (!RunProgram(kPython, arguments, 0, true, &exitStatus))
        return -1;
    return exitStatus;
}

// Inflates the body of `stream` of the compound file `report` into
// `output`; the script's exit status, or -1 when it could not be run.
inline int32_t inflateStream(const std::filesystem::path& report, const char* stream, const DocumentKeyBytes& key,
    const std::filesystem::path& output)
{
    // The script goes to a file beside the output: with the paths it would
    // not fit in one command line.
    const std::filesystem::path script = output.string() + ".py";
    std::ofstream(script) << kReportFileScript;
    const std::vector<CString> arguments = {CString::FromUtf8(script.string()), CString::FromUtf8(report.string()),
        CString::FromUtf8(hex(key)), CString::FromUtf8(output.string()), CString::FromUtf8(stream)};
    int32_t exitStatus = -1;
    if (!RunProgram(kPython, arguments, 0, true, &exitStatus))
        return -1;
    return exitStatus;
}

// Deciphers a picture's "zlibBLOB" stream of the compound file with
// AES-128 CFB (128-bit feedback) under the key and register given in hex
// and inflates it; fails unless one zlib stream takes exactly all of it.
inline constexpr const char* kPictureStreamScript =
    "import sys,zlib,olefile\n"
    "from cryptography.hazmat.primitives.ciphers import Cipher,algorithms,modes\n"
    "a=sys.argv;d=olefile.OleFileIO(a[1]).openstream(a[2]).read()\n"
    "x=Cipher(algorithms.AES(bytes.fromhex(a[3])),modes.CFB(bytes.fromhex(a[4]))).decryptor()\n"
    "z=zlib.decompressobj();b=z.decompress(x.update(d)+x.finalize())\n"
    "if not z.eof or z.unused_data:sys.exit(3)\n"
    "open(a[5],'wb').write(b)\n";

// Writes the paths of the compound file's streams, one a line, elements
// joined by "/".
inline constexpr const char* kListStreamsScript =
    "import sys,olefile\n"
    "f=olefile.OleFileIO(sys.argv[1])\n"
    "open(sys.argv[2],'w').write('\\n'.join('/'.join(e) for e in f.listdir()))\n";

// Runs `script` from a file beside `output` with `arguments`; its exit
// status, or -1 when it could not be run.
inline int32_t runScript(const char* script, const std::vector<std::string>& arguments,
    const std::filesystem::path& output)
{
    const std::filesystem::path file = output.string() + ".py";
    std::ofstream(file) << script;
    std::vector<CString> all{CString::FromUtf8(file.string())};
    for (const std::string& argument : arguments)
        all.push_back(CString::FromUtf8(argument));
    int32_t exitStatus = -1;
    if (!RunProgram(kPython, all, 0, true, &exitStatus))
        return -1;
    return exitStatus;
}

// The streams of the compound file `report`, one a line, in `output`.
inline int32_t listStreams(const std::filesystem::path& report, const std::filesystem::path& output)
{
    return runScript(kListStreamsScript, {report.string(), output.string()}, output);
}

// The picture of the "zlibBLOB" stream `stream` of `report`, deciphered
// under `key` and `initialRegister` and inflated, in `output`.
inline int32_t inflatePictureStream(const std::filesystem::path& report, const std::string& stream,
    const DocumentKeyBytes& key, const DocumentKeyBytes& initialRegister, const std::filesystem::path& output)
{
    return runScript(kPictureStreamScript, {report.string(), stream, hex(key), hex(initialRegister), output.string()},
        output);
}

} // namespace independentbody
