#pragma once
// Installs lines (record 170) and boxes (record 172) as report object
// kinds, so that reports holding them save, open and paste. Programs call
// it once at start-up, after the object formats are installed.
void installDrawingObjectKinds();
