#include "gui/common/MessageBoxes.h"

#include "core/mdlMain.h"

#include <QApplication>
#include <QMessageBox>

void installMessageBoxes()
{
    mdlMain::setMessageHandler([](const QString &prompt, int style, const QString &title) {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(title);
        box.setText(prompt);
        switch (style & 0xF0) {
        case 16: box.setIcon(QMessageBox::Critical); break;
        case mdlMain::vbQuestion: box.setIcon(QMessageBox::Question); break;
        case mdlMain::vbExclamation: box.setIcon(QMessageBox::Warning); break;
        case 64: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
        }
        if ((style & 0xF) == mdlMain::vbYesNo) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            return box.exec() == QMessageBox::Yes ? int(mdlMain::vbYes) : int(mdlMain::vbNo);
        }
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return int(mdlMain::vbOK);
    });
}
