/*
 * Merges batch views by keeping track of the one whose current record comes first. Views are
 * added, then order plays the whole tournament once; from then on the caller reads front and
 * reports back through dropFront or frontChanged, which replay just the winner's path. When all
 * leaves have fixed-width keys the matches run over m_heads as plain number comparisons, otherwise
 * over m_losers through before. Fixed-width keys are copies, so a change in a view counts only
 * once takeKey has read it again.
 */
#include "data/view/DVMergeTree.h"

#include "data/view/DSBatchView.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <algorithm>
#include <cstdint>
#include <new>

void DVMergeTree::clear()
{
    m_leaves.clear();
    m_losers.clear();
    m_heads.clear();
    m_keyed = false;
    m_tiesInKeys = false;
    m_fields = nullptr;
    m_winner = 0;
    m_waiting = 0;
    m_ordered = false;
}

uint32_t DVMergeTree::add(DSBatchView& view)
{
    try {
        Leaf leaf;
        leaf.view = &view;
        leaf.batch = view.batchNumber;
        m_leaves.push_back(leaf);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    ++m_waiting;
    // The new leaf is in no match yet, and the leaf count fixes the number of each node, so the
    // tree has to be rebuilt by order.
    m_ordered = false;
    return Status::Ok;
}

bool DVMergeTree::contains(const DSBatchView* view) const
{
    // A finished leaf keeps its view pointer, so the pointer alone would still find it.
    return std::any_of(m_leaves.begin(), m_leaves.end(),
        [view](const Leaf& leaf) { return leaf.waiting && leaf.view == view; });
}

void DVMergeTree::takeKey(Leaf& leaf) const
{
    const SRSortValues& values = leaf.view->sortValues;
    leaf.keyed = values.keyLength != 0 ? 1 : 0;
    static_assert(SRSortValues::KeyBytes == 16 && SRSortValues::KeyLimit < SRSortValues::KeyBytes);
    leaf.high = values.keyWord(0);
    leaf.low = values.keyWord(1);
}

DVMergeTree::Head DVMergeTree::headOf(uint32_t leaf) const
{
    const Leaf& from = m_leaves[leaf];
    // A key with two unused bytes before its last holds its batch there, so
    // that one comparison of keys breaks ties too; a leaf no longer waiting
    // is all ones already.
    const uint64_t low = m_tiesInKeys && from.waiting ? from.low | uint64_t{from.batch} << TieShift : from.low;
    // With the batch above the leaf, equal keys fall back to the batch, and the leaf number
    // travels with the head to name the winner. In the key itself, batch 5 becomes 0x500, just
    // above the unused last byte; a batch wider than 16 bits would run into the key's own bytes.
    return {from.high, low, uint64_t{from.batch} << 32 | leaf};
}

bool DVMergeTree::before(uint32_t left, uint32_t right) const
{
    const Leaf& a = m_leaves[left];
    const Leaf& b = m_leaves[right];
    if (a.keyed & b.keyed) {
        // A leaf no longer waiting holds a key above every record's.
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        return a.batch < b.batch;
    }
    // Reached when at least one leaf has no fixed-width key, where a finished leaf is known only
    // by its flag; two finished leaves compare as equal.
    if (!a.waiting || !b.waiting)
        return a.waiting > b.waiting;
    if (m_fields && !m_fields->empty()) {
        const int32_t order = SRRecordStore::compareSortValues(a.view->sortValues, b.view->sortValues, *m_fields);
        if (order != 0)
            return order < 0;
    }
    // Equal records keep their reading order.
    return a.batch < b.batch;
}

uint32_t DVMergeTree::order(const std::vector<SRSortField>& fields)
{
    m_fields = &fields;
    const auto count = static_cast<uint32_t>(m_leaves.size());
    for (Leaf& leaf : m_leaves)
        takeKey(leaf);
    std::vector<uint32_t> winners;
    try {
        // Slot 0 stays unused, since the nodes count from 1.
        m_losers.assign(count, 0);
        winners.assign(size_t{count} * 2, 0);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    for (uint32_t leaf = 0; leaf < count; ++leaf)
        winners[count + leaf] = leaf;
    // Plays from the last inner node up to the root, so both children are settled first. With 3
    // leaves, node 2 plays leaves 1 and 2, then node 1 plays that winner against leaf 0. With no
    // leaves count - 1 wraps around, and node < count ends the loop at once.
    for (uint32_t node = count - 1; node >= 1 && node < count; --node) {
        const uint32_t left = winners[2 * node];
        const uint32_t right = winners[2 * node + 1];
        const bool leftFirst = before(left, right);
        winners[node] = leftFirst ? left : right;
        m_losers[node] = leftFirst ? right : left;
    }
    // A single leaf wins without a match, and with no leaves winners is empty and must not be
    // read.
    m_winner = count > 1 ? winners[1] : 0;
    // One leaf without a fixed-width key rules out the keyed tree, because its replay compares
    // numbers and cannot fall back to the sort fields.
    m_keyed = count > 0 && std::all_of(m_leaves.begin(), m_leaves.end(), [](const Leaf& leaf) { return leaf.keyed; });
    m_tiesInKeys = m_keyed && std::all_of(m_leaves.begin(), m_leaves.end(), [](const Leaf& leaf) {
        // A key of 13 bytes still has room, as 13 + 2 is below 16; one of 14 bytes would need the
        // last byte, which must stay free for the finished leaves' mark.
        return leaf.view->sortValues.keyLength + TieBytes < SRSortValues::KeyBytes;
    });
    if (m_keyed) {
        try {
            m_heads.resize(count);
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
        for (uint32_t node = 1; node < count; ++node)
            m_heads[node] = headOf(m_losers[node]);
    }
    m_ordered = true;
    return Status::Ok;
}

// Applying the difference of two values to both exchanges them: 5 and 9 differ by 12, 5 ^ 12 is 9
// and 9 ^ 12 is 5. A mask of 0 makes the difference 0, and both stay.
void DVMergeTree::swapWhere(uint64_t mask, Head& loser, Head& head)
{
    const uint64_t high = (loser.high ^ head.high) & mask;
    const uint64_t low = (loser.low ^ head.low) & mask;
    const uint64_t tie = (loser.tie ^ head.tie) & mask;
    loser.high ^= high;
    loser.low ^= low;
    loser.tie ^= tie;
    head.high ^= high;
    head.low ^= low;
    head.tie ^= tie;
}

void DVMergeTree::replayKeyedTiesInKeys(Head head)
{
    const auto count = static_cast<uint32_t>(m_leaves.size());
    // Starts at the parent of the leaf's node and halves up to the root. With a single leaf the
    // first node is 0, so no match is played.
    for (uint32_t node = (count + head.leaf()) / 2; node >= 1; node /= 2) {
        Head& loser = m_heads[node];
        const unsigned __int128 loserKey = static_cast<unsigned __int128>(loser.high) << 64 | loser.low;
        const unsigned __int128 key = static_cast<unsigned __int128>(head.high) << 64 | head.low;
        // Subtracting 1 from 0 wraps to all ones, the mask that swaps; subtracting 0 leaves 0.
        const uint64_t mask = 0 - static_cast<uint64_t>(loserKey < key);
        swapWhere(mask, loser, head);
    }
    m_winner = head.leaf();
}

void DVMergeTree::replayKeyed(Head head)
{
    if (m_tiesInKeys) {
        replayKeyedTiesInKeys(head);
        return;
    }
    const auto count = static_cast<uint32_t>(m_leaves.size());
    for (uint32_t node = (count + head.leaf()) / 2; node >= 1; node /= 2) {
        Head& loser = m_heads[node];
        // Which of the two goes on is as good as random: it is chosen by a
        // mask rather than a branch the processor would mispredict.
        const unsigned __int128 loserKey = static_cast<unsigned __int128>(loser.high) << 64 | loser.low;
        const unsigned __int128 key = static_cast<unsigned __int128>(head.high) << 64 | head.low;
        // The single & and | evaluate both sides, where && and || could bring back a branch.
        const bool loserFirst = (loserKey < key) | ((loserKey == key) & (loser.tie < head.tie));
        const uint64_t mask = 0 - static_cast<uint64_t>(loserFirst);
        swapWhere(mask, loser, head);
    }
    m_winner = head.leaf();
}

void DVMergeTree::replay(uint32_t leaf)
{
    const auto count = static_cast<uint32_t>(m_leaves.size());
    uint32_t winner = leaf;
    for (uint32_t node = (count + leaf) / 2; node >= 1; node /= 2) {
        // The better of the two goes on and the other stays behind as the node's loser.
        if (before(m_losers[node], winner))
            std::swap(m_losers[node], winner);
    }
    m_winner = winner;
}

void DVMergeTree::dropFront()
{
    // The leaf must be marked finished before the replay, since both kinds of replay read its new
    // state from m_leaves.
    Leaf& leaf = m_leaves[m_winner];
    leaf.waiting = 0;
    if (leaf.keyed) {
        // A key's last byte is never used: no record's key reaches this.
        leaf.high = UINT64_MAX;
        leaf.low = UINT64_MAX;
        leaf.batch = UINT32_MAX;
    }
    --m_waiting;
    if (m_keyed)
        replayKeyed(headOf(m_winner));
    else
        replay(m_winner);
}

// Replaying one path is enough because each loser stored on it was beaten by this leaf; a change
// to another view's key would leave the tree wrong.
void DVMergeTree::frontChanged()
{
    takeKey(m_leaves[m_winner]);
    if (m_keyed)
        replayKeyed(headOf(m_winner));
    else
        replay(m_winner);
}

std::vector<DSBatchView*> DVMergeTree::waitingViews() const
{
    std::vector<uint32_t> leaves;
    for (uint32_t leaf = 0; leaf < m_leaves.size(); ++leaf)
        if (m_leaves[leaf].waiting)
            leaves.push_back(leaf);
    // A leaf added since the last order has no key taken yet, so before could not rank it.
    if (m_ordered)
        std::sort(leaves.begin(), leaves.end(), [this](uint32_t left, uint32_t right) { return before(left, right); });
    std::vector<DSBatchView*> views;
    views.reserve(leaves.size());
    for (const uint32_t leaf : leaves)
        views.push_back(m_leaves[leaf].view);
    return views;
}
