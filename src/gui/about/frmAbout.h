#pragma once


#include <QDialog>
#include <QList>

#include <functional>

class QFrame;
class QLabel;
namespace Ui {
class frmAbout;
}

// Starts a program as a process of its own; true when it started.
using ProgramStarter = std::function<bool(const QString &program)>;
// Installs the starter of the system information launcher (an empty one
// starts detached through QProcess); returns the previous one.
ProgramStarter setProgramStarter(ProgramStarter starter);

// The about box: name, version, the maker's links and the system
// information launcher.
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    // `owner` is the main window for the modal box, nullptr from the tray.
    explicit frmAbout(QWidget *owner);
    ~frmAbout() override;

    QList<QFrame *> Line1;

    // Fills the labels; run before showing.
    void Form_Load();
    // Every way of closing ends here: OK, Enter, Esc and the close box.

private slots:
    void lblUrl_Click();
    void lblAddress_Click();
    void cmdOK_Click();
    void cmdSysInfo_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeControls();
    void StartSysInfo();

    Ui::frmAbout *ui;
    QLabel *m_pressedLink = nullptr;
};
