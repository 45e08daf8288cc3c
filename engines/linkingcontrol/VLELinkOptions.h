#pragma once
// What Link Options edits of one link: its join type and its comparison,
// as the positions of the dialog's two radio groups. The numbers a link
// carries between host and control are the query engine's flags; a number
// the dialog does not offer is kept unless a person picks another.
#include <array>
#include <cstdint>

class VLELinkOptions {
public:
    // Inner, left outer, right outer, full outer.
    static constexpr std::array<int32_t, 4> JoinTypes{1, 2, 4, 8};
    // =, !=, <, <=, >, >=.
    static constexpr std::array<int32_t, 6> Comparisons{4, 8, 16, 32, 64, 128};

    VLELinkOptions(int32_t joinType, int32_t comparison);

    // -1 for a number the dialog has no radio for.
    int joinChoice() const { return m_joinChoice; }
    int comparisonChoice() const { return m_comparisonChoice; }
    // A choice out of range changes nothing.
    void chooseJoin(int choice);
    void chooseComparison(int choice);
    int32_t joinType() const { return m_joinType; }
    int32_t comparison() const { return m_comparison; }

private:
    int32_t m_joinType;
    int32_t m_comparison;
    int m_joinChoice;
    int m_comparisonChoice;
};
