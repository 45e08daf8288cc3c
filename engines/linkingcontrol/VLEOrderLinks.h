#pragma once
// What Order Links edits: the links' texts in the order they are joined
// and which is selected; the selected one moves up or down with its text.
// `order()` gives, place by place, each link's index as it came in.
#include <cstdint>
#include <string>
#include <vector>

class VLEOrderLinks {
public:
    explicit VLEOrderLinks(std::vector<std::u16string> texts);

    const std::vector<std::u16string>& texts() const { return m_texts; }
    const std::vector<int32_t>& order() const { return m_order; }
    int32_t selected() const { return m_selected; }
    // -1, or a place out of range, selects nothing.
    void select(int32_t place);
    bool canMoveUp() const { return m_selected > 0; }
    bool canMoveDown() const { return m_selected >= 0 && m_selected + 1 < static_cast<int32_t>(m_texts.size()); }
    // The selected link one place earlier or later, still selected; false when it cannot move.
    bool moveUp();
    bool moveDown();

private:
    bool swapWith(int32_t place);

    std::vector<std::u16string> m_texts;
    std::vector<int32_t> m_order;
    int32_t m_selected = -1;
};
