#include "gui/about/frmAbout.h"

#include "gui/common/AccessibleNames.h"
#include "MakerInfo.h"
#include "core/system/SystemSettings.h"
#include "gui/about/VersionText.h"
#include "gui/common/Twips.h"
#include "core/mdlMain.h"
#include "core/settings/SettingsRecord.h"
#include "ui_frmAbout.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMouseEvent>
#include <QProcess>
#include <QUrl>

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;
using mdlMain::Guarded;

namespace {

const QString moduleName = u"frmAbout"_s;

// Twips.
constexpr double clientWidth = 5640;
constexpr double clientHeight = 3570;
constexpr double edge = 240;
constexpr double textLeft = 1380;
constexpr double titleTop = 240;
constexpr double titleHeight = 450;
constexpr double versionTop = 720;
constexpr double companyTop = 1005;
constexpr double textHeight = 285;
constexpr double newTop = 1380;
constexpr double emailTop = 1680;
constexpr double linkLeft = 2280;
constexpr double lineLeft = 90;
constexpr double lineTop = 2085;
constexpr double lowerTop = 2280;
constexpr double buttonWidth = 1335;
constexpr double buttonHeight = 375;
constexpr double buttonGap = 105;

const QColor linkColor(0x00, 0x00, 0xFF);
const QColor visitedColor(0xFF, 0x00, 0xFF);

int pixels(double twips)
{
    return Twips::toPixels(twips);
}

void setForeColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

void setBackColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

ProgramStarter &starterSlot()
{
    static ProgramStarter starter;
    return starter;
}

bool startProgram(const QString &program)
{
    if (const ProgramStarter &starter = starterSlot())
        return starter(program);
    return QProcess::startDetached(program, {});
}

} // namespace

ProgramStarter setProgramStarter(ProgramStarter starter)
{
    return std::exchange(starterSlot(), std::move(starter));
}

frmAbout::frmAbout(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui(new Ui::frmAbout)
{
    ui->setupUi(this);
    NameControls(this);
    Line1 = {ui->Line1_0, ui->Line1_1};
    setBackColor(Line1[0], QColor(255, 255, 255));
    setBackColor(Line1[1], QColor(128, 128, 128));
    setForeColor(ui->lblUrl, linkColor);
    setForeColor(ui->lblAddress, linkColor);
    ui->picLogo->setPixmap(QPixmap(u":/quorbis/quorbis-64.png"_s));
    placeControls();

    ui->lblUrl->installEventFilter(this);
    ui->lblAddress->installEventFilter(this);
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    connect(ui->cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
    ui->cmdOK->setFocus();
}

frmAbout::~frmAbout()
{
    delete ui;
}

void frmAbout::placeControls()
{
    setFixedSize(pixels(clientWidth), pixels(clientHeight));
    const int right = width() - pixels(edge);
    // Fallback fonts for Japanese can be taller than a twips row allows; the
    // texts come later, so the font decides.
    const auto place = [](QLabel *label, int left, int top, int widthPixels, double heightTwips) {
        label->setGeometry(left, top, widthPixels, std::max(pixels(heightTwips), label->fontMetrics().height()));
    };

    const QSize logo = ui->picLogo->pixmap().size();
    ui->picLogo->setGeometry(pixels(edge), pixels(titleTop), logo.width(), logo.height());
    const int left = std::max(pixels(textLeft), ui->picLogo->geometry().right() + 1 + pixels(edge) / 2);
    place(ui->lblTitle, left, pixels(titleTop), right - left, titleHeight);
    place(ui->lblVersion, left, std::max(pixels(versionTop), ui->lblTitle->geometry().bottom() + 1), right - left,
          textHeight);
    place(ui->lblCompany, left, std::max(pixels(companyTop), ui->lblVersion->geometry().bottom() + 1), right - left,
          textHeight);

    const int captionWidth = std::max(ui->lblNew->sizeHint().width(), ui->lblEmail->sizeHint().width());
    const int linkX = std::max(pixels(linkLeft), left + captionWidth + 4);
    const int newY = std::max(pixels(newTop), ui->lblCompany->geometry().bottom() + 4);
    place(ui->lblNew, left, newY, linkX - left, textHeight);
    place(ui->lblUrl, linkX, newY, right - linkX, textHeight);
    const int emailY = std::max(pixels(emailTop), ui->lblNew->geometry().bottom() + 1);
    place(ui->lblEmail, left, emailY, linkX - left, textHeight);
    place(ui->lblAddress, linkX, emailY, right - linkX, textHeight);

    // An etched rule: white, then grey right below it.
    const int lineY = std::max(pixels(lineTop), ui->lblEmail->geometry().bottom() + 4);
    const int lineWidth = width() - 2 * pixels(lineLeft);
    Line1[0]->setGeometry(pixels(lineLeft), lineY, lineWidth, 2);
    Line1[1]->setGeometry(pixels(lineLeft), lineY + 2, lineWidth, 1);

    // Buttons at the right, never narrower than their captions.
    const int lowerY = std::max(pixels(lowerTop), lineY + 3 + pixels(edge) / 2);
    int buttonLeft = right;
    int buttonY = lowerY;
    for (QPushButton *button : {ui->cmdOK, ui->cmdSysInfo}) {
        const QSize hint = button->sizeHint();
        const int w = std::max(pixels(buttonWidth), hint.width());
        const int h = std::max(pixels(buttonHeight), hint.height());
        button->setGeometry(right - w, buttonY, w, h);
        buttonLeft = std::min(buttonLeft, right - w);
        buttonY += h + pixels(buttonGap);
    }
    ui->lblDisclaimer->setGeometry(pixels(edge), lowerY, buttonLeft - pixels(buttonGap) - pixels(edge),
                                   height() - lowerY - pixels(edge) / 2);
}

void frmAbout::Form_Load()
{
    ui->lblTitle->setText(mdlMain::AppTitle);
    ui->lblVersion->setText(VersionText(QUORBIS_VERSION_MAJOR, QUORBIS_VERSION_MINOR, QUORBIS_VERSION_PATCH));
    ui->lblCompany->setText(QStringLiteral(QUORBIS_MAKER_COPYRIGHT));
    ui->lblAddress->setText(QStringLiteral(QUORBIS_MAKER_MAIL));
    ui->lblUrl->setText(QStringLiteral(QUORBIS_MAKER_SITE));
    ui->lblDisclaimer->setText(u"この製品は著作権法によって保護されています。"_s);
    ui->lblDisclaimer->setText(ui->lblDisclaimer->text()
                               + u"この製品の全部または一部を無断で複製したり、複製したものを頒布したりすると、著作権の侵害となります。"_s);
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    auto *label = qobject_cast<QLabel *>(watched);
    const bool press = event->type() == QEvent::MouseButtonPress;
    if ((label == ui->lblUrl || label == ui->lblAddress) && (press || event->type() == QEvent::MouseButtonRelease)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const bool inside = label->rect().contains(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && press) {
            m_pressedLink = inside ? label : nullptr;
        } else if (mouse->button() == Qt::LeftButton && m_pressedLink == label) {
            // A click is a press and a release on the same link.
            m_pressedLink = nullptr;
            if (inside && label == ui->lblUrl)
                lblUrl_Click();
            else if (inside)
                lblAddress_Click();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmAbout::lblUrl_Click()
{
    Guarded(moduleName, u"lblUrl_Click"_s, [this] {
        setForeColor(ui->lblUrl, visitedColor);
        QDesktopServices::openUrl(QUrl(QStringLiteral(QUORBIS_PRODUCT_PAGE)));
    });
}

void frmAbout::lblAddress_Click()
{
    Guarded(moduleName, u"lblAddress_Click"_s, [this] {
        setForeColor(ui->lblAddress, visitedColor);
        QDesktopServices::openUrl(QUrl(u"mailto:"_s + QStringLiteral(QUORBIS_MAKER_MAIL)));
    });
}

void frmAbout::cmdOK_Click()
{
    accept();
}

void frmAbout::cmdSysInfo_Click()
{
    StartSysInfo();
}


void frmAbout::StartSysInfo()
{
    bool started = false;
    try {
        QString path;
        bool found = GetKeyValue(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"_s, u"PATH"_s, path);
        if (!found
            && GetKeyValue(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Shared Tools Location"_s, u"MSINFO"_s, path)) {
            // The folder and the file name, joined with this platform's separator.
            const QString file = path + u'/' + u"MSINFO32.EXE"_s;
            if (QFileInfo(file).isFile()) {
                path = file;
                found = true;
            }
        }
        started = found && startProgram(path);
    } catch (...) {
        started = false;
    }
    if (!started)
        mdlMain::MsgBox(u"現時点ではｼｽﾃﾑ情報を使用できません"_s, mdlMain::vbOKOnly, mdlMain::AppTitle);
}
