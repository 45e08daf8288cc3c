#pragma once
// Reduces the colours of a bitmap to a palette with an octree: each colour
// walks down one level per bit, and while there are more leaves than
// colours wanted the deepest reducible node is folded into a leaf.
#include "platform/gdi/GdiTypes.h"

class CSQuantizer {
public:
    // colourBits is the depth of the tree, at most 8; maxColours the most
    // leaves kept.
    CSQuantizer(uint32_t maxColours, uint32_t colourBits);
    virtual ~CSQuantizer();
    CSQuantizer(const CSQuantizer&) = delete;
    CSQuantizer& operator=(const CSQuantizer&) = delete;

    // Adds the colours of a DIB section: every pixel of a 1-, 4- or 8-bit
    // one, one in nine of a 16-, 24- or 32-bit one. 1, or 0 for another
    // depth or a bitmap that is no DIB section.
    int32_t processImage(HBITMAP bitmap);
    uint32_t getColourCount() const { return m_leafCount; }
    // Writes one entry per leaf, in tree order, as the average of the
    // leaf's pixels; entries must hold getColourCount() of them.
    void getColourTable(RGBQUAD* entries) const;

    // Adds one colour; exposed for callers that have pixels rather than a
    // bitmap.
    void addColour(uint8_t red, uint8_t green, uint8_t blue);

private:
    struct Node;
    static void deleteTree(Node* root);
    void reduceTree();

    Node* m_root = nullptr;
    uint32_t m_leafCount = 0;
    Node* m_reducible[9] = {};
    uint32_t m_maxColours;
    uint32_t m_colourBits;
};
