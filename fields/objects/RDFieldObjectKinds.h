#pragma once
// Installs the field object as the kind read from record 159 and pasted
// from the clipboard; the module and the hosts call it once at start-up,
// after the object formats are installed.
void installFieldObjectKinds();
