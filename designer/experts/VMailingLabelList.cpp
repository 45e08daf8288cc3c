/*
 * Builds the list of label sheets from a text file. loadLabels finds the module's folder,
 * loadFromFolder goes through the candidate files until one reads without error, and for each of
 * them readFile loads the bytes, decodeLabelText turns them into UTF-16 and readRecords appends an
 * item per record. LabelRecordReader holds a position in that text, which its helpers move forward
 * and never back. In loadFromFolder an error drops what the file added, while a malformed record
 * only ends the list.
 */
#include "designer/experts/VMailingLabelList.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/module/CSModule.h"
#include "foundation/module/SystemFolders.h"
#include "platform/nls/CodePages.h"
#include "platform/nls/Locale.h"

#include <fstream>
#include <limits>
#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(VMailingLabelListItem, CSObject)
IMPLEMENT_DYNAMIC(VMailingLabelList, CSObjectArray)

namespace {

constexpr int32_t TwipsPerPoint = 20;
// The largest whole number of points read; more cannot be held in twips.
constexpr int64_t MaxPoints = 100000000;

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

bool isLineEnd(char16_t c)
{
    return c == u'\r' || c == u'\n';
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Reads one record at a time from the decoded text.
class LabelRecordReader {
public:
    explicit LabelRecordReader(std::u16string_view text) : m_text(text) {}

    // The next record's item: 14543 at the end of the text, 14535 for a
    // record that does not parse, 14594 when the item cannot be made.
    uint32_t next(std::unique_ptr<VMailingLabelListItem>& item)
    {
        // A record has to start at a line's first character: skipLine leaves the position there,
        // and a quote after leading blanks does not count.
        while (m_at < m_text.size() && m_text[m_at] != u'"')
            skipLine();
        if (m_at >= m_text.size())
            return Status::EndOfFile;
        CString name;
        CString secondName;
        if (!quoted(name) || !quoted(secondName))
            return Status::InvalidFileHandle;
        // Top, left, bottom, right, label width, height, gaps across and down.
        std::array<int32_t, 8> twips{};
        for (int32_t& value : twips) {
            if (!number(value))
                return Status::InvalidFileHandle;
        }
        // Whatever follows the eighth number on the line is ignored, and the next call starts on a
        // fresh line.
        skipLine();
        RDMultiColumnInfo columns;
        columns.name = name;
        columns.secondText = secondName;
        columns.detailWidth = twips[4];
        columns.detailHeight = twips[5];
        columns.horizontalGap = twips[6];
        columns.verticalGap = twips[7];
        columns.printingDirection = 1;
        columns.formatGroupsWithMultipleColumns = 0;
        // The file gives top, left, bottom, right, but the item wants left, right, top, bottom,
        // hence the indexes 1, 3, 0, 2.
        item.reset(new (std::nothrow) VMailingLabelListItem({twips[1], twips[3], twips[0], twips[2]}, columns));
        return item ? Status::Ok : Status::MemoryFull;
    }

private:
    void skipBlanks()
    {
        while (m_at < m_text.size() && isBlank(m_text[m_at]))
            ++m_at;
    }
    // Past the line's end: CR, CR LF or LF.
    void skipLine()
    {
        while (m_at < m_text.size() && !isLineEnd(m_text[m_at]))
            ++m_at;
        if (m_at < m_text.size() && m_text[m_at] == u'\r')
            ++m_at;
        if (m_at < m_text.size() && m_text[m_at] == u'\n')
            ++m_at;
    }
    // There is no escape for a quote inside the text: the next one ends it. Fails at a line end or
    // the text's end and then leaves the value untouched; an empty pair of quotes gives an empty
    // value.
    bool quoted(CString& value)
    {
        skipBlanks();
        if (m_at >= m_text.size() || m_text[m_at] != u'"')
            return false;
        const size_t start = ++m_at;
        while (m_at < m_text.size() && m_text[m_at] != u'"') {
            if (isLineEnd(m_text[m_at]))
                return false;
            ++m_at;
        }
        if (m_at >= m_text.size())
            return false;
        value = CString(m_text.data() + start, static_cast<int>(m_at - start));
        ++m_at;
        return true;
    }
    // Points with "." as the decimal separator, in twips; digits and points
    // after the number's own are skipped.
    bool number(int32_t& twips)
    {
        skipBlanks();
        if (m_at >= m_text.size() || !isDigit(m_text[m_at]))
            return false;
        int64_t whole = 0;
        while (m_at < m_text.size() && isDigit(m_text[m_at])) {
            whole = whole * 10 + (m_text[m_at++] - u'0');
            // Tested after every digit, so a long run of digits is refused before it can overflow.
            // At the limit, 100000000 points are 2000000000 twips, which still fit an int32_t with
            // the at most 19 more of a fraction.
            if (whole > MaxPoints)
                return false;
        }
        int64_t fraction = 0;
        int64_t scale = 1;
        if (m_at < m_text.size() && m_text[m_at] == u'.') {
            ++m_at;
            constexpr int MaxDigits = VMailingLabelList::MaxFractionDigits;
            for (int digits = 0; m_at < m_text.size() && isDigit(m_text[m_at]) && digits < MaxDigits; ++digits) {
                fraction = fraction * 10 + (m_text[m_at++] - u'0');
                scale *= 10;
            }
        }
        // Digits past the sixth would otherwise be read as the next number. "1.2.3" is read as
        // 1.2.
        while (m_at < m_text.size() && (isDigit(m_text[m_at]) || m_text[m_at] == u'.'))
            ++m_at;
        // "12.5" gives whole 12, fraction 5 and scale 10: 240 + 100 / 10 = 250 twips. "0.33" gives
        // 660 / 100, cut to 6.
        twips = static_cast<int32_t>(whole * TwipsPerPoint + fraction * TwipsPerPoint / scale);
        return true;
    }

    std::u16string_view m_text;
    size_t m_at = 0;
};

} // namespace

VMailingLabelListItem::VMailingLabelListItem(const std::array<int32_t, 4>& margins, const RDMultiColumnInfo& columns)
    : m_margins(margins), m_columns(columns)
{
    (void)makeDisplayName(columns.name, columns.secondText, m_displayName);
}

bool VMailingLabelListItem::makeDisplayName(const CString& name, const CString& secondName, CString& displayName)
{
    displayName = CString();
    if (name.IsEmpty())
        return false;
    displayName = name;
    if (!secondName.IsEmpty())
        displayName += CString(u" (") + secondName + CString(u")");
    return true;
}

VMailingLabelList::~VMailingLabelList()
{
    deleteAll();
}

uint32_t VMailingLabelList::loadLabels()
{
    CString folder;
    GetModuleFolder(folder);
    if (folder.IsEmpty())
        return ReportError(Status::NotSupported);
    return loadFromFolder(folder, CString());
}

std::vector<CString> VMailingLabelList::candidateFileNames(const CString& abbreviation)
{
    CString language = abbreviation;
    if (language.IsEmpty()) {
        const CSModule* module = CSModule::getModule();
        if (module)
            language = CString(AbbreviatedLanguageName(module->getResourceLanguage()).c_str());
    }
    if (language.IsEmpty())
        language = CString(u"ENC");
    std::vector<CString> names;
    // For "ENU" the parts are XX, ENU, EN and EN: a repeated name is kept and, after a failure,
    // simply tried again.
    for (const CString& part : {CString(u"XX"), language, language.Left(2), CString(u"EN")})
        names.push_back(CString(u"labels_") + part + CString(u".txt"));
    return names;
}

uint32_t VMailingLabelList::loadFromFolder(const CString& folder, const CString& abbreviation)
{
    deleteAll();
    uint32_t status = Status::Ok;
    for (const CString& name : candidateFileNames(abbreviation)) {
        status = readFile(folder + name);
        // The first file that reads ends the search, even when it holds no valid record and the
        // list is empty.
        if (status == Status::Ok)
            return Status::Ok;
        // A file can fail after some of its items were added, so they go before the next candidate
        // is read. Clearing the error leaves only the last status to be reported.
        deleteAll();
        ClearCurrentError();
    }
    return ReportError(status);
}

uint32_t VMailingLabelList::readFile(const CString& path)
{
    // Opened at the end so that tellg gives the length; binary mode keeps the bytes as stored.
    std::ifstream file(path.ToUtf8(), std::ios::binary | std::ios::ate);
    if (!file)
        return ReportError(Status::InvalidFileHandle);
    const std::streamoff length = file.tellg();
    // A failed tellg returns -1 and is refused here too, before the length is used for the buffer.
    if (length <= 0 || static_cast<uint64_t>(length) > MaxFileBytes)
        return ReportError(Status::InvalidFileHandle);
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(static_cast<size_t>(length));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), length))
        return ReportError(Status::InvalidFileHandle);
    return readBytes(bytes.data(), bytes.size());
}

uint32_t VMailingLabelList::readBytes(const uint8_t* bytes, size_t size)
{
    std::u16string text;
    if (const uint32_t status = decodeLabelText(bytes, size, text))
        return status;
    return readRecords(text);
}

uint32_t VMailingLabelList::decodeLabelText(const uint8_t* bytes, size_t size, std::u16string& text)
{
    text.clear();
    const auto startsWith = [&](std::initializer_list<uint8_t> mark) {
        if (size < mark.size())
            return false;
        size_t at = 0;
        for (const uint8_t byte : mark) {
            if (bytes[at++] != byte)
                return false;
        }
        return true;
    };
    try {
        if (startsWith({0xFF, 0xFE})) {
            // Two bytes make a unit, low byte first: 41 00 gives 0x0041. An odd last byte has no
            // partner and is dropped.
            for (size_t at = 2; at + 1 < size; at += 2) {
                const auto unit = static_cast<char16_t>(bytes[at] | (bytes[at + 1] << 8));
                if (unit == 0)
                    break;
                text.push_back(unit);
            }
            return Status::Ok;
        }
        if (startsWith({0xFE, 0xFF}) || startsWith({0xEF, 0xBB, 0xBF}))
            return ReportError(Status::NotImplemented);
        size_t length = 0;
        while (length < size && bytes[length] != 0)
            ++length;
        // MultiByteToWideChar fails on a length of 0, so a text with nothing before its first zero
        // byte returns here as empty, with success.
        if (length == 0)
            return Status::Ok;
        if (length > static_cast<size_t>(std::numeric_limits<int>::max()))
            return ReportError(Status::InvalidFileHandle);
        const auto source = reinterpret_cast<LPCSTR>(bytes);
        // The first call only counts the units and the second fills the buffer. With the length
        // given, no terminating zero is expected or added.
        const int units = MultiByteToWideChar(CP_ACP, 0, source, static_cast<int>(length), nullptr, 0);
        if (units <= 0)
            return ReportError(Status::InvalidFileHandle);
        text.resize(static_cast<size_t>(units));
        if (MultiByteToWideChar(CP_ACP, 0, source, static_cast<int>(length), reinterpret_cast<LPWSTR>(text.data()),
                units) != units)
            return ReportError(Status::InvalidFileHandle);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

uint32_t VMailingLabelList::readRecords(std::u16string_view text)
{
    LabelRecordReader reader(text);
    for (;;) {
        std::unique_ptr<VMailingLabelListItem> item;
        const uint32_t status = reader.next(item);
        if (status == Status::MemoryFull)
            return ReportError(status);
        // The text's end and a malformed record both end the list with success; the records before
        // it stay.
        if (status != Status::Ok)
            return Status::Ok;
        // Ownership passes to the list only once add succeeds; until then the pointer frees the
        // item, also on the error return.
        if (!add(item.get()))
            return ReportError(Status::MemoryFull);
        (void)item.release();
    }
}
