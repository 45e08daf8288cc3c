/*
 * Holds an entry's background colour between loadEntry and applyEntry, with a flag that lets
 * applyEntry skip an unchanged entry.
 */
#include "designer/format/VBGColourPageModel.h"

#include "designer/format/RVSectionInfo.h"
#include "report/sections/RDSectionOptions.h"

void VBGColourPageModel::loadEntry(const RVSectionInfo& entry)
{
    m_colour = entry.getOptions().backColour;
    m_enabled = !entry.getOptions().isLocked();
    m_modified = false;
}

void VBGColourPageModel::applyEntry(RVSectionInfo& entry) const
{
    if (!m_modified)
        return;
    entry.getOptions().setBackColour(m_colour);
    entry.setModified(true);
}

void VBGColourPageModel::setChecked(bool checked)
{
    // Checking starts at silver each time; a colour chosen before unchecking is not restored.
    m_colour = checked ? Silver : NoBackground;
    m_modified = true;
}

void VBGColourPageModel::chooseColour(uint32_t colour)
{
    m_colour = colour;
    m_modified = true;
}
