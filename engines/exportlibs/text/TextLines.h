#pragma once
// A section as one line of plain text: each value starts at the column of
// its object's left edge (a column for every 120 twips, a twelfth of an
// inch), at least one space after the value before it; line ends inside
// a value become spaces and the line loses its trailing spaces.
#include "engines/exportlibs/ExportRecordBytes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lmxftext {

constexpr int32_t TwipsPerColumn = 120;

// The line's UTF-8, built value by value as each is had: a value seen in
// the job's table lasts only until the next one is asked for. The storage
// is kept from line to line.
class PlacedTextLine {
public:
    // A new line in place of the last.
    void begin();
    // The value of an object whose left edge is at `left`, after the
    // values of the objects left of it.
    void add(int32_t left, exportlibs::WideTextView text);
    // The line without its trailing spaces.
    std::string_view bytes() const;

private:
    std::string m_bytes;
    // The line's length in UTF-16 units, which its columns count.
    size_t m_units = 0;
    std::u16string m_text;
};

} // namespace lmxftext
