#pragma once
// What the report gallery chooses, apart from its window: the report
// wizard with one of the offered experts, a blank report or an existing
// report, and the rules of its radios and expert list. The result starts
// at 2 (blank) and the wizard's radio is set; OK with the wizard chosen
// takes the result of the focused expert.
#include <cstdint>
#include <vector>

class ReportGalleryModel {
public:
    static constexpr int16_t ExistingReport = 0;
    static constexpr int16_t BlankReport = 2;

    // The results of the experts the list offers, in its order.
    explicit ReportGalleryModel(std::vector<int16_t> expertResults);

    // The radios; each answers whether the list's enabled state changes.
    bool chooseWizard();
    bool chooseBlankReport();
    bool chooseExistingReport();
    bool isWizardChosen() const { return m_wizard; }

    // A list selection: true when it makes another expert the shown one
    // (its preview and hint are to be shown). An index that names no
    // expert leaves everything as it was and answers false.
    bool selectExpert(int16_t index);
    int16_t getSelectedExpert() const { return m_selected; }
    bool hasSelection() const { return m_hasSelection; }
    int16_t getExpertCount() const { return static_cast<int16_t>(m_expertResults.size()); }

    // OK with `focused` the list's focused expert (-1: none).
    void finish(int16_t focused);
    int16_t getResult() const { return m_result; }

private:
    bool setWizard(bool wizard);

    std::vector<int16_t> m_expertResults;
    int16_t m_selected = 0;
    int16_t m_shown = -1;
    bool m_hasSelection = false;
    bool m_wizard = true;
    int16_t m_result = BlankReport;
};
