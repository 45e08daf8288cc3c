/*
 * Turns repository contents into a line-based text and back, and moves that text to and from disk.
 * A line is a tag, a space and an escaped text; blocks such as entries, lists and records run to a
 * line "end". The writer walks the values recursively, and the reader descends through the same
 * nesting under the given limits, its methods sharing one current line and the first problem
 * found. Reading yields either complete contents or empty ones with an error. Saving writes a
 * second file in full before it takes the place of the old one.
 */
#include "report/repository/RepositoryFile.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/files/AfxReplaceFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <unistd.h>

namespace {

constexpr std::string_view Header = "lumora-repository 1";

// Keeps a text on one line by escaping line ends and other control bytes; bytes from 0x80 up, the
// parts of longer UTF-8 characters, pass unchanged. In a key a space is escaped too, because the
// reader ends the key at the first space: "a b" becomes a\x20b.
void appendEscaped(std::string& out, const std::u16string& text, bool key)
{
    static const char digits[] = "0123456789abcdef";
    for (const char c : CString(text.c_str()).ToUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (byte < 0x20 || byte == 0x7f || (key && c == ' ')) {
            out += "\\x";
            out += digits[byte >> 4];
            out += digits[byte & 0xf];
        } else {
            out += c;
        }
    }
}

void writeLine(std::string& out, std::string_view tag, const std::u16string& text)
{
    out += tag;
    out += ' ';
    appendEscaped(out, text, false);
    out += '\n';
}

// Leaves the closing "end" of the set to its caller, which is why both the record loop and
// WriteRepositoryFile add one after the call. In a text line the space after the key separates it
// from a value that may hold spaces itself.
void writeValues(std::string& out, const RepositoryValues& values)
{
    for (const auto& [key, text] : values.texts) {
        out += "text ";
        appendEscaped(out, key, true);
        out += ' ';
        appendEscaped(out, text, false);
        out += '\n';
    }
    for (const auto& [key, list] : values.lists) {
        out += "list ";
        appendEscaped(out, key, true);
        out += '\n';
        for (const std::u16string& item : list)
            writeLine(out, "item", item);
        out += "end\n";
    }
    for (const auto& [key, records] : values.records) {
        out += "records ";
        appendEscaped(out, key, true);
        out += '\n';
        for (const auto& record : records) {
            out += "record\n";
            writeValues(out, *record);
            out += "end\n";
        }
        out += "end\n";
    }
}

// Takes lower-case digits only, which is what appendEscaped writes; -1 marks anything else.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The reader's state: the lines, where it is, and what went wrong.
class Reader {
public:
    // Neither the bytes nor the limits are copied, so both must outlive the reader.
    Reader(std::string_view bytes, const RepositoryFileLimits& limits) : m_bytes(bytes), m_limits(limits) {}

    uint32_t read(RepositoryFileContents& contents);

private:
    bool nextLine();
    bool fail(const char* what);
    bool unescape(std::string_view text, std::u16string& out);
    // The line's tag and the text after its first space.
    std::string_view tag() const { return m_line.substr(0, m_line.find(' ')); }
    std::string_view rest() const
    {
        const size_t space = m_line.find(' ');
        return space == std::string_view::npos ? std::string_view() : m_line.substr(space + 1);
    }
    bool readEntry(RepositoryFileEntry& entry);
    // Reads property lines into `values` up to its "end".
    bool readValues(RepositoryValues& values, int32_t depth);
    bool readList(std::vector<std::u16string>& list, size_t& count);
    bool readRecords(std::vector<std::shared_ptr<RepositoryValues>>& records, size_t& count, int32_t depth);
    bool countValue(size_t& count);
    bool readNumber(uint32_t& number);

    std::string_view m_bytes;
    const RepositoryFileLimits& m_limits;
    size_t m_at = 0;
    size_t m_lineNumber = 0;
    std::string_view m_line;
    std::string m_problem;
};

// The end of the bytes counts as a failure, so callers ask for a line only where one must follow.
// A carriage return stays part of the line, and a header ending in one is therefore refused.
bool Reader::nextLine()
{
    if (m_at >= m_bytes.size())
        return fail("the file ends early");
    const size_t end = m_bytes.find('\n', m_at);
    if (end == std::string_view::npos)
        return fail("the last line has no line end");
    m_line = m_bytes.substr(m_at, end - m_at);
    m_at = end + 1;
    ++m_lineNumber;
    return true;
}

// Keeps the first problem only, since that is where reading went wrong. Returning false lets
// callers write `return fail(...)` or `condition || fail(...)`.
bool Reader::fail(const char* what)
{
    if (m_problem.empty())
        m_problem = "line " + std::to_string(m_lineNumber) + ": " + what;
    return false;
}

// `out` is set only on success. An escape advances `i` onto its letter and, for \x, past two
// digits more: in \x41 high is 4 and low is 1, giving 4 * 16 + 1 = 65, the byte 'A'.
bool Reader::unescape(std::string_view text, std::u16string& out)
{
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return fail("a control character");
        if (c != '\\') {
            bytes += c;
            continue;
        }
        if (++i >= text.size())
            return fail("an escape at the end of the line");
        switch (text[i]) {
        case '\\': bytes += '\\'; break;
        case 'n': bytes += '\n'; break;
        case 'r': bytes += '\r'; break;
        case 't': bytes += '\t'; break;
        case 'x': {
            const int high = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
            if (high < 0 || low < 0)
                return fail("a bad \\x escape");
            bytes += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default: return fail("an unknown escape");
        }
    }
    // The limit counts UTF-8 bytes after unescaping, not characters or the length in the file.
    if (bytes.size() > m_limits.maxTextLength)
        return fail("a text longer than the limit");
    // Bytes that do not come back the same after decoding and encoding were not valid UTF-8.
    const CString decoded = CString::FromUtf8(bytes);
    if (decoded.ToUtf8() != bytes)
        return fail("a text that is not UTF-8");
    out.assign(decoded.GetString(), static_cast<size_t>(decoded.GetLength()));
    return true;
}

bool Reader::readNumber(uint32_t& number)
{
    const std::string_view text = rest();
    // Nine digits reach at most 999999999, which fits uint32_t, so the sum below cannot overflow.
    if (text.empty() || text.size() > 9)
        return fail("a bad number");
    number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return fail("a bad number");
        number = number * 10 + static_cast<uint32_t>(c - '0');
    }
    return true;
}

// One count covers a set's texts, list items and records together; a nested record starts its own.
// With a limit of 3, one text and a list of two items fill the set.
bool Reader::countValue(size_t& count)
{
    if (++count > m_limits.maxValuesPerSet)
        return fail("more values in one property set than the limit");
    return true;
}

bool Reader::readList(std::vector<std::u16string>& list, size_t& count)
{
    while (nextLine()) {
        if (m_line == "end")
            return true;
        if (tag() != "item")
            return fail("a list holds something other than items");
        if (!countValue(count) || !unescape(rest(), list.emplace_back()))
            return false;
    }
    return false;
}

bool Reader::readRecords(std::vector<std::shared_ptr<RepositoryValues>>& records, size_t& count, int32_t depth)
{
    while (nextLine()) {
        if (m_line == "end")
            return true;
        if (m_line != "record")
            return fail("a record list holds something other than records");
        // `depth` belongs to the set holding this list, 1 for an entry's properties, and bounds
        // the recursion. With maxDepth 2 those may hold records, but a record may not hold further
        // ones.
        if (depth >= m_limits.maxDepth)
            return fail("records nested deeper than the limit");
        if (!countValue(count))
            return false;
        if (!readValues(*records.emplace_back(std::make_shared<RepositoryValues>()), depth + 1))
            return false;
    }
    return false;
}

bool Reader::readValues(RepositoryValues& values, int32_t depth)
{
    size_t count = 0;
    while (nextLine()) {
        if (m_line == "end")
            return true;
        const std::string_view name = tag();
        // For the line `text a\x20b x y` this is `a\x20b x y`; the first space splits it into the
        // key "a b" and the value "x y".
        const std::string_view after = rest();
        const size_t space = after.find(' ');
        std::u16string key;
        if (!unescape(after.substr(0, space), key))
            return false;
        if (key.empty())
            return fail("a value without a name");
        if (name == "text") {
            // An empty value still needs the space after its key, as writeValues writes it.
            if (space == std::string_view::npos)
                return fail("a text without its value");
            if (!countValue(count) || !unescape(after.substr(space + 1), values.texts[key]))
                return false;
        } else if (space != std::string_view::npos) {
            return fail("a list name followed by more");
        } else if (name == "list") {
            if (values.lists.count(key))
                return fail("a list given twice");
            if (!readList(values.lists[key], count))
                return false;
        } else if (name == "records") {
            if (values.records.count(key))
                return fail("a record list given twice");
            if (!readRecords(values.records[key], count, depth))
                return false;
        } else {
            return fail("an unknown item");
        }
    }
    return false;
}

// Items may come in any order and at most once. Those left out keep the entry's initial values,
// but id, title and folder must be there and not empty.
bool Reader::readEntry(RepositoryFileEntry& entry)
{
    if (!unescape(rest(), entry.id))
        return false;
    if (entry.id.empty())
        return fail("an entry without id");
    std::set<std::string> seen;
    while (nextLine()) {
        if (m_line == "end")
            break;
        const std::string name(tag());
        if (!seen.insert(name).second)
            return fail("an item given twice in one entry");
        bool read = true;
        if (name == "folder")
            read = unescape(rest(), entry.folder);
        else if (name == "program")
            read = unescape(rest(), entry.programId);
        else if (name == "title")
            read = unescape(rest(), entry.title);
        else if (name == "author")
            read = unescape(rest(), entry.author);
        else if (name == "synopsis")
            read = unescape(rest(), entry.synopsis);
        else if (name == "formula-name")
            read = unescape(rest(), entry.formulaName);
        else if (name == "formula-text")
            read = unescape(rest(), entry.formulaText);
        else if (name == "syntax")
            read = readNumber(entry.syntax) && (entry.syntax <= 1 || fail("a syntax other than 0 or 1"));
        else if (name == "version")
            read = readNumber(entry.version) && (entry.version > 0 || fail("a version of 0"));
        else if (m_line == "properties")
            read = readValues(*entry.properties, 1);
        else
            return fail("an unknown item");
        if (!read)
            return false;
    }
    // The loop also ends when nextLine fails, so a noted problem is what tells a cut-off entry
    // from one closed by "end".
    if (!m_problem.empty())
        return false;
    if (entry.title.empty())
        return fail("an entry without title");
    if (entry.folder.empty())
        return fail("an entry without folder");
    return true;
}

uint32_t Reader::read(RepositoryFileContents& contents)
{
    std::set<std::u16string> ids;
    bool named = false;
    bool read = nextLine() && (m_line == Header || fail("not a repository file of this version"));
    while (read && m_at < m_bytes.size()) {
        read = nextLine();
        if (!read)
            break;
        if (tag() == "name" && !named) {
            named = true;
            read = unescape(rest(), contents.name);
        } else if (tag() == "entry") {
            if (contents.entries.size() >= m_limits.maxEntries) {
                read = fail("more entries than the limit");
                break;
            }
            RepositoryFileEntry& entry = contents.entries.emplace_back();
            read = readEntry(entry) && (ids.insert(entry.id).second || fail("an id given twice"));
        } else {
            read = fail("an unknown item");
        }
    }
    if (read && !named)
        read = fail("no repository name");
    if (read)
        return 0;
    // Drops what was read so far, so that the caller does not get part of a file.
    contents = RepositoryFileContents();
    return ReportError(Status::InvalidReportSchema, 0, CString::FromUtf8("repository file, " + m_problem));
}

} // namespace

// Records are held by shared pointer, so copying the map would leave both sets editing the same
// records; they are copied recursively instead.
std::shared_ptr<RepositoryValues> RepositoryValues::copy() const
{
    auto made = std::make_shared<RepositoryValues>();
    made->texts = texts;
    made->lists = lists;
    for (const auto& [key, list] : records) {
        // Made before the loop, so a list without records is kept as well.
        auto& copied = made->records[key];
        for (const auto& record : list)
            copied.push_back(record->copy());
    }
    return made;
}

RepositoryFileEntry RepositoryFileEntry::copy() const
{
    // This plain copy still shares the property set until the next line gives it one of its own.
    RepositoryFileEntry made = *this;
    made.properties = properties->copy();
    return made;
}

const std::u16string& DefaultRepositoryName()
{
    static const std::u16string name(u"Local repository");
    return name;
}

uint32_t ReadRepositoryFile(std::string_view bytes, RepositoryFileContents& contents,
    const RepositoryFileLimits& limits)
{
    contents = RepositoryFileContents();
    if (bytes.size() > limits.maxBytes)
        return ReportError(Status::InvalidReportSchema, 0, u"repository file larger than the limit");
    Reader reader(bytes, limits);
    return reader.read(contents);
}

std::string WriteRepositoryFile(const RepositoryFileContents& contents)
{
    std::string out(Header);
    out += '\n';
    writeLine(out, "name", contents.name);
    for (const RepositoryFileEntry& entry : contents.entries) {
        writeLine(out, "entry", entry.id);
        writeLine(out, "folder", entry.folder);
        writeLine(out, "program", entry.programId);
        writeLine(out, "title", entry.title);
        writeLine(out, "author", entry.author);
        writeLine(out, "synopsis", entry.synopsis);
        writeLine(out, "formula-name", entry.formulaName);
        writeLine(out, "formula-text", entry.formulaText);
        out += "syntax " + std::to_string(entry.syntax) + "\n";
        out += "version " + std::to_string(entry.version) + "\n";
        out += "properties\n";
        writeValues(out, *entry.properties);
        // The first closes the properties, the second the entry.
        out += "end\nend\n";
    }
    return out;
}

uint32_t LoadRepositoryFile(const CString& path, RepositoryFileContents& contents, const RepositoryFileLimits& limits)
{
    contents = RepositoryFileContents();
    std::ifstream file(path.ToUtf8(), std::ios::binary);
    if (!file)
        return ReportError(Status::FileNotFound, 0, path);
    std::string bytes;
    char buffer[65536];
    // The last read usually falls short and fails, yet leaves bytes in the buffer; gcount keeps
    // them. A file of 70000 bytes gives 65536, then 4464 from the failed read, then 0, which ends
    // the loop.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        bytes.append(buffer, static_cast<size_t>(file.gcount()));
        // Checked at each step, so reading stops soon after the limit is passed, however long the
        // file is.
        if (bytes.size() > limits.maxBytes)
            return ReportError(Status::InvalidReportSchema, 0, u"repository file larger than the limit");
    }
    if (file.bad())
        return ReportError(Status::FileNotFound, 0, path);
    return ReadRepositoryFile(bytes, contents, limits);
}

// The text goes into a file beside the target, and AfxReplaceFile is called only once all of it is
// written, so a write that fails partway leaves the target untouched. Failures share one status;
// the message carries the system's reason.
uint32_t SaveRepositoryFile(const CString& path, const RepositoryFileContents& contents)
{
    const std::string bytes = WriteRepositoryFile(contents);
    int error = 0;
    int descriptor = -1;
    const CString beside = AfxCreateFileBeside(path, &error, &descriptor);
    if (beside.IsEmpty())
        return ReportError(Status::DiskFull, 0, path + u": " + CString::FromUtf8(std::strerror(error)));
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0) {
            // A step of 0 sets no errno, so EIO stands in for it.
            error = step < 0 ? errno : EIO;
            break;
        }
        written += static_cast<size_t>(step);
    }
    if (written == bytes.size())
        error = AfxReplaceFile(beside, path, descriptor);
    ::close(descriptor);
    if (error == 0)
        return 0;
    // A name that no longer holds the file made is someone else's now.
    if (error != ESTALE)
        (void)::unlink(beside.ToUtf8().c_str());
    return ReportError(Status::DiskFull, 0, path + u": " + CString::FromUtf8(std::strerror(error)));
}
