#pragma once
// What the Others page edits: what becomes of the records that fall into no
// named group of a specified order (discarded, put together under a name,
// or left in their own groups).
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDGroupOptions;

class VGroupOthersPageModel {
public:
    // The page's choices, in radio-button order.
    static constexpr int32_t DiscardChoice = 0;
    static constexpr int32_t TogetherChoice = 1;
    static constexpr int32_t OwnGroupsChoice = 2;

    void load(const RDGroupOptions& record);
    void applyTo(RDGroupOptions& record) const;

    int32_t choice = TogetherChoice;
    CString name;
};
