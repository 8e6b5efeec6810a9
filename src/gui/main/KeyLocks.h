#pragma once

struct KeyLockState
{
    bool caps = false;
    bool num = false;
};

// The keyboard lock indicators of the X server; all off without an X display.
KeyLockState readKeyLocks();
