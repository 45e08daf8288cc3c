#pragma once
// What a driver's read of its catalog passed over: a table, column or type
// name longer than a name may be in the engine is left out, so that the
// rest of the catalog stays usable, and never cut into a name the source
// does not have. One read says so once, in a sentence naming the first
// name it passed over.
#include <cstddef>
#include <string>
#include <string_view>

// `name` for a message: a long one cut after 64 units, with its length.
std::u16string ShownCatalogName(std::u16string_view name);
// As ShownCatalogName for a name of which only `start` was read: its
// length is `units`, or more than the units read when `units` is 0 (the
// source did not tell).
std::u16string ShownCatalogNameStart(std::u16string_view start, size_t units);

class QEPassedOverNames {
public:
    // A new read of the catalog begins.
    void clear();
    // One name passed over; `description` says which, as the start of a
    // sentence ("The table name NAME in the table T").
    void note(std::u16string description);
    // The sentence for a limit of `limit` units; empty when nothing was
    // passed over.
    std::u16string notice(size_t limit) const;

private:
    std::u16string m_first;
    size_t m_count = 0;
};
