#pragma once

// Shows the messages of the program as QMessageBox dialogs.
void installMessageBoxes();
