// The modeless gradient editor. Not built yet: showGradientEditor opens nothing.
#pragma once

class DialogGradEdit;

// Creates the editor on first use, selects the gradient tool and shows the
// editor; returns it (null until the editor is built).
DialogGradEdit* showGradientEditor();
// The open editor's fore and back colour stops follow the brush colours;
// nothing while no editor is shown.
void refreshGradEditColors();
