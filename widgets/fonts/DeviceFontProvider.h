#pragma once
// The fonts of a device context, as the drawing layer's font catalogue
// gives them: faces through the picker enumeration shared with the
// automation lists, styles through the face's own enumeration, and the
// substitute fontconfig chooses for a face that is not installed.
#include "widgets/fonts/FontProvider.h"

class DeviceFontProvider : public FontProvider {
public:
    // The context is not owned and must outlive the provider.
    explicit DeviceFontProvider(HDC device);

    std::vector<FontFamilyEntry> faces(bool fixedPitchOnly) override;
    std::vector<FontStyleEntry> styles(const std::u16string& faceName) override;
    int pixelsPerInchY() override;
    std::u16string substituteFor(const std::u16string& faceName) override;

private:
    HDC m_device;
};
