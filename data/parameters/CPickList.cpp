/*
 * Keeps an ordered list of pick values with descriptions and reads and writes it as tab-separated
 * text. m_entries owns the entries in list order, while m_byText points into it by value text, so
 * both change together in insertOrdered and deleteValues. Loading decodes the bytes, splits them
 * into lines, reads each text as a value of the list's type and inserts it, so type and sort flags
 * must be set before entries are added. Saving turns values back into text the parser accepts. The
 * line limit, file size limit and write consent are globals shared by all lists.
 */
#include "data/parameters/CPickList.h"

#include "data/values/DSValueTextServices.h"
#include "data/values/DataValueTypes.h"
#include "data/values/ValueBuffers.h"
#include "foundation/calendar/DayNumbers.h"
#include "database/queryfiles/QueryFileLocations.h"
#include "foundation/strings/TextComparison.h"
#include "foundation/utilities/ProductSettings.h"
#include "platform/registry/Registry.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>

namespace {

// The longest line read whole unless the product settings say otherwise
// ("PickListLineLimit", characters), and the bounds of that setting.
constexpr size_t DefaultLineLimit = 65536;
// These bounds hold for the registry setting only; a limit given to setLineLimit is used as it is.
constexpr size_t LeastLineLimit = 1024;
constexpr size_t MostLineLimit = 16u << 20;
// Set by setLineLimit in place of the setting; 0 for none.
size_t g_lineLimit = 0;
// In bytes. Checked against the file's size before it is read, and again in loadFromBytes for
// bytes that come from elsewhere.
size_t g_fileSizeLimit = 16u << 20;
// While this is null saveReportFile refuses to write; saveToFile does not ask it.
PickListWriteConsent g_writeConsent = nullptr;

// The day number of the null date.
constexpr int32_t NullDayNumber = -1;

// OptionMarkerLength must stay the length of this text: loadFromBytes compares that many
// characters and readOption cuts them off.
constexpr char16_t OptionMarker[] = u"%%%%";
constexpr size_t OptionMarkerLength = 4;

// The sort codes of the file's "Sort" option, methods 1 to 6.
constexpr const char16_t* SortCodes[] = {u"aa", u"ad", u"na", u"nd", u"da", u"dd"};

bool isStringType(uint32_t type)
{
    return type == static_cast<uint32_t>(DSValueType::String) || type == static_cast<uint32_t>(DSValueType::TransientMemo)
        || type == static_cast<uint32_t>(DSValueType::PersistentMemo);
}

// In these values a Date is one 32-bit day number, a Time one 32-bit count of seconds, and a
// DateTime the day number followed by the seconds at byte 4.
bool isDateKind(uint32_t type)
{
    return type == static_cast<uint32_t>(DSValueType::Date) || type == static_cast<uint32_t>(DSValueType::Time)
        || type == static_cast<uint32_t>(DSValueType::DateTime);
}

// `text` read as a value of `type`, or none.
void* parseText(uint32_t type, const CString& text)
{
    // The buffer returned belongs to the caller, who gives it back with FreeValueBuffer. On a
    // failed parse it is released here, so a null result leaves nothing to free.
    void* value = nullptr;
    if (ParseValueText(static_cast<int32_t>(type), text, value) != 0) {
        FreeValueBuffer(value);
        return nullptr;
    }
    return value;
}

// The default text of the value; false when none is made.
bool formatValue(uint32_t type, const void* value, CString& text)
{
    bool made = false;
    text = CString();
    return value && FormatValueText(static_cast<int32_t>(type), value, text, made) == 0 && made;
}

// The value that `value`'s default text reads back as; none when no text
// is made or it is not read. A list keeps that value, so that the file it
// writes reads back to the same entries.
void* readBackValue(uint32_t type, const void* value)
{
    CString text;
    return formatValue(type, value, text) ? parseText(type, text) : nullptr;
}

// Copies the bytes out rather than casting the pointer, so the buffer need not be aligned for a
// double. Numbers and currencies are held in hundredths; callers divide by 100.
double readDouble(const void* value)
{
    double number = 0;
    std::memcpy(&number, value, sizeof number);
    return number;
}

int32_t readInt(const void* value, size_t offset)
{
    int32_t number = 0;
    std::memcpy(&number, static_cast<const uint8_t*>(value) + offset, sizeof number);
    return number;
}

bool isValidUtf8(const uint8_t* bytes, size_t size)
{
    for (size_t index = 0; index < size;) {
        const uint8_t lead = bytes[index];
        // The lead byte tells how many bytes follow: 0xC3 gives 1, 0xE2 gives 2, 0xF0 gives 3. The
        // value 4 marks a byte that cannot start a character, such as a stray 0x80.
        size_t extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : 4;
        // A sequence must end inside the buffer: C3 A9 passes, but C3 as the last byte fails, and
        // the file is then read as one character per byte. For a plain ASCII byte the added 1
        // keeps the last index from counting as cut off.
        if (extra == 4 || index + extra >= size + (extra ? 0 : 1))
            return false;
        for (size_t next = 1; next <= extra; ++next) {
            if ((bytes[index + next] & 0xC0) != 0x80)
                return false;
        }
        index += extra + 1;
    }
    return true;
}

// The characters of a pick-list file: UTF-16 after a byte-order mark of
// either order, else 8-bit text (UTF-8 when it is valid UTF-8, else one
// character per byte).
std::u16string decodeFile(const uint8_t* bytes, size_t size)
{
    std::u16string text;
    if (size >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
        const bool bigEndian = bytes[0] == 0xFE;
        text.reserve((size - 2) / 2);
        // Needs both bytes of a unit, so an odd byte at the end is dropped.
        for (size_t index = 2; index + 1 < size; index += 2) {
            const uint8_t first = bytes[index];
            const uint8_t second = bytes[index + 1];
            text.push_back(static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
        }
        return text;
    }
    if (isValidUtf8(bytes, size)) {
        const CString decoded = CString::FromUtf8(std::string_view(reinterpret_cast<const char*>(bytes), size));
        return std::u16string(decoded.GetString(), static_cast<size_t>(decoded.GetLength()));
    }
    text.reserve(size);
    for (size_t index = 0; index < size; ++index)
        text.push_back(static_cast<char16_t>(bytes[index]));
    return text;
}

// What the option lines before an entry said.
struct FileOptions {
    // Set by any marker line, known or not, and cleared once the options are applied. Both other
    // fields are then applied together, so a file with only a Sort line also sets the description
    // flag to 0.
    bool read = false;
    uint16_t showDescriptionOnly = 0;
    uint32_t sortMethod = 0;
};

bool equalsNoCase(const std::u16string& text, const char16_t* expected)
{
    return CompareStringsNoCase(text.c_str(), expected) == 0;
}

// A decimal integer at the start of `text` (0 when there is none).
long leadingInteger(const std::u16string& text)
{
    size_t index = 0;
    while (index < text.size() && (text[index] == u' ' || text[index] == u'\t'))
        ++index;
    bool negative = false;
    if (index < text.size() && (text[index] == u'-' || text[index] == u'+'))
        negative = text[index++] == u'-';
    long value = 0;
    // Digits are dropped once the value reaches 100000000, which keeps it below a billion and
    // inside a 32-bit long: "1234567890" gives 123456789. Reading stops at the first other
    // character, so " -12x" gives -12.
    for (; index < text.size() && text[index] >= u'0' && text[index] <= u'9'; ++index) {
        if (value < 100000000)
            value = value * 10 + (text[index] - u'0');
    }
    return negative ? -value : value;
}

void readOption(const std::u16string& line, FileOptions& options)
{
    // The caller has checked the marker, so the line has at least that many characters.
    // "%%%%Sort:<tab>na" gives the name "Sort", cut at the colon, and the value "na", which is
    // method 3.
    const std::u16string rest = line.substr(OptionMarkerLength);
    const size_t tab = rest.find(u'\t');
    std::u16string name = rest.substr(0, tab);
    const size_t colon = name.find(u':');
    if (colon != std::u16string::npos)
        name.resize(colon);
    const std::u16string value = tab == std::u16string::npos ? std::u16string() : rest.substr(tab + 1);
    options.read = true;
    if (equalsNoCase(name, u"ShowDescOnly")) {
        options.showDescriptionOnly = leadingInteger(value) != 0 ? 1 : 0;
    } else if (equalsNoCase(name, u"Sort")) {
        // Cleared first, so an unknown code means method 0 rather than what an earlier Sort line
        // said.
        options.sortMethod = 0;
        for (uint32_t method = 1; method <= 6; ++method) {
            if (equalsNoCase(value, SortCodes[method - 1]))
                options.sortMethod = method;
        }
    }
}

// Writes the low byte first, matching the FF FE mark toFileBytes starts with, whatever the byte
// order of the machine.
void appendUtf16(std::string& out, const CString& text)
{
    for (int index = 0; index < text.GetLength(); ++index) {
        const char16_t unit = text.GetString()[index];
        out.push_back(static_cast<char>(unit & 0xFF));
        out.push_back(static_cast<char>(unit >> 8));
    }
}

// The text an entry is written with: the value in a form the value reader
// takes back whatever the user's date order (a number as a plain decimal,
// dates and date-times as formula literals, Date (2024, 03, 09) and
// DateTime (2024, 03, 09, 13, 05, 00), a time as hh:mm:ss), since the
// display text need not read back; a text value, or an entry without value,
// as its value text.
CString fileText(const CPromptValueData& entry)
{
    const void* value = entry.getValue();
    const uint32_t type = entry.getValueType();
    if (!value || isStringType(type))
        return entry.getValueText();
    char buffer[96] = {};
    if (type == static_cast<uint32_t>(DSValueType::Number) || type == static_cast<uint32_t>(DSValueType::Currency)) {
        // The value is in hundredths, so a stored 1250 is written as 12.5. to_chars ignores the
        // locale and gives the shortest text that reads back to the same double; it adds no
        // terminator, hence the byte held back.
        const auto written = std::to_chars(buffer, buffer + sizeof buffer - 1, readDouble(value) / 100.0);
        if (written.ec != std::errc())
            return entry.getValueText();
        *written.ptr = '\0';
        return CString::FromUtf8(buffer);
    }
    if (!isDateKind(type))
        return entry.getValueText();
    // A Time has no day number in front, so its seconds lie at offset 0; those of a DateTime lie
    // at offset 4.
    const bool hasDate = type != static_cast<uint32_t>(DSValueType::Time);
    const bool hasTime = type != static_cast<uint32_t>(DSValueType::Date);
    int16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    if (hasDate) {
        const int32_t dayNumber = readInt(value, 0);
        // The null date is (0, 0, 0).
        if (dayNumber != NullDayNumber)
            DayNumberToDate(dayNumber, year, month, day);
    }
    int32_t seconds = 0;
    if (hasTime) {
        seconds = readInt(value, hasDate ? 4 : 0);
        // Seconds outside 0 to 86399 are no time of day, so the value text is written instead.
        // Within the range, 47100 gives 13, 5 and 0.
        if (seconds < 0 || seconds >= 86400)
            return entry.getValueText();
    }
    if (!hasDate)
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else if (!hasTime)
        std::snprintf(buffer, sizeof buffer, "Date (%d, %02u, %02u)", year, month, day);
    else
        std::snprintf(buffer, sizeof buffer, "DateTime (%d, %02u, %02u, %02d, %02d, %02d)", year, month, day,
            seconds / 3600, seconds / 60 % 60, seconds % 60);
    return CString::FromUtf8(buffer);
}

bool readFileBytes(const CString& path, std::string& bytes)
{
    std::error_code error;
    const std::filesystem::path name(path.ToUtf8());
    // The size is asked first so that a file over the limit is refused before memory is taken for
    // it. The error argument keeps a missing file from throwing.
    const auto size = std::filesystem::file_size(name, error);
    if (error || size > g_fileSizeLimit)
        return false;
    std::ifstream file(name, std::ios::binary);
    if (!file)
        return false;
    try {
        bytes.assign(static_cast<size_t>(size), '\0');
    } catch (const std::bad_alloc&) {
        return false;
    }
    file.read(bytes.data(), static_cast<std::streamsize>(size));
    // The file may have become shorter since its size was asked; only the bytes really read are
    // kept.
    bytes.resize(static_cast<size_t>(file.gcount()));
    return !file.bad();
}

// Follows symbolic links, and answers false when the path is missing or cannot be examined.
bool isRegularFile(const CString& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(path.ToUtf8()), error);
}

} // namespace

// ---- CPromptValueData ----

CPromptValueData::CPromptValueData(uint32_t type) : m_type(type) {}

// The text is kept even when it does not read as the type; the entry then has text but no value.
CPromptValueData::CPromptValueData(const CString& valueText, const CString& description, uint32_t type)
    : m_type(type), m_valueText(valueText), m_description(description)
{
    m_value = parseText(type, valueText);
}

// The text is made first, because parseValue reads it. When no text can be made, neither text nor
// value is set and the entry keeps only its type and description.
CPromptValueData::CPromptValueData(const void* value, const CString& description, uint32_t type)
    : m_type(type), m_description(description)
{
    if (formatValue(type, value, m_valueText))
        parseValue(value);
}

CPromptValueData::CPromptValueData(const CPromptValueData& other)
    : m_type(other.m_type), m_valueText(other.m_valueText), m_description(other.m_description),
      m_showDescriptionOnly(other.m_showDescriptionOnly), m_sortOnDescription(other.m_sortOnDescription),
      m_compareMode(other.m_compareMode)
{
    // Makes a buffer of its own instead of sharing the other's, since each destructor frees the
    // buffer it holds. The other's bytes serve when the text does not read back.
    parseValue(other.m_value);
}

CPromptValueData::~CPromptValueData()
{
    FreeValueBuffer(m_value);
}

// The text is tried first and wins over the bytes of `raw`. `raw` must not be this entry's own
// buffer, which is freed before `raw` is used.
void CPromptValueData::parseValue(const void* raw)
{
    FreeValueBuffer(m_value);
    m_value = parseText(m_type, m_valueText);
    // A value whose display text the parser does not take back (a date in
    // the display format, a number with group separators) keeps its bytes.
    const uint32_t size = FixedValueSize(static_cast<int32_t>(m_type));
    // Only types of a fixed size can be copied as bytes; for a size of 0 the entry stays without a
    // value.
    if (!m_value && raw && size != 0)
        AllocateValueBuffer(m_value, size, raw);
}

CString CPromptValueData::getDisplayText() const
{
    // The value "10" with the description "Ten" shows as "10 - Ten"; without a description there
    // is no dash.
    if (m_description.IsEmpty())
        return m_valueText;
    return m_valueText + u" - " + m_description;
}

// ---- CPickList ----

CPickList::CPickList()
{
    reset();
    setSortMethod(NoSort);
    setCompareCaseMode(0);
}

CPickList::CPickList(const CPickList& other) : CPickList()
{
    copyFrom(other);
}

CPickList::~CPickList() = default;

// Leaves the sort method, the path and the entries alone, so removeAll also keeps the method and
// path.
void CPickList::reset()
{
    m_type = NoValueType;
    m_showDescriptionOnly = 0;
    m_sortOnDescription = 0;
    m_compareMode = 0;
}

void CPickList::deleteValues()
{
    // The map goes first because its pointers lead to objects that m_entries owns and is about to
    // destroy.
    m_byText.clear();
    m_entries.clear();
}

void CPickList::removeAll()
{
    reset();
    deleteValues();
}

// Passed on to the held entries because placesAfter and fileText go by the entry's type, not the
// list's.
void CPickList::setValueType(uint32_t type)
{
    m_type = type;
    for (const auto& entry : m_entries)
        entry->setValueType(type);
}

void CPickList::setDescriptionOnly(uint16_t flag)
{
    m_showDescriptionOnly = flag;
    for (const auto& entry : m_entries)
        entry->setDescriptionOnly(flag);
}

// The flag reaches the held entries but does not move them; it counts when the next entry is
// placed.
void CPickList::setSortBasedOnDescription(uint16_t flag)
{
    m_sortOnDescription = flag;
    for (const auto& entry : m_entries)
        entry->setSortBasedOnDescription(flag);
}

// Any mode but 0 makes the alphanumeric sort ignore case. Held entries keep their places.
void CPickList::setCompareCaseMode(uint32_t mode)
{
    m_compareMode = mode;
    for (const auto& entry : m_entries)
        entry->setCompareCaseMode(mode);
}

void CPickList::setSortMethod(uint32_t method)
{
    // An unknown method becomes NoSort. Only entries added later are placed by the new method;
    // those already held are not sorted again.
    m_sortMethod = method <= Unsorted ? method : NoSort;
}

const CPromptValueData* CPickList::getAt(int32_t index) const
{
    // The entry stays the list's own; the pointer holds only until that entry is replaced or
    // removed.
    return index >= 0 && index < getCount() ? m_entries[static_cast<size_t>(index)].get() : nullptr;
}

const CPromptValueData* CPickList::find(const CString& valueText) const
{
    const auto found = m_byText.find(std::u16string(valueText.GetString()));
    return found == m_byText.end() ? nullptr : found->second;
}

// Answers whether `added` belongs in front of `held`; insertOrdered puts it before the first held
// entry that says true. False also stands for pairs that cannot be compared, so an entry
// comparable with none goes to the end. Flags are read from the held entry, which is why entries
// carry copies of the list's.
bool CPickList::placesAfter(const CPromptValueData& held, const CPromptValueData& added) const
{
    const bool onDescription = held.getSortBasedOnDescription() != 0;
    switch (m_sortMethod) {
    case AlphanumericAscending:
    case AlphanumericDescending: {
        const CString& heldText = onDescription ? held.getDescription() : held.getValueText();
        const CString& addedText = onDescription ? added.getDescription() : added.getValueText();
        const int32_t order = held.getCompareCaseMode() != 0 ? CompareStringsNoCase(heldText, addedText)
                                                             : CompareStrings(heldText, addedText);
        // Equality counts as true, so a new entry goes in front of those it ties with, for
        // instance one with the same description when sorting on descriptions.
        return m_sortMethod == AlphanumericAscending ? order >= 0 : order <= 0;
    }
    case NumericAscending:
    case NumericDescending: {
        const uint32_t type = held.getValueType();
        if (type != added.getValueType())
            return false;
        const bool numeric = type == static_cast<uint32_t>(DSValueType::Number)
            || type == static_cast<uint32_t>(DSValueType::Currency);
        if (!numeric && !isStringType(type))
            return false;
        // A string value is ordered by the number its text reads as; one
        // that reads as none is not ordered.
        const uint32_t readAs = numeric ? type : static_cast<uint32_t>(DSValueType::Number);
        // The entry's own value is used only for numeric types sorted on value; otherwise a text
        // is parsed for the occasion. Only that temporary buffer is freed, never the entry's.
        const auto numberOf = [&](const CPromptValueData& entry, double& number) {
            const void* value = entry.getValue();
            void* parsed = nullptr;
            if (onDescription || !numeric)
                value = parsed = parseText(readAs, onDescription ? entry.getDescription() : entry.getValueText());
            if (!value)
                return false;
            number = readDouble(value) / 100.0;
            FreeValueBuffer(parsed);
            return true;
        };
        double heldNumber = 0;
        double addedNumber = 0;
        if (!numberOf(held, heldNumber) || !numberOf(added, addedNumber))
            return false;
        // Strict comparison puts a new entry behind its equals. Adding 20 to 10 and 30 in
        // ascending order passes 10, since 10 > 20 is false, and stops in front of 30.
        return m_sortMethod == NumericAscending ? heldNumber > addedNumber : heldNumber < addedNumber;
    }
    case DateAscending:
    case DateDescending: {
        const uint32_t type = held.getValueType();
        if (type != added.getValueType() || !(isDateKind(type) || type == static_cast<uint32_t>(DSValueType::String)))
            return false;
        bool later = false;
        if (onDescription) {
            bool heldParsed = false;
            bool addedParsed = false;
            int32_t heldType = 0;
            int32_t addedType = 0;
            int32_t heldDate = -1;
            int32_t heldTime = -1;
            int32_t addedDate = -1;
            int32_t addedTime = -1;
            if (ParseDateTimeLiteral(held.getDescription(), heldParsed, heldType, heldDate, heldTime) != 0
                || ParseDateTimeLiteral(added.getDescription(), addedParsed, addedType, addedDate, addedTime) != 0
                || !heldParsed || !addedParsed)
                return false;
            // The dates decide; the times count only when the dates are equal.
            later = heldDate != addedDate ? heldDate > addedDate : heldTime > addedTime;
        } else if (type == static_cast<uint32_t>(DSValueType::String)) {
            // Texts have no date order: none is later.
            later = false;
        } else {
            const void* heldValue = held.getValue();
            const void* addedValue = added.getValue();
            if (!heldValue || !addedValue)
                return false;
            // The first number is the day, or the seconds for a Time. A DateTime on the same day
            // is decided by the seconds at offset 4.
            const int32_t heldFirst = readInt(heldValue, 0);
            const int32_t addedFirst = readInt(addedValue, 0);
            if (type == static_cast<uint32_t>(DSValueType::DateTime) && heldFirst == addedFirst)
                later = readInt(heldValue, 4) > readInt(addedValue, 4);
            else
                later = heldFirst > addedFirst;
        }
        // On a tie ascending order places the new entry behind and descending order in front,
        // because the latter takes "not later" as its answer.
        return m_sortMethod == DateAscending ? later : !later;
    }
    default:
        return false;
    }
}

// Value texts are unique: an entry with a text already held replaces the old one and is placed
// afresh. With no sorting, adding "10" to "10", "20" gives "20", "10". `entry` must not be null.
void CPickList::insertOrdered(std::unique_ptr<CPromptValueData> entry)
{
    const std::u16string key(entry->getValueText().GetString());
    const auto held = m_byText.find(key);
    if (held != m_byText.end()) {
        CPromptValueData* old = held->second;
        // The pointer is saved and the map slot removed before the entry itself is destroyed, so
        // the map is not left pointing at it.
        m_byText.erase(held);
        m_entries.erase(std::find_if(m_entries.begin(), m_entries.end(),
            [&](const auto& candidate) { return candidate.get() == old; }));
    }
    auto at = m_entries.end();
    // Any method outside the six sorts appends. The search is linear and assumes the held entries
    // already follow the method.
    if (m_sortMethod >= AlphanumericAscending && m_sortMethod <= DateDescending) {
        at = std::find_if(m_entries.begin(), m_entries.end(),
            [&](const auto& candidate) { return placesAfter(*candidate, *entry); });
    }
    // Taken before the move, which leaves `entry` null.
    CPromptValueData* raw = entry.get();
    m_entries.insert(at, std::move(entry));
    m_byText[key] = raw;
}

bool CPickList::addValue(const void* value, const CString& description)
{
    std::unique_ptr<CPromptValueData> entry(new (std::nothrow) CPromptValueData(value, description, m_type));
    if (!entry)
        return false;
    // The list's flags must be on the entry before later ones are placed, since placesAfter asks
    // the held entry for them.
    entry->setDescriptionOnly(m_showDescriptionOnly);
    entry->setSortBasedOnDescription(m_sortOnDescription);
    entry->setCompareCaseMode(m_compareMode);
    try {
        insertOrdered(std::move(entry));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool CPickList::addValueCopy(const CPromptValueData& source)
{
    std::unique_ptr<CPromptValueData> entry(new (std::nothrow) CPromptValueData(source));
    if (!entry)
        return false;
    // The copy is made under the source's own type and flags; those of this list are then set over
    // them, so that its entries agree with each other.
    entry->setValueType(m_type);
    entry->setDescriptionOnly(m_showDescriptionOnly);
    entry->setSortBasedOnDescription(m_sortOnDescription);
    entry->setCompareCaseMode(m_compareMode);
    try {
        insertOrdered(std::move(entry));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void CPickList::copyFrom(const CPickList& other)
{
    // Copying a list onto itself would otherwise delete the entries about to be copied.
    if (this == &other)
        return;
    m_type = other.m_type;
    m_path = other.m_path;
    m_showDescriptionOnly = other.m_showDescriptionOnly;
    m_sortMethod = other.m_sortMethod;
    m_sortOnDescription = other.m_sortOnDescription;
    m_compareMode = other.m_compareMode;
    deleteValues();
    // The other's order is kept as it is.
    const uint32_t method = m_sortMethod;
    // With the method off, insertOrdered appends, which also preserves an order the method alone
    // would not produce, such as that of entries added before it was set.
    m_sortMethod = NoSort;
    for (const auto& entry : other.m_entries) {
        std::unique_ptr<CPromptValueData> copy(new (std::nothrow) CPromptValueData(*entry));
        // Running out of memory leaves the entries copied so far. The loop is left rather than the
        // function, so that the sort method is still put back.
        if (!copy)
            break;
        try {
            insertOrdered(std::move(copy));
        } catch (const std::bad_alloc&) {
            break;
        }
    }
    m_sortMethod = method;
}

void CPickList::setLineLimit(size_t characters)
{
    // 0 brings the registry setting back into force.
    g_lineLimit = characters;
}

size_t CPickList::getLineLimit()
{
    // A limit set in the program comes before the registry setting, and that before the default.
    if (g_lineLimit)
        return g_lineLimit;
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, ProductSettingsKey, 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return DefaultLineLimit;
    DWORD stored = 0;
    DWORD type = 0;
    DWORD size = sizeof(stored);
    const LONG result =
        RegQueryValueExW(handle, u"PickListLineLimit", nullptr, &type, reinterpret_cast<BYTE*>(&stored), &size);
    RegCloseKey(handle);
    // A value of another type or size is not taken as a number; the default serves instead.
    if (result != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(stored))
        return DefaultLineLimit;
    // A stored 100 becomes 1024, and a stored 0 does too.
    return std::clamp<size_t>(stored, LeastLineLimit, MostLineLimit);
}

void CPickList::setFileSizeLimit(size_t bytes)
{
    g_fileSizeLimit = bytes;
}

size_t CPickList::getFileSizeLimit()
{
    return g_fileSizeLimit;
}

// Adds to the entries already held rather than replacing them, and reads texts as the current
// m_type. After a failure partway through, the entries inserted so far remain.
bool CPickList::loadFromBytes(const uint8_t* bytes, size_t size)
{
    if (size > g_fileSizeLimit)
        return false;
    std::u16string text;
    try {
        text = decodeFile(bytes, size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    FileOptions options;
    const size_t lineLimit = getLineLimit();
    size_t position = 0;
    while (position < text.size()) {
        // A line ends at a line feed, a carriage return or both; one longer
        // than the limit is cut there and its rest passed over.
        size_t end = position;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        std::u16string line = text.substr(position, std::min(end - position, lineLimit));
        // Moves on from the true end of the line, not from the cut, so the rest of an overlong
        // line is not taken for another entry.
        position = end;
        if (position < text.size() && text[position] == u'\r')
            ++position;
        if (position < text.size() && text[position] == u'\n')
            ++position;
        // A line shorter than the marker never compares equal, so readOption gets only lines it
        // can cut.
        if (line.compare(0, OptionMarkerLength, OptionMarker) == 0) {
            readOption(line, options);
            continue;
        }
        // Options take effect at the first following line that is not an option, even a blank one,
        // and before its entry is placed. Options at the very end of the file are not applied.
        if (options.read) {
            m_showDescriptionOnly = options.showDescriptionOnly;
            setSortMethod(options.sortMethod);
            options.read = false;
        }
        // Only the first tab separates; further tabs stay in the description.
        const size_t tab = line.find(u'\t');
        CString valueText(line.substr(0, tab).c_str());
        const CString description(tab == std::u16string::npos ? u"" : line.substr(tab + 1).c_str());
        if (valueText.IsEmpty() && description.IsEmpty())
            continue;
        // The text must be a value of the list's type; it is kept in the
        // value's default text.
        void* parsed = parseText(m_type, valueText);
        // A line whose text does not read as the type is passed over without failing the load.
        if (!parsed)
            continue;
        // The value as first read is kept when its default text does not read back.
        if (void* again = readBackValue(m_type, parsed)) {
            FreeValueBuffer(parsed);
            parsed = again;
        }
        CString formatted;
        std::unique_ptr<CPromptValueData> entry(formatValue(m_type, parsed, formatted)
                ? new (std::nothrow) CPromptValueData(parsed, description, m_type)
                : new (std::nothrow) CPromptValueData(valueText, description, m_type));
        // The entry has built its own value by now, so the parsed one is freed whether or not the
        // entry could be made.
        FreeValueBuffer(parsed);
        if (!entry)
            return false;
        entry->setDescriptionOnly(m_showDescriptionOnly);
        entry->setSortBasedOnDescription(m_sortOnDescription);
        try {
            insertOrdered(std::move(entry));
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    return true;
}

std::string CPickList::toFileBytes() const
{
    std::string bytes("\xFF\xFE", 2);
    const auto line = [&](const CString& text) {
        appendUtf16(bytes, text);
        appendUtf16(bytes, CString(u"\r\n"));
    };
    if (m_sortMethod != NoSort) {
        // A method above the six has no code and is written with an empty one, which readOption
        // takes as method 0.
        const CString code = m_sortMethod <= DateDescending ? CString(SortCodes[m_sortMethod - 1]) : CString();
        line(CString(OptionMarker) + u"Sort\t" + code);
    }
    // Option lines precede the entries because loadFromBytes applies them only to what follows.
    // This one is written for 0 as well, so that loading also turns the flag off.
    line(CString(OptionMarker) + u"ShowDescOnly\t" + (m_showDescriptionOnly ? u"1" : u"0"));
    for (const auto& entry : m_entries) {
        if (entry->getDescription().IsEmpty())
            line(fileText(*entry));
        else
            line(fileText(*entry) + u"\t" + entry->getDescription());
    }
    return bytes;
}

bool CPickList::loadFromFile(const CString* path)
{
    if (!path)
        return false;
    // An empty path means there is no file to read and counts as success, with the list unchanged.
    if (path->IsEmpty())
        return true;
    // The path is remembered before reading, so it stays even when the file cannot be read.
    if (*path != m_path)
        m_path = *path;
    std::string bytes;
    if (!readFileBytes(*path, bytes))
        return false;
    return loadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

bool CPickList::saveToFile(const CString* path)
{
    if (!path)
        return false;
    if (path->IsEmpty())
        return true;
    if (*path != m_path)
        m_path = *path;
    std::string bytes;
    try {
        // The bytes are made before the file is opened, because opening truncates it; running out
        // of memory here leaves the old contents in place.
        bytes = toFileBytes();
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::ofstream file(std::filesystem::path(path->ToUtf8()), std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the check, since buffered data may only be written now and an error would show
    // up no earlier.
    file.close();
    return !file.fail();
}

bool CPickList::loadReportFile(const CString& path, const CString& reportFolder)
{
    if (path.IsEmpty())
        return true;
    CString resolved;
    // Folders, pipes and the like are turned away before opening; opening a pipe could wait
    // without end. A failure here leaves m_path as it was.
    if (QueryFileLocations::resolveReportFilePath(reportFolder, path, resolved) != 0 || !isRegularFile(resolved))
        return false;
    std::string bytes;
    if (!readFileBytes(resolved, bytes))
        return false;
    // The report keeps the path as it came.
    m_path = path;
    return loadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

bool CPickList::saveReportFile(const CString& path, const CString& reportFolder)
{
    if (path.IsEmpty())
        return true;
    CString resolved;
    if (QueryFileLocations::resolveReportFilePath(reportFolder, path, resolved) != 0)
        return false;
    std::error_code error;
    // A path that does not exist yet may be written; one that exists must be a regular file.
    if (std::filesystem::exists(std::filesystem::path(resolved.ToUtf8()), error) && !isRegularFile(resolved))
        return false;
    // Asked last, with the resolved path that will actually be written, and only once the checks
    // above have passed.
    if (!g_writeConsent || !g_writeConsent(resolved))
        return false;
    // saveToFile puts the resolved path into m_path, so the path as given is put back afterwards,
    // whether or not saving worked. The copy keeps it intact even if `path` refers to m_path
    // itself.
    const CString kept = path;
    const bool saved = saveToFile(&resolved);
    m_path = kept;
    return saved;
}

// Hands back the former function so that a caller can restore it. Passing null makes
// saveReportFile refuse to write again.
PickListWriteConsent SetPickListWriteConsent(PickListWriteConsent consent)
{
    const PickListWriteConsent previous = g_writeConsent;
    g_writeConsent = consent;
    return previous;
}
