#pragma once
// The batch views a data view's merge still waits on, as a tournament tree
// of losers: each view's current key lies in one array beside its pointer,
// and handing on the first record replays only the path from its view to
// the root, one comparison a level. Views compare by their keys, then by
// batch, so records that compare equal keep their reading order.
//
// When every view has a fixed-width key, each node of the tree holds its
// loser's key and batch itself, so that a replay reads only the nodes on
// its path, one after another, and compares keys as whole numbers.
#include "data/saved/SRRecordStore.h"

#include <cstdint>
#include <vector>

class DSBatchView;

class DVMergeTree {
public:
    // No view waiting.
    void clear();
    // A view to merge; the views are ordered by `order`. Memory full as
    // its status.
    [[nodiscard]] uint32_t add(DSBatchView& view);
    // Orders the views added by their current keys (taken out already),
    // compared by `fields` (not owned). Memory full as its status.
    [[nodiscard]] uint32_t order(const std::vector<SRSortField>& fields);
    bool isOrdered() const { return m_ordered; }

    bool empty() const { return m_waiting == 0; }
    size_t size() const { return m_waiting; }
    bool contains(const DSBatchView* view) const;
    // The view with the first record (ordered and not empty).
    DSBatchView& front() const { return *m_leaves[m_winner].view; }
    // The first view has no record left.
    void dropFront();
    // The first view's current key changed.
    void frontChanged();
    // The waiting views: in merge order once ordered, else as added.
    std::vector<DSBatchView*> waitingViews() const;

private:
    struct Leaf {
        // The fixed-width key as two numbers that compare as its bytes do.
        uint64_t high = 0;
        uint64_t low = 0;
        DSBatchView* view = nullptr;
        uint32_t batch = 0;
        uint8_t keyed = 0;
        uint8_t waiting = 1;
    };
    // A leaf's key where the keyed tree compares it, with its batch (high
    // half) and leaf (low half) as the tie; a leaf no longer waiting holds
    // the highest key and batch.
    struct Head {
        uint64_t high = 0;
        uint64_t low = 0;
        uint64_t tie = 0;
        uint32_t leaf() const { return static_cast<uint32_t>(tie); }
    };
    void takeKey(Leaf& leaf) const;
    Head headOf(uint32_t leaf) const;
    void replayKeyed(Head head);
    void replayKeyedTiesInKeys(Head head);
    // Swaps the two heads where `mask` is all ones and leaves them where it
    // is 0, so the replay takes no branch the processor would mispredict.
    static void swapWhere(uint64_t mask, Head& loser, Head& head);
    // Where a key with room for it holds its batch in the keyed tree: the
    // two bytes before its last.
    static constexpr unsigned TieShift = 8;
    static constexpr size_t TieBytes = 2;
    // Leaf `left` merges before leaf `right`; a leaf no longer waiting
    // merges after every other.
    bool before(uint32_t left, uint32_t right) const;
    void replay(uint32_t leaf);

    std::vector<Leaf> m_leaves;
    // Node n (1 … leaves - 1) holds the loser of its two children; the
    // children of n are 2n and 2n + 1, leaf i is node leaves + i.
    std::vector<uint32_t> m_losers;
    // The keyed tree: node n's loser (m_losers is not kept then).
    std::vector<Head> m_heads;
    bool m_keyed = false;
    // Every key holds its batch: a comparison of keys alone orders them.
    bool m_tiesInKeys = false;
    const std::vector<SRSortField>* m_fields = nullptr;
    uint32_t m_winner = 0;
    size_t m_waiting = 0;
    bool m_ordered = false;
};
