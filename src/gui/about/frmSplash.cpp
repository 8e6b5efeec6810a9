#include "gui/about/frmSplash.h"

#include "MakerInfo.h"
#include "gui/about/VersionText.h"
#include "gui/common/Twips.h"
#include "core/settings/SettingsRecord.h"
#include "ui_frmSplash.h"

#include <QApplication>
#include <QScreen>

frmSplash::frmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    auto *ui = new Ui::frmSplash;
    ui->setupUi(this);
    ui->lblProductName->setText(mdlMain::AppTitle);
    ui->lblVersion->setText(VersionText(QUORBIS_VERSION_MAJOR, QUORBIS_VERSION_MINOR, QUORBIS_VERSION_PATCH));
    ui->lblCopyright->setText(QStringLiteral(QUORBIS_COPYRIGHT_YEARS));
    ui->lblCompany->setText(QStringLiteral(QUORBIS_MAKER_COMPANY));
    ui->lblCompanyProduct->clear();
    ui->lblWarning->clear();
    ui->picLogo->setPixmap(QPixmap(QStringLiteral(":/quorbis/quorbis-64.png")));
    // The sizes in the form are fractional points.
    QFont name = ui->lblProductName->font();
    name.setPointSizeF(27.75);
    ui->lblProductName->setFont(name);
    QFont platform = ui->lblPlatform->font();
    platform.setPointSizeF(9.75);
    ui->lblPlatform->setFont(platform);
    for (QLabel *label : {ui->lblCopyright, ui->lblCompany}) {
        QFont small = label->font();
        small.setPointSizeF(8.25);
        label->setFont(small);
    }
    delete ui;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(Twips::toPixels(5610), Twips::toPixels(3540));
}

void frmSplash::showAndPaint()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
