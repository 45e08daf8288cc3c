#pragma once
// Installs the picture kinds of report object: OLE objects (record 175)
// and BLOB field objects (record 177). Programs call it once at start-up,
// after the object formats are installed.
void installPictureObjectKinds();
