#pragma once

class frmMain;

// Start-up: splash, main window created, loaded and shown. Returns the main window.
frmMain *Main();
