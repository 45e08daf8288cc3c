/*
 * Turns UTF-16 text into break attributes, one per unit, using ICU's segmentation rules. A first
 * pass settles white space and surrogate pairing unit by unit; three boundary walks then set flags
 * in the same vector. The walks borrow a per-thread iterator that is lent the text and detached
 * afterwards. If ICU supplies no iterator, that walk sets nothing and the other attributes still
 * stand.
 */
#include "platform/uniscribe/LogicalAttributes.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <memory>

namespace usp {

namespace {

struct BreakDeleter {
    void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};

bool isWhiteSpace(char16_t unit)
{
    return unit == u'\t' || u_isUWhiteSpace(unit);
}

// The thread's iterator of a kind, opened once: opening one builds its
// rules, which costs far more than breaking a run of text.
UBreakIterator* iteratorOf(UBreakIteratorType kind)
{
    // The kind itself is the index, so a kind above UBRK_LINE would need a longer array. An
    // iterator carries its text and position, hence one set per thread.
    thread_local std::unique_ptr<UBreakIterator, BreakDeleter> iterators[UBRK_LINE + 1];
    std::unique_ptr<UBreakIterator, BreakDeleter>& iterator = iterators[kind];
    if (!iterator) {
        UErrorCode status = U_ZERO_ERROR;
        iterator.reset(ubrk_open(kind, "", nullptr, 0, &status));
        if (U_FAILURE(status))
            iterator.reset();
    }
    return iterator.get();
}

// Calls mark(position) for each boundary of the kind inside [0, count).
template <typename Mark>
void forBoundaries(UBreakIteratorType kind, const WCHAR* text, int32_t count, Mark mark)
{
    UBreakIterator* iterator = iteratorOf(kind);
    if (!iterator)
        return;
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(iterator, reinterpret_cast<const UChar*>(text), count, &status);
    if (U_FAILURE(status))
        return;
    // The end of the text is a boundary too, but position count has no attribute to mark.
    for (int32_t at = ubrk_first(iterator); at != UBRK_DONE && at < count; at = ubrk_next(iterator))
        mark(at);
    // The iterator must not keep a pointer to the caller's text.
    status = U_ZERO_ERROR;
    ubrk_setText(iterator, nullptr, 0, &status);
}

} // namespace

std::vector<SCRIPT_LOGATTR> logicalAttributes(const WCHAR* text, int32_t count)
{
    std::vector<SCRIPT_LOGATTR> attributes(static_cast<size_t>(count > 0 ? count : 0));
    if (count <= 0)
        return attributes;
    for (int32_t i = 0; i < count; ++i) {
        SCRIPT_LOGATTR& attribute = attributes[static_cast<size_t>(i)];
        attribute.fWhiteSpace = isWhiteSpace(text[i]);
        // Half a pair at either edge of the text counts as unpaired, since neighbours outside it
        // are not read.
        bool paired = U16_IS_LEAD(text[i]) ? i + 1 < count && U16_IS_TRAIL(text[i + 1])
                                           : !U16_IS_TRAIL(text[i]) || (i > 0 && U16_IS_LEAD(text[i - 1]));
        attribute.fInvalid = !paired;
    }
    forBoundaries(UBRK_CHARACTER, text, count, [&](int32_t at) { attributes[static_cast<size_t>(at)].fCharStop = 1; });
    // For "ab cd" the word boundaries are 0, 2, 3 and 5: 5 is the end and 2 is the blank, which
    // leaves stops at 0 and 3.
    forBoundaries(UBRK_WORD, text, count, [&](int32_t at) {
        if (!isWhiteSpace(text[at]))
            attributes[static_cast<size_t>(at)].fWordStop = 1;
    });
    forBoundaries(UBRK_LINE, text, count, [&](int32_t at) {
        if (at > 0)
            attributes[static_cast<size_t>(at)].fSoftBreak = 1;
    });
    return attributes;
}

} // namespace usp
