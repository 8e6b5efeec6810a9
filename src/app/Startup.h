#pragma once

class frmMain;

// Start-up: splash, main window created, loaded and shown. Returns the main
// window, which the caller deletes once the event loop has ended: deleted
// earlier, it would go from under a dialog's own event loop.
frmMain *Main();
