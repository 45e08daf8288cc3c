/*
 * Builds an octree over a picture's colours, one level per bit starting from the highest, and
 * averages each leaf into a palette entry. processImage turns pixels into 8-bit channels and feeds
 * them to addColour, which adds to a leaf and calls reduceTree while there are more leaves than
 * allowed. The interior nodes of each depth hang on a list in m_reducible, from which reduceTree
 * takes the next one to fold. Call getColourCount and then getColourTable once all colours are in,
 * since every added colour can change both the number and the order of leaves.
 */
#include "foundation/images/CSQuantizer.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"

#include <new>
#include <vector>

// An interior node uses children and nextReducible, while a leaf uses the count and sums. The sums
// of an interior node stay 0 until reduceTree folds its children into it.
struct CSQuantizer::Node {
    bool leaf = false;
    uint32_t pixelCount = 0;
    uint32_t redSum = 0;
    uint32_t greenSum = 0;
    uint32_t blueSum = 0;
    Node* children[8] = {};
    // Links the interior nodes of one depth; the head is m_reducible[level].
    Node* nextReducible = nullptr;
};

namespace {

// A mask's lowest set bit and its number of set bits.
struct MaskShape {
    uint32_t shift = 0;
    uint32_t bits = 0;
};

// For the mask 0x07E0 the shift is 5 and the number of bits 6.
MaskShape ShapeOf(uint32_t mask)
{
    MaskShape shape;
    // Without this return the search for a set bit below would never end on an empty mask.
    if (mask == 0)
        return shape;
    while (((mask >> shape.shift) & 1) == 0)
        ++shape.shift;
    for (uint32_t rest = mask >> shape.shift; rest != 0; rest >>= 1)
        shape.bits += rest & 1;
    return shape;
}

} // namespace

// Capping the depth at 8 keeps the bit number 7 - level in addColour from going below 0 and each
// level within m_reducible.
CSQuantizer::CSQuantizer(uint32_t maxColours, uint32_t colourBits)
    : m_maxColours(maxColours), m_colourBits(colourBits > 8 ? 8 : colourBits)
{
}

CSQuantizer::~CSQuantizer()
{
    deleteTree(m_root);
}

// Works with its own stack instead of recursion. The children are pushed before their parent is
// deleted, as they can't be reached afterwards.
void CSQuantizer::deleteTree(Node* root)
{
    std::vector<Node*> pending;
    if (root)
        pending.push_back(root);
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        for (Node* child : node->children) {
            if (child)
                pending.push_back(child);
        }
        delete node;
    }
}

void CSQuantizer::addColour(uint8_t red, uint8_t green, uint8_t blue)
{
    Node** slot = &m_root;
    for (uint32_t level = 0;; ++level) {
        // Missing nodes are made on the way down. Only a node at full depth starts as a leaf; the
        // others join the list of their level so that they can be folded later.
        if (!*slot) {
            Node* node = new (std::nothrow) Node;
            // When memory runs out this colour is dropped and the tree built so far stays usable.
            if (!node)
                return;
            if (level == m_colourBits) {
                node->leaf = true;
                ++m_leafCount;
            } else {
                node->nextReducible = m_reducible[level];
                m_reducible[level] = node;
            }
            *slot = node;
        }
        Node* node = *slot;
        // A folded node ends the walk above full depth, so later colours with the same leading
        // bits are added to it and no new branch grows below it.
        if (node->leaf) {
            ++node->pixelCount;
            node->redSum += red;
            node->greenSum += green;
            node->blueSum += blue;
            break;
        }
        const uint32_t bit = 7 - level;
        // One bit of each channel picks the child: at level 0, red 255, green 0 and blue 128 give
        // 4 + 0 + 1 = 5.
        const uint32_t index = ((red >> bit) & 1) * 4 + ((green >> bit) & 1) * 2 + ((blue >> bit) & 1);
        slot = &node->children[index];
    }
    while (m_leafCount > m_maxColours)
        reduceTree();
}

void CSQuantizer::reduceTree()
{
    // Nodes at depth m_colourBits are leaves, so the deepest that can be folded lie one level
    // higher. Starting there ensures that the children of the chosen node are all leaves, whose
    // sums hold everything below it.
    uint32_t level = m_colourBits == 0 ? 0 : m_colourBits - 1;
    while (level > 0 && !m_reducible[level])
        --level;
    Node* node = m_reducible[level];
    if (!node) {
        // Nothing left to fold: the tree is a single leaf already.
        m_maxColours = m_leafCount;
        return;
    }
    // The node leaves the list before it becomes a leaf, so it is never folded twice.
    m_reducible[level] = node->nextReducible;
    uint32_t children = 0;
    for (Node*& child : node->children) {
        if (!child)
            continue;
        node->pixelCount += child->pixelCount;
        node->redSum += child->redSum;
        node->greenSum += child->greenSum;
        node->blueSum += child->blueSum;
        deleteTree(child);
        child = nullptr;
        ++children;
    }
    node->leaf = true;
    // The children go and the node itself becomes a leaf: 10 leaves with 3 folded leave 8. Folding
    // a single child leaves the count unchanged, which is why addColour calls this in a loop.
    m_leafCount = m_leafCount - children + 1;
}

void CSQuantizer::getColourTable(RGBQUAD* entries) const
{
    std::vector<const Node*> pending;
    if (m_root)
        pending.push_back(m_root);
    while (!pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        if (node->leaf) {
            // A leaf without pixels gives black instead of a division by 0.
            const uint32_t count = node->pixelCount == 0 ? 1 : node->pixelCount;
            *entries++ = RGBQUAD{static_cast<BYTE>(node->blueSum / count), static_cast<BYTE>(node->greenSum / count),
                                 static_cast<BYTE>(node->redSum / count), 0};
            continue;
        }
        // Children 0 to 7 in order: pushed last to first.
        for (int i = 7; i >= 0; --i) {
            if (node->children[i])
                pending.push_back(node->children[i]);
        }
    }
}

int32_t CSQuantizer::processImage(HBITMAP bitmap)
{
    DIBSECTION section{};
    // GetObjectW fills a whole DIBSECTION only for a DIB section; for another bitmap it returns a
    // smaller size, and there are no bits to read.
    if (GetObjectW(bitmap, sizeof section, &section) != static_cast<int32_t>(sizeof section) || !section.dsBm.bmBits)
        return 0;
    const int32_t width = section.dsBmih.biWidth;
    const int32_t height = section.dsBmih.biHeight < 0 ? -section.dsBmih.biHeight : section.dsBmih.biHeight;
    const WORD bitCount = section.dsBmih.biBitCount;
    if (width <= 0 || height <= 0)
        return 0;
    if (bitCount == 1 || bitCount == 4 || bitCount == 8) {
        // Row by row, so that no 24-bit copy of the whole picture is made.
        std::vector<uint8_t> row;
        try {
            row.resize(DibRowBytes(width, 24));
        } catch (const std::bad_alloc&) {
            return 0;
        }
        HDC screen = GetDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // The height keeps its sign, so the rows are asked for in the bitmap's own orientation.
        info.bmiHeader.biHeight = section.dsBmih.biHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        for (int32_t y = 0; y < height; ++y) {
            // GetDIBits looks the indexes up in the bitmap's colour table and returns blue, green,
            // red bytes. A row it can't deliver is skipped and the rest still count.
            if (GetDIBits(screen, bitmap, static_cast<UINT>(y), 1, row.data(), &info, DIB_RGB_COLORS) != 1)
                continue;
            for (int32_t x = 0; x < width; ++x)
                addColour(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
        }
        ReleaseDC(nullptr, screen);
        return 1;
    }
    if (bitCount != 16 && bitCount != 24 && bitCount != 32)
        return 0;
    const bool bitFields = section.dsBmih.biCompression == BI_BITFIELDS;
    // The default layout of 16-bit pixels is 5 bits per channel; bit-field bitmaps replace these
    // masks with their own below.
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (bitCount == 32) {
        masks[0] = 0xFF0000;
        masks[1] = 0x00FF00;
        masks[2] = 0x0000FF;
    }
    if (bitFields) {
        for (int i = 0; i < 3; ++i)
            masks[i] = section.dsBitfields[i];
    }
    const MaskShape shapes[3] = {ShapeOf(masks[0]), ShapeOf(masks[1]), ShapeOf(masks[2])};
    const auto* bits = static_cast<const uint8_t*>(section.dsBm.bmBits);
    const size_t stride = DibRowBytes(width, bitCount);
    // Every third row, and in the k-th of them every third pixel from
    // k mod 3: one pixel in nine, spread over the picture.
    uint32_t k = 0;
    // Row 0 starts at pixel 0, row 3 at pixel 1, row 6 at pixel 2 and row 9 at pixel 0 again. Rows
    // are taken in memory order, as top-down or bottom-up makes no difference to a count of
    // colours.
    for (int32_t r = 0; r < height; r += 3, ++k) {
        const uint8_t* row = bits + static_cast<size_t>(r) * stride;
        for (int32_t x = static_cast<int32_t>(k % 3); x < width; x += 3) {
            uint8_t channel[3];
            if (bitCount == 24) {
                channel[0] = row[x * 3 + 2];
                channel[1] = row[x * 3 + 1];
                channel[2] = row[x * 3];
            } else if (bitCount == 16) {
                const uint32_t pixel = row[x * 2] | (row[x * 2 + 1] << 8);
                for (int c = 0; c < 3; ++c) {
                    const uint32_t value = ((pixel & masks[c]) >> shapes[c].shift) & 0xFF;
                    // Moves a short channel up to the high bits, which the octree looks at first:
                    // a 5-bit 31 becomes 31 << 3 = 248.
                    channel[c] = static_cast<uint8_t>(shapes[c].bits < 8 ? value << (8 - shapes[c].bits) : value);
                }
            } else {
                const uint8_t* at = row + x * 4;
                // The top byte is widened to unsigned before the shift, since shifting it as an
                // int could run into the sign bit.
                const uint32_t pixel = at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
                for (int c = 0; c < 3; ++c)
                    channel[c] = static_cast<uint8_t>((pixel & masks[c]) >> shapes[c].shift);
            }
            addColour(channel[0], channel[1], channel[2]);
        }
    }
    return 1;
}
