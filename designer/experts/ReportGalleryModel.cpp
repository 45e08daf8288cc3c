/*
 * Keeps the gallery's choice as plain state: the blank and existing radios store their result at
 * once, while an expert's result is looked up only in finish.
 */
#include "designer/experts/ReportGalleryModel.h"

#include <cstddef>
#include <utility>

ReportGalleryModel::ReportGalleryModel(std::vector<int16_t> expertResults) : m_expertResults(std::move(expertResults))
{
}

bool ReportGalleryModel::setWizard(bool wizard)
{
    const bool changed = m_wizard != wizard;
    m_wizard = wizard;
    return changed;
}

bool ReportGalleryModel::chooseWizard()
{
    return setWizard(true);
}

bool ReportGalleryModel::chooseBlankReport()
{
    m_result = BlankReport;
    return setWizard(false);
}

bool ReportGalleryModel::chooseExistingReport()
{
    m_result = ExistingReport;
    return setWizard(false);
}

bool ReportGalleryModel::selectExpert(int16_t index)
{
    if (index < 0 || index >= getExpertCount())
        return false;
    m_selected = index;
    m_hasSelection = true;
    // m_shown starts at -1, so selecting expert 0 for the first time counts as a change; selecting
    // it again does not.
    if (index == m_shown)
        return false;
    m_shown = index;
    return true;
}

void ReportGalleryModel::finish(int16_t focused)
{
    if (m_wizard && focused >= 0 && focused < getExpertCount())
        m_result = m_expertResults[static_cast<size_t>(focused)];
}
