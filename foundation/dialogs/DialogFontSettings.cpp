/*
 * Holds one process-wide font setting, made on first use, and runs an installed callback whenever
 * a font is set.
 */
#include "foundation/dialogs/DialogFontSettings.h"

#include <atomic>
#include <new>

namespace {

std::atomic<DialogFontSettings::ScaleUpdater> installedScaleUpdater{nullptr};
std::atomic<DialogFontSettings*> madeSettings{nullptr};

} // namespace

DialogFontSettings* DialogFontSettings::getInstance()
{
    // Runs once; if the allocation fails, null is kept for good.
    static DialogFontSettings* const instance = [] {
        DialogFontSettings* made = new (std::nothrow) DialogFontSettings;
        // Published separately so that existingInstance can look without making the object.
        madeSettings.store(made);
        return made;
    }();
    return instance;
}

DialogFontSettings* DialogFontSettings::existingInstance()
{
    return madeSettings.load();
}

DialogFontSettings::ScaleUpdater DialogFontSettings::installScaleUpdater(ScaleUpdater updater)
{
    return installedScaleUpdater.exchange(updater);
}

void DialogFontSettings::setFont(const CString& faceName, int16_t pointSize)
{
    m_faceName = faceName;
    // A negative size wraps: -1 is kept as 65535.
    m_pointSize = static_cast<uint16_t>(pointSize);
    m_hasFace = true;
    // Runs last, because the updater works from the face and size stored above.
    if (ScaleUpdater updater = installedScaleUpdater.load())
        updater();
}

void DialogFontSettings::clear()
{
    m_faceName = CString();
    m_pointSize = 0;
    m_hasFace = false;
    m_horizontalScale = 1.0;
    m_verticalScale = 1.0;
}

void DialogFontSettings::setScale(double horizontal, double vertical)
{
    m_horizontalScale = horizontal;
    m_verticalScale = vertical;
}
