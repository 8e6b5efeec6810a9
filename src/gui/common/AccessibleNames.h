#pragma once

class QWidget;

// Names for a screen reader. Gives every control below `window` that has no
// accessible name one: an edit field, combo box or list the caption of its
// label (without access key and colon), a button without text its tooltip.
void NameControls(QWidget *window);


// Lets a combo box's accessible name be the one given (see NameControls);
// once, before the first window.
void InstallAccessibleNames();
