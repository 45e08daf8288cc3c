/*
 * Turns a text of "Keyword: value" lines into a SqliteQueryFileImage and back.
 * ReadSqliteQueryFileText loads a file within a size limit and checks that it is UTF-8;
 * ParseSqliteQueryFile runs a Parser over such text, whose first line picks query or dictionary
 * and so decides which keywords are allowed. The Parser's reader methods check a value before
 * adding it to the image, and finish() checks what only the whole file can show. Failures come
 * back as an HRESULT with a sentence to display, and the Parser's sentences carry the line number.
 */
#include "engines/queryengine/sqlite/SqliteQueryFile.h"

#include "engines/queryengine/common/QEObject.h"
#include "platform/base/RegularFiles.h"
#include "platform/base/Utf.h"
#include "platform/storage/interfaces/StorageErrors.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <unistd.h>


namespace {

constexpr const char16_t* QueryHeader = u"#lumora-query 1";
constexpr const char16_t* DictionaryHeader = u"#lumora-dictionary 1";

// Strips spaces and tabs only. For "  a b" and a tab, the first kept unit is at 2 and the last at
// 4, giving the 3 units "a b".
std::u16string trimmed(const std::u16string& text)
{
    const size_t first = text.find_first_not_of(u" \t");
    if (first == std::u16string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(u" \t") - first + 1);
}

// Blanks and punctuation are allowed in a name; control characters, DEL included, are not.
bool isName(const std::u16string& name)
{
    if (name.empty())
        return false;
    for (char16_t unit : name)
        if (unit < 0x20 || unit == 0x7F)
            return false;
    return true;
}

// Keeps references to its arguments, which must outlive it, and serves a single run(), since the
// position, line count and failure flag are not set back.
class Parser {
public:
    Parser(const std::u16string& text, SqliteQueryFileImage& image, std::u16string& failure,
        const SqliteQueryFileLimits& limits)
        : m_text(text), m_image(image), m_failure(failure), m_limits(limits)
    {
    }

    HRESULT run()
    {
        m_image = SqliteQueryFileImage();
        std::u16string line;
        if (!nextLine(line))
            return fail(u"the file is empty");
        // The header matches without regard to case or to blanks around it.
        if (SameNameIgnoringCase(trimmed(line), QueryHeader))
            m_image.kind = SqliteQueryFileImage::Kind::Query;
        else if (SameNameIgnoringCase(trimmed(line), DictionaryHeader))
            m_image.kind = SqliteQueryFileImage::Kind::Dictionary;
        else
            return fail(u"the first line is neither \"#lumora-query 1\" nor \"#lumora-dictionary 1\"");
        while (!m_failed && nextLine(line)) {
            const std::u16string entry = trimmed(line);
            // Lines starting with ";" are comments only up to "SQL:", because readCommand takes
            // the rest of the text raw.
            if (entry.empty() || entry.front() == u';')
                continue;
            // Splits at the first colon, so the value may hold more: "Property: Path=C:\data"
            // gives "Property" and "Path=C:\data".
            const size_t colon = entry.find(u':');
            if (colon == std::u16string::npos)
                return fail(u"the line is not \"Keyword: value\"");
            const std::u16string keyword = trimmed(entry.substr(0, colon));
            const std::u16string value = trimmed(entry.substr(colon + 1));
            HRESULT result = S_OK;
            if (SameNameIgnoringCase(keyword, u"SQL"))
                result = readCommand(value);
            else if (SameNameIgnoringCase(keyword, u"Name"))
                result = readName(value);
            else if (SameNameIgnoringCase(keyword, u"Property"))
                result = readProperty(value);
            else if (SameNameIgnoringCase(keyword, u"Table"))
                result = readTable(value);
            else if (SameNameIgnoringCase(keyword, u"Field"))
                result = readField(value);
            else
                result = fail(u"\"" + keyword + u"\" is no keyword of this file");
            if (FAILED(result))
                return result;
        }
        // nextLine answers false both at the end of the text and for a line over the limit.
        // Without this test a half-read file would go on to finish().
        if (m_failed)
            return E_INVALIDARG;
        return finish();
    }

private:
    // The next line without its end; false at the end of the text or (with
    // the failure set) for a line over the limit.
    bool nextLine(std::u16string& line)
    {
        if (m_at >= m_text.size())
            return false;
        size_t end = m_text.find(u'\n', m_at);
        if (end == std::u16string::npos)
            end = m_text.size();
        ++m_line;
        line = m_text.substr(m_at, end - m_at);
        // After a last line without a line end this is one past the text's size, which is why the
        // test above uses >= and readCommand limits its start.
        m_at = end + 1;
        // Lets files with CR LF line ends read the same as those with LF.
        if (!line.empty() && line.back() == u'\r')
            line.pop_back();
        if (line.size() > m_limits.maxLineUnits) {
            (void)fail(u"the line is longer than " + FromUtf8(std::to_string(m_limits.maxLineUnits)) + u" characters");
            return false;
        }
        return true;
    }

    HRESULT fail(const std::u16string& why)
    {
        // The flag serves nextLine, which can only answer false; the reader methods pass the
        // returned E_INVALIDARG straight on.
        m_failed = true;
        m_failure = u"Line " + FromUtf8(std::to_string(m_line)) + u": " + why + u".";
        return E_INVALIDARG;
    }

    // "name = value" (for properties "name=value"), both parts non-empty.
    bool splitPair(const std::u16string& value, std::u16string& left, std::u16string& right) const
    {
        // Splits at the first equals sign: "Total = a=b" gives "Total" and "a=b".
        const size_t equals = value.find(u'=');
        if (equals == std::u16string::npos)
            return false;
        left = trimmed(value.substr(0, equals));
        right = trimmed(value.substr(equals + 1));
        return isName(left) && isName(right);
    }

    HRESULT readName(const std::u16string& value)
    {
        if (m_image.kind != SqliteQueryFileImage::Kind::Query)
            return fail(u"only a query has a name");
        // An empty name can stand for "not given yet" because isName refuses empty names below.
        if (!m_image.name.empty())
            return fail(u"the query is named twice");
        if (!isName(value))
            return fail(u"the name is empty or holds control characters");
        m_image.name = value;
        return S_OK;
    }

    HRESULT readProperty(const std::u16string& value)
    {
        const size_t equals = value.find(u'=');
        // Without an equals sign this takes the whole value, which substr allows, and the next
        // test refuses it.
        const std::u16string name = trimmed(value.substr(0, equals));
        if (equals == std::u16string::npos || !isName(name))
            return fail(u"a property is \"Name=Value\" with a name");
        // A property may have an empty value, unlike a table or field. Tabs at the ends are
        // trimmed, but one inside the value is refused as a control character.
        std::u16string text = trimmed(value.substr(equals + 1));
        for (char16_t unit : text)
            if (unit < 0x20)
                return fail(u"the value of " + name + u" holds control characters");
        for (const auto& known : m_image.properties)
            if (SameNameIgnoringCase(known.first, name))
                return fail(u"the property " + name + u" is given twice");
        if (m_image.properties.size() >= m_limits.maxProperties)
            return fail(u"the file has more properties than allowed");
        m_image.properties.emplace_back(name, std::move(text));
        return S_OK;
    }

    HRESULT readTable(const std::u16string& value)
    {
        if (m_image.kind != SqliteQueryFileImage::Kind::Dictionary)
            return fail(u"only a dictionary has tables");
        SqliteQueryFileImage::Table table;
        if (!splitPair(value, table.name, table.source))
            return fail(u"a table is \"Name = database table\"");
        for (const auto& known : m_image.tables)
            if (SameNameIgnoringCase(known.name, table.name))
                return fail(u"the table " + table.name + u" is given twice");
        // A table is checked for fields when the next one begins, and the last one in finish(), so
        // no table stays empty.
        if (!m_image.tables.empty() && m_image.tables.back().fields.empty())
            return fail(u"the table " + m_image.tables.back().name + u" has no fields");
        if (m_image.tables.size() >= m_limits.maxTables)
            return fail(u"the dictionary has more tables than allowed");
        m_image.tables.push_back(std::move(table));
        return S_OK;
    }

    HRESULT readField(const std::u16string& value)
    {
        // A query file never gets tables, so this test refuses fields there too.
        if (m_image.tables.empty())
            return fail(u"a field comes before any table");
        SqliteQueryFileImage::Table& table = m_image.tables.back();
        SqliteQueryFileImage::Field field;
        if (!splitPair(value, field.name, field.column))
            return fail(u"a field is \"Name = column\"");
        // Field names need to differ only within their own table; two tables may both have an
        // "Id".
        for (const auto& known : table.fields)
            if (SameNameIgnoringCase(known.name, field.name))
                return fail(u"the field " + field.name + u" is given twice in " + table.name);
        if (table.fields.size() >= m_limits.maxFieldsPerTable)
            return fail(u"the table " + table.name + u" has more fields than allowed");
        table.fields.push_back(std::move(field));
        return S_OK;
    }

    // The rest of the text, as written (its line ends kept).
    HRESULT readCommand(const std::u16string& value)
    {
        if (m_image.kind != SqliteQueryFileImage::Kind::Query)
            return fail(u"only a query has a command");
        if (!value.empty())
            return fail(u"the command starts on the line after \"SQL:\"");
        const size_t start = m_at < m_text.size() ? m_at : m_text.size();
        // Measured before the trailing blanks are dropped, so they count towards the limit.
        if (m_text.size() - start > m_limits.maxCommandUnits)
            return fail(u"the command is longer than allowed");
        m_image.command = m_text.substr(start);
        // Uses up the text, which ends the loop in run(). "SQL:" must therefore be the last entry,
        // and command lines that look like keywords or comments stay part of the command.
        m_at = m_text.size();
        // Also removes the line end that EncodeSqliteQueryFile adds after the command, so it does
        // not pile up when a file is read and written again.
        while (!m_image.command.empty()
            && (m_image.command.back() == u'\n' || m_image.command.back() == u'\r'
                || m_image.command.back() == u' '))
            m_image.command.pop_back();
        return S_OK;
    }

    HRESULT finish()
    {
        if (m_image.kind == SqliteQueryFileImage::Kind::Query) {
            if (trimmed(m_image.command).empty())
                return fail(u"the query has no command");
        } else if (m_image.tables.empty()) {
            return fail(u"the dictionary has no tables");
        } else if (m_image.tables.back().fields.empty()) {
            return fail(u"the table " + m_image.tables.back().name + u" has no fields");
        }
        return S_OK;
    }

    const std::u16string& m_text;
    SqliteQueryFileImage& m_image;
    std::u16string& m_failure;
    const SqliteQueryFileLimits& m_limits;
    size_t m_at = 0;
    size_t m_line = 0;
    bool m_failed = false;
};

} // namespace

// A property that is missing and one with an empty value both give an empty text.
std::u16string SqliteQueryFileImage::property(const std::u16string& wanted) const
{
    for (const auto& [name, value] : properties)
        if (SameNameIgnoringCase(name, wanted))
            return value;
    return {};
}

HRESULT ParseSqliteQueryFile(const std::u16string& text, SqliteQueryFileImage& image, std::u16string& failure,
    const SqliteQueryFileLimits& limits)
{
    failure.clear();
    const HRESULT result = Parser(text, image, failure, limits).run();
    // Drops the entries read before the failing line, so a caller does not get half an image.
    if (FAILED(result))
        image = SqliteQueryFileImage();
    return result;
}

// "SQL:" is written last because the parser takes everything after it as the command. The parts
// are written unchecked, so the text parses again only if the image keeps the parser's rules.
std::u16string EncodeSqliteQueryFile(const SqliteQueryFileImage& image)
{
    const bool query = image.kind == SqliteQueryFileImage::Kind::Query;
    std::u16string text = query ? QueryHeader : DictionaryHeader;
    text += u"\n";
    if (query && !image.name.empty())
        text += u"Name: " + image.name + u"\n";
    for (const auto& [name, value] : image.properties)
        text += u"Property: " + name + u"=" + value + u"\n";
    for (const SqliteQueryFileImage::Table& table : image.tables) {
        text += u"Table: " + table.name + u" = " + table.source + u"\n";
        for (const SqliteQueryFileImage::Field& field : table.fields)
            text += u"Field: " + field.name + u" = " + field.column + u"\n";
    }
    if (query)
        text += u"SQL:\n" + image.command + u"\n";
    return text;
}

HRESULT ReadSqliteQueryFileText(const std::u16string& path, std::u16string& text, std::u16string& failure,
    const SqliteQueryFileLimits& limits)
{
    text.clear();
    const std::string name = ToUtf8(path);
    int error = 0;
    const char* kind = nullptr;
    const int fd = OpenRegularFile(name.c_str(), error, kind);
    // `kind` is set when the path leads to something other than a regular file; a null `kind`
    // leaves `error` to explain the failure below.
    if (fd < 0 && kind) {
        failure = u"The file " + path + u" is not a regular file but " + FromUtf8(kind) + u".";
        return E_ACCESSDENIED;
    }
    // fdopen takes over the descriptor, so fclose closes both. unique_ptr does not call its
    // deleter on a null pointer.
    std::unique_ptr<FILE, int (*)(FILE*)> file(fd < 0 ? nullptr : ::fdopen(fd, "rb"), &std::fclose);
    if (!file) {
        // When fdopen fails the descriptor is still open and has to be closed here; errno is saved
        // first because close may change it.
        if (fd >= 0) {
            error = errno;
            ::close(fd);
        }
        const bool missing = error == ENOENT || error == ENOTDIR;
        failure = (missing ? u"The file " : u"The file cannot be read: ") + path + (missing ? u" is missing." : u".");
        return missing ? STG_E_FILENOTFOUND : E_ACCESSDENIED;
    }
    std::string bytes;
    char chunk[8192];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        // Tested before appending, so `bytes` never grows past the limit: with a limit of 10000, a
        // first chunk of 8192 leaves room for 1808.
        if (bytes.size() + got > limits.maxFileBytes) {
            failure = u"The file " + path + u" is larger than allowed.";
            return E_INVALIDARG;
        }
        bytes.append(chunk, got);
    }
    // fread gives 0 both at the end of the file and on an error; without this test a failed read
    // would pass for a shorter file.
    if (std::ferror(file.get())) {
        failure = u"The file cannot be read: " + path + u".";
        return E_ACCESSDENIED;
    }
    // UTF-8 never decodes to more UTF-16 units than it has bytes (four bytes give two units), so
    // this is room enough.
    std::u16string decoded(bytes.size(), u'\0');
    const size_t units = DecodeUtf8KeepingSurrogates(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
        decoded.data());
    decoded.resize(units);
    // The kept-surrogate decoder stops at the first ill-formed sequence and
    // lets lone surrogates through; either means the file is not UTF-8.
    bool wellFormed = FromUtf8(ToUtf8(decoded)) == decoded && ToUtf8(decoded) == bytes;
    // A zero character is valid UTF-8 but is refused all the same, with the same message.
    if (wellFormed && decoded.find(u'\0') != std::u16string::npos)
        wellFormed = false;
    if (!wellFormed) {
        failure = u"The file " + path + u" is not UTF-8 text.";
        return E_INVALIDARG;
    }
    // `text` is filled only here, so it stays empty on failure.
    text = std::move(decoded);
    return S_OK;
}
