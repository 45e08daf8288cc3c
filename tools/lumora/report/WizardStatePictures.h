#pragma once
// The pictures of a report read back into a wizard state, written as the
// picture files the state names: a report keeps a picture's bytes, not the
// file it came from, and the state's reader takes pictures from files. A
// bitmap becomes a BMP file, a metafile a WMF or EMF file, each read back
// as the same picture. Files are only ever made new, never replaced; the
// files of a run that fails are taken away again.
#include "foundation/ole/OlePresentation.h"

#include <string>
#include <vector>

class WizardStatePictureFiles {
public:
    // `folder` must be a folder that exists.
    explicit WizardStatePictureFiles(std::string folder);
    ~WizardStatePictureFiles();
    WizardStatePictureFiles(const WizardStatePictureFiles&) = delete;
    WizardStatePictureFiles& operator=(const WizardStatePictureFiles&) = delete;

    // Writes `picture` as the new file NAME.EXT of the folder, its absolute
    // path in `path`; false with the fault in `error`.
    bool write(const OlePresentation::Picture& picture, const std::string& name, std::string& path,
        std::string& error);
    // The files written stay.
    void keep() { m_written.clear(); }

private:
    std::string m_folder;
    std::vector<std::string> m_written;
};
