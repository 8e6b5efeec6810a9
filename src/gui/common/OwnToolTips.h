#pragma once

class QWidget;

// Qt shows a frame's tooltip over every control inside it that has none of its
// own; the forms' controls without a tooltip show none.
void ShowOnlyOwnToolTips(QWidget *form);
