#pragma once

#include <QWidget>

// The splash screen shown while the main window loads. It reacts to nothing.
class frmSplash : public QWidget
{
    Q_OBJECT

public:
    explicit frmSplash(QWidget *parent = nullptr);
    // Shows the splash modeless and paints it at once.
    void showAndPaint();

};
