/*
 * Turns the bytes of a dialog template into a DialogTemplateDescription and back, for both
 * layouts. A Reader walks a bounded block and remembers the first failed read, so the parsing code
 * can take several fields in a row and test ok() once afterwards. A Writer appends the same fields
 * to a vector. The two public functions handle the header and leave the items to readItem and
 * writeItem, so a change to the field order on one side needs the same change on the other.
 */
#include "platform/user/DialogTemplateLayout.h"

#include <algorithm>
#include <limits>

namespace {

constexpr WORD extendedVersion = 1;
constexpr WORD extendedSignature = 0xFFFF;
constexpr WORD ordinalMark = 0xFFFF;
constexpr size_t maximumCount = std::numeric_limits<WORD>::max();

// Reads little-endian fields from a bounded block; once a read runs past
// the end every further read fails too.
class Reader {
public:
    Reader(const BYTE* bytes, size_t size) : m_bytes(bytes), m_size(size) {}

    bool ok() const { return m_ok; }
    size_t position() const { return m_position; }

    WORD word()
    {
        if (!take(2))
            return 0;
        // take has already moved the position past the two bytes, hence the negative offsets. The
        // bytes 0x34 0x12 give 0x1234.
        return static_cast<WORD>(m_bytes[m_position - 2] | (m_bytes[m_position - 1] << 8));
    }
    DWORD dword()
    {
        // Separate statements fix the order of the reads. The low word is stored first, and the
        // operands of a single expression could be evaluated in either order.
        DWORD low = word();
        DWORD high = word();
        return low | (high << 16);
    }
    SHORT shortValue() { return static_cast<SHORT>(word()); }
    BYTE byte() { return take(1) ? m_bytes[m_position - 1] : 0; }

    std::u16string string()
    {
        std::u16string text;
        while (m_ok) {
            WORD unit = word();
            // A failed read also returns 0, so both a terminator and the end of the block stop the
            // loop; the caller tells them apart through ok().
            if (!m_ok || unit == 0)
                break;
            text.push_back(static_cast<char16_t>(unit));
        }
        return text;
    }

    // The first unit decides the form: 0xFFFF announces an ordinal, 0 is the terminator of an
    // empty name, and anything else is already the first character of the text, so it is put back
    // in front of what string() reads. The units 0xFFFF 0x0080 give ordinal 0x80; 0x0041 0x0042 0
    // give "AB".
    DialogName name()
    {
        WORD first = word();
        if (first == ordinalMark)
            return DialogName::fromOrdinal(word());
        if (first == 0)
            return {};
        return DialogName::fromText(static_cast<char16_t>(first) + string());
    }

    void bytes(size_t count, std::vector<BYTE>& into)
    {
        if (!take(count))
            return;
        into.assign(m_bytes + m_position - count, m_bytes + m_position);
    }

    // Skips the padding up to the next 4-byte boundary.
    void alignToDword()
    {
        // Adding 3 and clearing the low two bits rounds up: 18 becomes 20, while 20 stays. The
        // offset counts from the start of the template, so the address of the block does not
        // matter.
        size_t aligned = (m_position + 3) & ~static_cast<size_t>(3);
        if (aligned > m_size) {
            m_ok = false;
            return;
        }
        m_position = aligned;
    }

private:
    bool take(size_t count)
    {
        // The position never exceeds the size, so this subtraction cannot wrap around, whereas a
        // sum of position and count could overflow for a huge count.
        if (!m_ok || count > m_size - m_position) {
            m_ok = false;
            return false;
        }
        m_position += count;
        return true;
    }

    const BYTE* m_bytes;
    size_t m_size;
    size_t m_position = 0;
    bool m_ok = true;
};

class Writer {
public:
    // The vector is borrowed and has to outlive the writer. It is emptied because alignToDword
    // counts from its start, so the template must begin at index 0.
    explicit Writer(std::vector<BYTE>& bytes) : m_bytes(bytes) { m_bytes.clear(); }

    void word(WORD value)
    {
        m_bytes.push_back(static_cast<BYTE>(value & 0xFF));
        m_bytes.push_back(static_cast<BYTE>(value >> 8));
    }
    void dword(DWORD value)
    {
        word(static_cast<WORD>(value & 0xFFFF));
        word(static_cast<WORD>(value >> 16));
    }
    void shortValue(SHORT value) { word(static_cast<WORD>(value)); }
    void byte(BYTE value) { m_bytes.push_back(value); }
    void string(const std::u16string& text)
    {
        for (char16_t unit : text)
            word(unit);
        word(0);
    }
    void name(const DialogName& name)
    {
        if (name.isOrdinal) {
            word(ordinalMark);
            word(name.ordinal);
        } else {
            string(name.text);
        }
    }
    void bytes(const std::vector<BYTE>& data) { m_bytes.insert(m_bytes.end(), data.begin(), data.end()); }
    void alignToDword()
    {
        while (m_bytes.size() % 4 != 0)
            m_bytes.push_back(0);
    }

private:
    std::vector<BYTE>& m_bytes;
};

bool isExtended(const BYTE* bytes, size_t size)
{
    // A classic template has its style in these four bytes, so it would be taken for an extended
    // one if that style were 0xFFFF0001.
    return size >= 4 && (bytes[0] | (bytes[1] << 8)) == extendedVersion &&
        (bytes[2] | (bytes[3] << 8)) == extendedSignature;
}

void readItem(Reader& reader, bool extended, DialogItem& item)
{
    // The two layouts hold the style and the extended style in opposite order, so the order of
    // these reads matters.
    if (extended) {
        item.helpId = reader.dword();
        item.exStyle = reader.dword();
        item.style = reader.dword();
    } else {
        item.style = reader.dword();
        item.exStyle = reader.dword();
    }
    item.x = reader.shortValue();
    item.y = reader.shortValue();
    item.cx = reader.shortValue();
    item.cy = reader.shortValue();
    item.id = extended ? reader.dword() : reader.word();
    item.windowClass = reader.name();
    item.title = reader.name();
    WORD creationBytes = reader.word();
    if (creationBytes)
        reader.bytes(creationBytes, item.creationData);
}

void writeItem(Writer& writer, bool extended, const DialogItem& item)
{
    writer.alignToDword();
    if (extended) {
        writer.dword(item.helpId);
        writer.dword(item.exStyle);
        writer.dword(item.style);
    } else {
        writer.dword(item.style);
        writer.dword(item.exStyle);
    }
    writer.shortValue(item.x);
    writer.shortValue(item.y);
    writer.shortValue(item.cx);
    writer.shortValue(item.cy);
    if (extended)
        writer.dword(item.id);
    else
        writer.word(static_cast<WORD>(item.id));
    writer.name(item.windowClass);
    writer.name(item.title);
    writer.word(static_cast<WORD>(item.creationData.size()));
    writer.bytes(item.creationData);
}

} // namespace

bool ReadDialogTemplate(const void* bytes, size_t size, DialogTemplateDescription& description, size_t* templateSize)
{
    if (!bytes)
        return false;
    const auto* data = static_cast<const BYTE*>(bytes);
    Reader reader(data, size);
    description = DialogTemplateDescription();
    description.extended = isExtended(data, size);
    WORD itemCount = 0;
    if (description.extended) {
        reader.word();
        reader.word();
        description.helpId = reader.dword();
        description.exStyle = reader.dword();
        description.style = reader.dword();
    } else {
        description.style = reader.dword();
        description.exStyle = reader.dword();
    }
    itemCount = reader.word();
    description.x = reader.shortValue();
    description.y = reader.shortValue();
    description.cx = reader.shortValue();
    description.cy = reader.shortValue();
    description.menu = reader.name();
    description.windowClass = reader.name();
    description.title = reader.string();
    if (description.style & DS_SETFONT) {
        description.font.pointSize = reader.word();
        if (description.extended) {
            description.font.weight = reader.word();
            description.font.italic = reader.byte();
            description.font.charSet = reader.byte();
        }
        description.font.face = reader.string();
    }
    if (!reader.ok())
        return false;
    // The end is taken before the alignment of a following item, so padding after the last item is
    // not counted in templateSize.
    size_t end = reader.position();
    // Each item needs at least its fixed fields: no count can make the
    // reader allocate more than the bytes could hold.
    description.items.reserve(std::min<size_t>(itemCount, size / 18));
    for (WORD i = 0; i < itemCount; ++i) {
        // The padding is skipped before an item rather than after it, because a template may stop
        // right after its last item.
        reader.alignToDword();
        DialogItem item;
        readItem(reader, description.extended, item);
        if (!reader.ok())
            return false;
        description.items.push_back(std::move(item));
        end = reader.position();
    }
    if (templateSize)
        *templateSize = end;
    return true;
}

bool WriteDialogTemplate(const DialogTemplateDescription& description, std::vector<BYTE>& bytes)
{
    if (description.items.size() > maximumCount)
        return false;
    for (const DialogItem& item : description.items)
        if (item.creationData.size() > maximumCount)
            return false;
    Writer writer(bytes);
    if (description.extended) {
        writer.word(extendedVersion);
        writer.word(extendedSignature);
        writer.dword(description.helpId);
        writer.dword(description.exStyle);
        writer.dword(description.style);
    } else {
        writer.dword(description.style);
        writer.dword(description.exStyle);
    }
    writer.word(static_cast<WORD>(description.items.size()));
    writer.shortValue(description.x);
    writer.shortValue(description.y);
    writer.shortValue(description.cx);
    writer.shortValue(description.cy);
    writer.name(description.menu);
    writer.name(description.windowClass);
    writer.string(description.title);
    // The same style bit tells ReadDialogTemplate whether to expect a font block. If the two
    // disagreed, every later field would be read from the wrong place.
    if (description.style & DS_SETFONT) {
        writer.word(description.font.pointSize);
        if (description.extended) {
            writer.word(description.font.weight);
            writer.byte(description.font.italic);
            writer.byte(description.font.charSet);
        }
        writer.string(description.font.face);
    }
    for (const DialogItem& item : description.items)
        writeItem(writer, description.extended, item);
    return true;
}
