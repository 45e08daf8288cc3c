#include "foundation/text/WildcardMatch.h"

#include "foundation/text/CodePoints.h"
#include "platform/nls/CaseMapping.h"

#include <string>

namespace {

bool isLeadSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

enum class SegmentEnd { failed, matched, star };

struct Segment {
    SegmentEnd end;
    const char16_t* text;    // where the text stands at a star
    const char16_t* pattern; // the pattern after the star (and after any star right behind it)
};

// Matches the pattern from `p` up to its end or its next star, with the
// escape flag clear at the start.
Segment matchSegment(const char16_t* t, const char16_t* p)
{
    bool escaped = false;
    for (;;) {
        char16_t c = *p;
        if (c == u'\\' && !escaped) {
            escaped = true;
            if (*t == u'\\' && (p[1] != u'\\' || t[1] == u'\\'))
                ++t;
        } else if (c == u'*' && !escaped) {
            // "**" matches what "*" matches: the second star's positions are
            // among the first one's.
            const char16_t* rest = p + 1;
            while (*rest == u'*')
                ++rest;
            if (*rest == 0)
                return {SegmentEnd::matched, t, rest};
            return {SegmentEnd::star, t, rest};
        } else {
            if (*t == 0)
                return {SegmentEnd::failed, t, p};
            if (c != u'?' || escaped) {
                if (c != *t || (isLeadSurrogate(c) && p[1] != t[1]))
                    return {SegmentEnd::failed, t, p};
            }
            escaped = false;
            t = NextCodePoint(t);
        }
        p = NextCodePoint(p);
        if (*p == 0)
            return {*t == 0 ? SegmentEnd::matched : SegmentEnd::failed, t, p};
    }
}

} // namespace

bool WildcardMatch(const char16_t* text, const char16_t* pattern)
{
    if (!text)
        text = u"";
    if (!pattern)
        pattern = u"";
    if (*pattern == 0)
        return *text == 0;
    Segment segment = matchSegment(text, pattern);
    // Only the last star reached ever moves on. Every text position the
    // match reaches is a whole number of code points from the start, a
    // later start for the pattern between two stars never ends earlier, and
    // a star that finds no match from one position finds none from a later
    // one. So when the last star runs out of text, no earlier star placed
    // further on could have matched either, and trying them again (as a
    // plain recursion does, at exponential cost) cannot change the answer.
    while (segment.end == SegmentEnd::star) {
        const char16_t* rest = segment.pattern;
        const char16_t* t = segment.text;
        for (;;) {
            segment = matchSegment(t, rest);
            if (segment.end != SegmentEnd::failed)
                break;
            if (*t == 0)
                return false;
            t = NextCodePoint(t);
        }
    }
    return segment.end == SegmentEnd::matched;
}

bool WildcardMatchCase(const char16_t* text, const char16_t* pattern, bool caseSensitive)
{
    if (caseSensitive)
        return WildcardMatch(text, pattern);
    std::u16string upperText(text ? text : u"");
    std::u16string upperPattern(pattern ? pattern : u"");
    CharUpperBuffW(upperText.data(), static_cast<DWORD>(upperText.size()));
    CharUpperBuffW(upperPattern.data(), static_cast<DWORD>(upperPattern.size()));
    return WildcardMatch(upperText.c_str(), upperPattern.c_str());
}
