#pragma once
// The colour dialog the colour picker's "More..." button opens: the
// system colour dialog of the font choosers (CSColourDialog), full open and
// offering any colour, starting on the picker's colour. Installed into the
// picker's popup at start-up.

// Makes the popup run the dialog for "More...".
void InstallColourPickerDialog();
