/*
 * Stores, edits and restores formatted text held in parallel arrays: one pool index for each
 * character and one paragraph format for each \r. replaceText and insertFragment stop short of the
 * final mark, work out the new formats from the text as it still stands, and pass them to
 * replaceRaw, which changes the arrays together, moves the tracked ranges and reports the change.
 * Undo works on whole snapshots, so beginEdit has to run before the edit it covers. Text positions
 * out of range are clamped, not rejected.
 */
#include "widgets/richtext/RichTextStory.h"

#include <algorithm>

namespace {

constexpr char16_t storyParagraphMark = u'\r';

// The attributes in which two complete formats differ.
uint32_t storyDifferingBits(const RichCharFormat& a, const RichCharFormat& b)
{
    uint32_t bits = 0;
    // Both masks are narrowed to one bit at a time, so sameAs answers for that attribute alone.
    // The callers' own masks are ignored, which is why both formats need a value for every
    // attribute.
    for (const uint32_t bit : {RichCharFormat::Face, RichCharFormat::Size, RichCharFormat::Weight,
             RichCharFormat::Italic, RichCharFormat::Underline, RichCharFormat::StrikeOut, RichCharFormat::Colour,
             RichCharFormat::Hidden, RichCharFormat::Style, RichCharFormat::CharSet}) {
        RichCharFormat left = a;
        RichCharFormat right = b;
        left.mask = bit;
        right.mask = bit;
        if (!left.sameAs(right))
            bits |= bit;
    }
    return bits;
}

uint32_t storyDifferingParaBits(const RichParaFormat& a, const RichParaFormat& b)
{
    uint32_t bits = 0;
    for (const uint32_t bit : {RichParaFormat::Alignment, RichParaFormat::Indents, RichParaFormat::LineSpacing,
             RichParaFormat::Tabs, RichParaFormat::ReadingOrder, RichParaFormat::Hyphenation}) {
        RichParaFormat left = a;
        RichParaFormat right = b;
        left.mask = bit;
        right.mask = bit;
        if (!left.sameAs(right))
            bits |= bit;
    }
    return bits;
}

RichCharFormat storyDefaultCharFormat()
{
    RichCharFormat format;
    // The full mask makes the struct's initial values count as set, which gives intern a base that
    // leaves no attribute open.
    format.mask = RichCharFormat::All;
    return format;
}

RichParaFormat storyDefaultParaFormat()
{
    RichParaFormat format;
    format.mask = RichParaFormat::All;
    return format;
}

} // namespace

RichTextStory::RichTextStory()
    : m_text(1, storyParagraphMark), m_paragraphs{storyDefaultParaFormat()}
{
    // A new story has length 1: one mark, one character format, one paragraph format. Later code
    // relies on this final mark when it clamps to length - 1.
    m_formats.push_back(intern(storyDefaultCharFormat()));
}

// Returns the pool index of the format, filling attributes it leaves open from the defaults. Equal
// formats share an index, so runs can be compared by number. Entries are only ever appended, so
// indexes held in undo snapshots stay valid, but an append may move the pool and invalidate
// references from charFormatAt.
int32_t RichTextStory::intern(const RichCharFormat& format)
{
    RichCharFormat complete = storyDefaultCharFormat();
    complete.apply(format);
    complete.mask = RichCharFormat::All;
    for (size_t i = 0; i < m_pool.size(); ++i) {
        if (m_pool[i].sameAs(complete) && m_pool[i].pitchAndFamily == complete.pitchAndFamily)
            return static_cast<int32_t>(i);
    }
    m_pool.push_back(complete);
    return static_cast<int32_t>(m_pool.size() - 1);
}

int32_t RichTextStory::clampPosition(int32_t position) const
{
    return std::clamp(position, 0, getStoryLength());
}

const RichCharFormat& RichTextStory::charFormatAt(int32_t position) const
{
    const int32_t at = std::clamp(position, 0, getStoryLength() - 1);
    return m_pool[static_cast<size_t>(m_formats[static_cast<size_t>(at)])];
}

RichCharFormat RichTextStory::insertionFormat(int32_t position) const
{
    position = std::clamp(position, 0, getStoryLength() - 1);
    // Text takes the format of the character before it, except at a paragraph start, where it
    // takes that of the character after it. In "ab\rcd\r", position 2 follows 'b', while position
    // 3 comes after a mark and so takes the format of 'c'.
    if (position > 0 && m_text[static_cast<size_t>(position - 1)] != storyParagraphMark)
        return charFormatAt(position - 1);
    return charFormatAt(position);
}

int32_t RichTextStory::paragraphIndexAt(int32_t position) const
{
    position = std::clamp(position, 0, getStoryLength() - 1);
    // Counts the marks before the position, so a mark belongs to the paragraph it ends: in
    // "ab\rcd\r", position 2 gives 0 and position 3 gives 1.
    return static_cast<int32_t>(std::count(m_text.begin(), m_text.begin() + position, storyParagraphMark));
}

int32_t RichTextStory::paragraphStart(int32_t position) const
{
    position = std::clamp(position, 0, getStoryLength() - 1);
    // The search starts one character back, so that a position on a mark finds the mark before it
    // and not itself. Position 0 has nothing before it and is handled apart.
    const size_t mark = position == 0 ? std::u16string::npos
                                      : m_text.rfind(storyParagraphMark, static_cast<size_t>(position - 1));
    return mark == std::u16string::npos ? 0 : static_cast<int32_t>(mark + 1);
}

CString RichTextStory::getText(int32_t start, int32_t end) const
{
    start = clampPosition(start);
    end = clampPosition(end);
    if (end <= start)
        return CString();
    return CString(std::u16string_view(m_text).substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
}

// Takes the replaced range in positions from before the edit. Inserting 3 characters at 5 turns
// [5,8) into [8,11) and [2,8) into [2,11), but leaves [2,5) and an empty range at 5 alone: text
// put in at an edge stays outside. Replacing [4,8) by 2 characters turns [6,10) into [4,8), [2,6)
// into [2,4), and collapses [5,7) to 4.
void RichTextStory::moveTracked(int32_t start, int32_t end, int32_t inserted)
{
    const int32_t shift = inserted - (end - start);
    for (Tracked& range : m_tracked) {
        if (range.start >= end && !(range.start == start && start == end && range.end == start))
            range.start += shift;
        else if (range.start > start)
            range.start = start;
        if (range.end >= end && range.end > start)
            range.end += shift;
        else if (range.end > start)
            range.end = start;
        range.end = std::max(range.end, range.start);
    }
}

// Expects clamped bounds, one format index for each character of the text and one paragraph format
// for each mark in it; otherwise the arrays fall out of step.
void RichTextStory::replaceRaw(int32_t start, int32_t end, std::u16string_view text,
    const std::vector<int32_t>& formats, const std::vector<RichParaFormat>& marks)
{
    // The paragraph index and the count of removed marks are read from the old text, so they must
    // come before the text is replaced. Deleting the mark at 2 in "ab\rcd\r" drops the first
    // paragraph's format, and the joined "abcd" keeps the second's.
    const int32_t first = paragraphIndexAt(start);
    const auto removedMarks = std::count(m_text.begin() + start, m_text.begin() + end, storyParagraphMark);
    m_paragraphs.erase(m_paragraphs.begin() + first, m_paragraphs.begin() + first + removedMarks);
    m_paragraphs.insert(m_paragraphs.begin() + first, marks.begin(), marks.end());
    m_text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), text);
    m_formats.erase(m_formats.begin() + start, m_formats.begin() + end);
    m_formats.insert(m_formats.begin() + start, formats.begin(), formats.end());
    moveTracked(start, end, static_cast<int32_t>(text.size()));
    changed();
}

bool RichTextStory::replaceText(int32_t start, int32_t end, const CString& text, const RichCharFormat* format)
{
    const int32_t last = getStoryLength() - 1;
    start = std::clamp(start, 0, last);
    end = std::clamp(end, start, last);
    RichCharFormat typed = insertionFormat(start);
    if (format)
        typed.apply(*format);
    const std::u16string_view inserted = text.view();
    const std::vector<int32_t> formats(inserted.size(), intern(typed));
    const auto marks = static_cast<size_t>(std::count(inserted.begin(), inserted.end(), storyParagraphMark));
    const int32_t paragraph = paragraphIndexAt(start);
    // New marks copy the format of the paragraph whose mark survives after the replaced range.
    // Replacing [1,4) of "ab\rcd\r" by "x\ry" removes one mark, so the surviving index is 0 + 1,
    // and both resulting paragraphs carry the old second paragraph's format.
    const int32_t surviving = paragraph
        + static_cast<int32_t>(std::count(m_text.begin() + start, m_text.begin() + end, storyParagraphMark));
    const std::vector<RichParaFormat> split(marks, m_paragraphs[static_cast<size_t>(surviving)]);
    replaceRaw(start, end, inserted, formats, split);
    return true;
}

void RichTextStory::getCharFormat(int32_t start, int32_t end, RichCharFormat& format) const
{
    start = std::clamp(start, 0, getStoryLength() - 1);
    end = std::clamp(end, start, getStoryLength());
    if (end <= start) {
        format = insertionFormat(start);
        return;
    }
    // Paragraph marks count only when the range holds nothing else.
    bool found = false;
    for (int32_t i = start; i < end; ++i) {
        if (m_text[static_cast<size_t>(i)] == storyParagraphMark)
            continue;
        const RichCharFormat& own = charFormatAt(i);
        if (!found) {
            format = own;
            found = true;
        } else {
            // The values stay those of the first character counted; an attribute on which a later
            // one differs loses its mask bit, which tells the caller that it is mixed.
            format.mask &= ~storyDifferingBits(format, own);
        }
    }
    if (!found)
        format = charFormatAt(start);
}

void RichTextStory::setCharFormat(int32_t start, int32_t end, const RichCharFormat& format)
{
    start = clampPosition(start);
    end = std::clamp(end, start, getStoryLength());
    for (int32_t i = start; i < end; ++i) {
        // A copy, not a reference, because intern may grow the pool. The end may reach the story
        // length here, so the final mark can be formatted too.
        RichCharFormat changedFormat = charFormatAt(i);
        changedFormat.apply(format);
        m_formats[static_cast<size_t>(i)] = intern(changedFormat);
    }
    if (end > start)
        changed();
}

void RichTextStory::getParaFormat(int32_t start, int32_t end, RichParaFormat& format) const
{
    const int32_t first = paragraphIndexAt(start);
    // end - 1 keeps a range that stops right after a mark from touching the next paragraph: [0,3)
    // in "ab\rcd\r" covers only the first. The max makes an empty range mean the paragraph at
    // start.
    const int32_t last = paragraphIndexAt(std::max(start, end - 1));
    format = m_paragraphs[static_cast<size_t>(first)];
    for (int32_t i = first + 1; i <= last; ++i)
        format.mask &= ~storyDifferingParaBits(format, m_paragraphs[static_cast<size_t>(i)]);
}

void RichTextStory::setParaFormat(int32_t start, int32_t end, const RichParaFormat& format)
{
    const int32_t first = paragraphIndexAt(start);
    const int32_t last = paragraphIndexAt(std::max(start, end - 1));
    for (int32_t i = first; i <= last; ++i) {
        RichParaFormat& own = m_paragraphs[static_cast<size_t>(i)];
        own.apply(format);
        // Stored paragraph formats must stay complete, since storyDifferingParaBits compares every
        // attribute whatever the mask says.
        own.mask = RichParaFormat::All;
        if (own.tabs.size() > static_cast<size_t>(RichText::MaxTabStops))
            own.tabs.resize(static_cast<size_t>(RichText::MaxTabStops));
    }
    changed();
}

int32_t RichTextStory::paragraphEnd(int32_t position) const
{
    position = clampPosition(position);
    const size_t mark = m_text.find(storyParagraphMark, static_cast<size_t>(position));
    return mark == std::u16string::npos ? getStoryLength() : static_cast<int32_t>(mark + 1);
}

int32_t RichTextStory::charFormatRunEnd(int32_t position) const
{
    const int32_t length = getStoryLength();
    if (position < 0 || position >= length)
        return clampPosition(position);
    const int32_t format = m_formats[static_cast<size_t>(position)];
    int32_t at = position;
    while (at < length) {
        // The mark is tested before the format, so it closes the run it ends even when its own
        // format differs, and no run crosses into the next paragraph. A valid position always
        // gives a result beyond it, so a caller stepping from run to run advances.
        if (m_text[static_cast<size_t>(at)] == storyParagraphMark)
            return at + 1;
        if (m_formats[static_cast<size_t>(at)] != format)
            return at;
        ++at;
    }
    return at;
}

int32_t RichTextStory::find(const CString& text, int32_t start, int32_t end) const
{
    start = clampPosition(start);
    end = std::clamp(end, start, getStoryLength());
    const std::u16string_view pattern = text.view();
    if (pattern.empty())
        return -1;
    // Cutting the view only at the end means a match must lie wholly before it, while the result
    // is still a position in the story.
    const std::u16string_view within = std::u16string_view(m_text).substr(0, static_cast<size_t>(end));
    const size_t at = within.find(pattern, static_cast<size_t>(start));
    return at == std::u16string_view::npos ? -1 : static_cast<int32_t>(at);
}

void RichTextStory::unfreeze()
{
    // Calls nest, and only the last one reports, once for all the changes made meanwhile. A
    // surplus call does nothing.
    if (m_frozen > 0 && --m_frozen == 0 && m_changedWhileFrozen) {
        m_changedWhileFrozen = false;
        changed();
    }
}

int32_t RichTextStory::addTrackedRange(int32_t start, int32_t end)
{
    start = clampPosition(start);
    m_tracked.push_back(Tracked{start, std::clamp(end, start, getStoryLength())});
    // The id is the index in the list. Ranges are not removed, so ids stay valid.
    return static_cast<int32_t>(m_tracked.size() - 1);
}

bool RichTextStory::getTrackedRange(int32_t id, int32_t& start, int32_t& end) const
{
    if (id < 0 || static_cast<size_t>(id) >= m_tracked.size())
        return false;
    start = m_tracked[static_cast<size_t>(id)].start;
    end = m_tracked[static_cast<size_t>(id)].end;
    return true;
}

void RichTextStory::setTrackedRange(int32_t id, int32_t start, int32_t end)
{
    if (id < 0 || static_cast<size_t>(id) >= m_tracked.size())
        return;
    start = clampPosition(start);
    m_tracked[static_cast<size_t>(id)] = Tracked{start, std::clamp(end, start, getStoryLength())};
}

RichTextFragment RichTextStory::copyFragment(int32_t start, int32_t end) const
{
    RichTextFragment fragment;
    start = std::clamp(start, 0, getStoryLength() - 1);
    end = std::clamp(end, start, getStoryLength() - 1);
    fragment.text = m_text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
    int32_t paragraph = paragraphIndexAt(start);
    for (int32_t i = start; i < end; ++i) {
        // Formats are copied by value, because a pool index means nothing in another story.
        fragment.formats.push_back(charFormatAt(i));
        if (m_text[static_cast<size_t>(i)] == storyParagraphMark)
            fragment.paragraphs.push_back(m_paragraphs[static_cast<size_t>(paragraph++)]);
    }
    return fragment;
}

int32_t RichTextStory::insertFragment(int32_t start, int32_t end, const RichTextFragment& fragment)
{
    const int32_t last = getStoryLength() - 1;
    start = std::clamp(start, 0, last);
    end = std::clamp(end, start, last);
    std::vector<int32_t> formats;
    formats.reserve(fragment.text.size());
    for (size_t i = 0; i < fragment.text.size(); ++i)
        formats.push_back(i < fragment.formats.size() ? intern(fragment.formats[i]) : intern(insertionFormat(start)));
    std::vector<RichParaFormat> marks = fragment.paragraphs;
    const auto needed = static_cast<size_t>(std::count(fragment.text.begin(), fragment.text.end(), storyParagraphMark));
    // Missing paragraph formats are filled from the paragraph at start, and surplus ones are cut,
    // so the count matches the marks as replaceRaw requires.
    marks.resize(needed, m_paragraphs[static_cast<size_t>(paragraphIndexAt(start))]);
    replaceRaw(start, end, fragment.text, formats, marks);
    return static_cast<int32_t>(fragment.text.size());
}

void RichTextStory::assignContent(const RichTextStory& other)
{
    State state;
    state.text = other.m_text;
    state.paragraphs = other.m_paragraphs;
    // The two stories have separate pools, so each format is looked up again in this one.
    for (const int32_t format : other.m_formats)
        state.formats.push_back(intern(other.m_pool[static_cast<size_t>(format)]));
    restore(state);
    m_defaultTabStop = other.m_defaultTabStop;
}

RichTextStory::State RichTextStory::capture() const
{
    return State{m_text, m_formats, m_paragraphs};
}

void RichTextStory::restore(const State& state)
{
    // The part that differs, as one replacement, so that the kept ranges follow.
    const size_t shorter = std::min(m_text.size(), state.text.size());
    size_t prefix = 0;
    while (prefix < shorter && m_text[prefix] == state.text[prefix])
        ++prefix;
    size_t suffix = 0;
    // The suffix may not overlap the prefix. Going from "aa\r" to "aaa\r" gives prefix 2 and
    // suffix at most 1, hence an insertion of 1 at position 2. If only formats differ, the prefix
    // spans the whole text and no range moves.
    while (suffix < shorter - prefix
        && m_text[m_text.size() - 1 - suffix] == state.text[state.text.size() - 1 - suffix])
        ++suffix;
    moveTracked(static_cast<int32_t>(prefix), static_cast<int32_t>(m_text.size() - suffix),
        static_cast<int32_t>(state.text.size() - suffix - prefix));
    m_text = state.text;
    m_formats = state.formats;
    m_paragraphs = state.paragraphs;
    changed();
}

void RichTextStory::beginEdit(UndoType type)
{
    m_redo.clear();
    // Continued typing adds no snapshot: the one taken before the first character already serves
    // the whole step. The redo steps are dropped even then, as they no longer follow from the
    // current text.
    if (type == UndoTyping && m_typingOpen && !m_undo.empty() && m_undo.back().type == UndoTyping)
        return;
    m_undo.push_back(UndoStep{type, capture()});
    if (m_undo.size() > UndoLimit)
        m_undo.erase(m_undo.begin());
    m_typingOpen = type == UndoTyping;
}

bool RichTextStory::undo()
{
    if (m_undo.empty())
        return false;
    UndoStep step = std::move(m_undo.back());
    m_undo.pop_back();
    // The current state is captured before restore overwrites it, so that redo can bring it back.
    // Closing the typing step makes the next typed character start a new one.
    m_redo.push_back(UndoStep{step.type, capture()});
    m_typingOpen = false;
    restore(step.before);
    return true;
}

bool RichTextStory::redo()
{
    if (m_redo.empty())
        return false;
    UndoStep step = std::move(m_redo.back());
    m_redo.pop_back();
    m_undo.push_back(UndoStep{step.type, capture()});
    m_typingOpen = false;
    restore(step.before);
    return true;
}

void RichTextStory::emptyUndoBuffer()
{
    m_undo.clear();
    m_redo.clear();
    m_typingOpen = false;
}

void RichTextStory::changed()
{
    // Freezing holds back only the notification; the edit itself has already taken effect.
    if (m_frozen > 0) {
        m_changedWhileFrozen = true;
        return;
    }
    if (m_listener)
        m_listener();
}
