#pragma once
// A section as one line of plain text in fixed columns. Each value of the
// section has a column of its own, from its object's left edge alone (a
// column for every 120 twips, a twelfth of an inch), so that a field
// starts at the same character on every line of its section whatever the
// values before it hold; a value longer than its room is cut at the room's
// end (a number, which cut would read as another, fills its room with
// "#"). Columns count characters (a surrogate pair is one). Line ends
// inside a value become spaces and the line loses its trailing spaces.
#include "engines/exportlibs/ExportRecordBytes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lmxftext {

constexpr int32_t TwipsPerColumn = 120;

struct TextColumn {
    size_t start = 0;
    // The characters the value may take; 0 for no bound (the last value).
    size_t room = 0;
};

// The columns of a section's values from their objects' left edges in
// order (twips): each starts at its edge's column but at least two past
// the one before it, a character and a space; each has the room up to the
// next one's column less a space.
void PlaceTextColumns(const std::vector<int32_t>& lefts, std::vector<TextColumn>& columns);

// The line's UTF-8, built value by value as each is had: a value seen in
// the job's table lasts only until the next one is asked for. The storage
// is kept from line to line.
class PlacedTextLine {
public:
    // A new line in place of the last.
    void begin();
    // The value of the object of `column`, after the values of the columns
    // left of it; `number` for a value that must not be cut.
    void add(const TextColumn& column, exportlibs::WideTextView text, bool number = false);
    // The line without its trailing spaces.
    std::string_view bytes() const;

private:
    std::string m_bytes;
    // The line's length in characters, which its columns count.
    size_t m_characters = 0;
    std::u16string m_text;
};

} // namespace lmxftext
