#pragma once
// Plugs grid printing into a main frame: every data window made from now on owns a grid
// report over its grid headed by the window's title, and the frame's print command previews
// the active window's one.

class TMainFormMDI;

void InstallGridPrinting(TMainFormMDI *frame);
