#include "gui/options/frmOptions.h"

#include "gui/common/AccessibleNames.h"
#include "gui/common/OwnToolTips.h"
#include "gui/common/BrowserWindow.h"
#include "gui/common/Twips.h"
#include "core/mdlMain.h"
#include "core/search/EngineSelection.h"
#include "core/settings/KeyWordHistory.h"
#include "core/engines/EngineCatalogue.h"
#include "core/engines/EngineDefinitions.h"
#include "core/settings/SettingsRecord.h"
#include "gui/options/frmKeyEdit.h"
#include "ui_frmOptions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTimer>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using mdlMain::Guarded;

namespace {

const QString moduleName = u"frmOptions"_s;

// Twips.
constexpr double clientWidth = 6120;
constexpr double clientHeight = 5025;
constexpr double pageLeft = 210;
constexpr double parkedLeft = -20000;
constexpr double pageTop = 480;
constexpr double pageWidth = 5688;
constexpr double pageHeight = 3960;
constexpr double edge = 105;
constexpr double tabBodyBottom = 4500;
constexpr double buttonTop = 4590;
constexpr double buttonWidth = 1200;
constexpr double buttonHeight = 375;
constexpr double buttonGap = 90;

int pixels(double twips)
{
    return Twips::toPixels(twips);
}

// How the readers of a value take one that a check box cannot show.
enum class OnWhen { NonZero, One };

void setValue(QCheckBox *box, qint32 value, OnWhen rule = OnWhen::One)
{
    Qt::CheckState state = Qt::Unchecked;
    switch (value) {
    case 0: break;
    case 1: state = Qt::Checked; break;
    case 2: state = Qt::PartiallyChecked; break;
    default: state = rule == OnWhen::NonZero ? Qt::Checked : Qt::Unchecked; break;
    }
    box->setTristate(state == Qt::PartiallyChecked);
    box->setCheckState(state);
}

qint32 value(const QCheckBox *box)
{
    switch (box->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

QString selection(const QList<QCheckBox *> &boxes)
{
    QString digits;
    for (const QCheckBox *box : boxes)
        digits += QString::number(value(box));
    return digits;
}

// Index of the first option that is on; -1 when none is.
int firstOn(const QList<QRadioButton *> &options)
{
    for (int i = 0; i < options.size(); ++i) {
        if (options.at(i)->isChecked())
            return i;
    }
    return -1;
}

void select(const QList<QRadioButton *> &options, qint32 Index)
{
    if (Index >= 0 && Index < options.size())
        options.at(Index)->setChecked(true);
}

} // namespace

frmOptions::frmOptions(SettingsRecord &settings, KeyWordHistory &history, EngineSelection &selection,
                       QWidget *owner, const EngineDefinitions *engines)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui(new Ui::frmOptions),
      m_settings(settings),
      m_history(history),
      m_selection(selection),
      m_engines(engines)
{
    ui->setupUi(this);
    NameControls(this);
    picOptions = {ui->picOptions_0, ui->picOptions_1, ui->picOptions_2};
    optCondition = {ui->optCondition_0, ui->optCondition_1, ui->optCondition_2};
    optWStyle = {ui->optWStyle_0, ui->optWStyle_1, ui->optWStyle_2};
    for (const EngineGroup group : EngineGroups) {
        const QString name = group == EngineGroup::Japan ? u"chkSEngineJ_%1"_s : u"chkSEngineW_%1"_s;
        for (int i = 0; i < engineCount(group); ++i) {
            chkSEngine[int(group)].append(findChild<QCheckBox *>(name.arg(i)));
        }
    }
    showEngineNames();

    ui->tbsOptions->addTab(u"全般"_s);
    ui->tbsOptions->addTab(u"ｻｰﾁｴﾝｼﾞﾝ"_s);
    ui->tbsOptions->addTab(u"ﾌﾞﾗｳｻﾞ"_s);
    ui->tbsOptions->setDrawBase(false);
    ui->tbsOptions->setCurrentIndex(0);

    placeControls();
    connectHandlers();
    ShowOnlyOwnToolTips(this);
    tbsOptions_Click();

    // The dialog sees keys before its controls, whichever has the focus.
    qApp->installEventFilter(this);
}

void frmOptions::showEngineNames()
{
    for (const EngineGroup group : EngineGroups) {
        for (int i = 0; i < engineCount(group); ++i) {
            // A check box caption is text: an "&" in an engine's name is no access key.
            const QString name = m_engines ? m_engines->slot(group, i).optionsCaption
                                           : engineCaptions(group, i).options.toString();
            chkSEngine[int(group)].at(i)->setText(QString(name).replace(u'&', u"&&"_s));
        }
    }
}

frmOptions::~frmOptions()
{
    qApp->removeEventFilter(this);
    delete ui;
}

void frmOptions::placeControls()
{
    setFixedSize(pixels(clientWidth), pixels(clientHeight));
    for (QWidget *page : std::as_const(picOptions)) {
        page->resize(pixels(pageWidth), pixels(pageHeight));
        // CJK fallback lines are taller than the pages allow for: let the rows give way evenly.
        const auto boxes = page->findChildren<QAbstractButton *>();
        for (QAbstractButton *box : boxes) {
            if (qobject_cast<QCheckBox *>(box) || qobject_cast<QRadioButton *>(box))
                box->setMinimumHeight(box->fontMetrics().height() + 2);
        }
    }

    QTabBar *tabs = ui->tbsOptions;
    const QSize tabSize = tabs->sizeHint();
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, tabs);
    tabs->setGeometry(pixels(edge) + 2, std::max(0, pixels(pageTop) - 3 - tabSize.height() + overlap),
                      tabSize.width(), tabSize.height());

    // Right-aligned, left to right OK, Cancel, Apply; never narrower than the caption.
    int right = width() - pixels(edge);
    for (QPushButton *button : {ui->cmdApply, ui->cmdCancel, ui->cmdOK}) {
        const QSize hint = button->sizeHint();
        const int w = std::max(pixels(buttonWidth), hint.width());
        const int h = std::max(pixels(buttonHeight), hint.height());
        button->setGeometry(right - w, std::min(pixels(buttonTop), height() - h), w, h);
        right -= w + pixels(buttonGap);
    }
}

QRect frmOptions::tabBodyRect() const
{
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, ui->tbsOptions);
    const int top = ui->tbsOptions->geometry().bottom() + 1 - overlap;
    return QRect(QPoint(pixels(edge), top), QPoint(width() - pixels(edge), pixels(tabBodyBottom)));
}

void frmOptions::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // The tab strip's body: a tab bar alone draws only its tabs.
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame option;
    option.initFrom(this);
    option.rect = tabBodyRect();
    option.shape = QTabBar::RoundedNorth;
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const QRect tabs = ui->tbsOptions->geometry();
    option.tabBarSize = tabs.size();
    option.tabBarRect = tabs.translated(-option.rect.topLeft());
    option.selectedTabRect =
        ui->tbsOptions->tabRect(ui->tbsOptions->currentIndex()).translated(tabs.topLeft() - option.rect.topLeft());
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, option);
}

void frmOptions::connectHandlers()
{
    connect(ui->tbsOptions, &QTabBar::currentChanged, this, &frmOptions::tbsOptions_Click);

    // stateChanged and toggled also fire when code sets the value. Most
    // options only make 適用 available; three do more.
    for (QCheckBox *box : {ui->chkKeybar, ui->chkStatusBar, ui->chkJapan, ui->chkWorld, ui->chkTTray,
                           ui->chkBToolBar, ui->chkBAddressBar, ui->chkBStatusBar, ui->chkPrivateBrowsing})
        connect(box, &QCheckBox::stateChanged, this, &frmOptions::optionChanged);
    connect(ui->chkSearchJWin, &QCheckBox::stateChanged, this, &frmOptions::chkSearchJWin_Click);
    connect(ui->chkSearchWWin, &QCheckBox::stateChanged, this, &frmOptions::chkSearchWWin_Click);
    connect(ui->chkSKeyWord, &QCheckBox::stateChanged, this, &frmOptions::chkSKeyWord_Click);
    connect(ui->cmdClearBrowsingData, &QPushButton::clicked, this, &frmOptions::cmdClearBrowsingData_Click);
    for (QRadioButton *option : optCondition + optWStyle)
        connect(option, &QRadioButton::toggled, this, [this](bool on) { if (on) optionChanged(); });
    for (const EngineGroup group : EngineGroups) {
        for (QCheckBox *box : chkSEngine[int(group)])
            connect(box, &QCheckBox::stateChanged, this, &frmOptions::optionChanged);
    }

    // A grey box loaded from the settings cannot be made grey again by a click.
    const auto boxes = findChildren<QCheckBox *>();
    for (QCheckBox *box : boxes)
        connect(box, &QCheckBox::stateChanged, box, [box](int state) { if (state != Qt::PartiallyChecked) box->setTristate(false); });

    connect(ui->cmdKEdit, &QPushButton::clicked, this, &frmOptions::cmdKEdit_Click);
    connect(ui->cmdApply, &QPushButton::clicked, this, &frmOptions::cmdApply_Click);
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &frmOptions::cmdCancel_Click);
}

void frmOptions::Form_Load()
{
    Guarded(moduleName, u"Form_Load"_s, [this] {
        SettingsRecord &settings = m_settings;
        // Start-up hides the bars only for 0; everything else is on only for 1.
        setValue(ui->chkKeybar, settings.Keybar, OnWhen::NonZero);
        setValue(ui->chkSearchJWin, settings.SearchJBar);
        setValue(ui->chkSearchWWin, settings.SearchWBar);
        setValue(ui->chkStatusBar, settings.StatusBar, OnWhen::NonZero);
        setValue(ui->chkSKeyWord, settings.SKeyWord);
        select(optCondition, settings.Condition);
        setValue(ui->chkJapan, settings.TargetJ);
        setValue(ui->chkWorld, settings.TargetW);
        setValue(ui->chkTTray, settings.TTray);
        for (const EngineGroup group : EngineGroups) {
            const QString &digits = group == EngineGroup::Japan ? settings.SEngineJ : settings.SEngineW;
            for (int k = 0; k < chkSEngine[int(group)].size(); ++k)
                setValue(chkSEngine[int(group)][k], EngineDigit(digits, k));
        }
        setValue(ui->chkBToolBar, settings.BToolBar);
        setValue(ui->chkBAddressBar, settings.BAddressBar);
        setValue(ui->chkBStatusBar, settings.BStatusBar);
        select(optWStyle, settings.WindowStyle);
        setValue(ui->chkPrivateBrowsing, PrivateBrowsing(settings));
        ui->cmdApply->setEnabled(false);
        settings.blnEngineWinChanged = false;
    });
}

bool frmOptions::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(event);
}

void frmOptions::Form_Activate()
{
    Guarded(moduleName, u"Form_Activate"_s, [this] { updateKEdit(); });
}

void frmOptions::updateKEdit()
{
    ui->cmdKEdit->setEnabled(ui->chkSKeyWord->checkState() == Qt::Checked && !m_history.isEmpty());
}

bool frmOptions::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (Form_KeyDown(key->key(), key->modifiers()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool frmOptions::Form_KeyDown(int KeyCode, Qt::KeyboardModifiers Shift)
{
    bool cycled = false;
    Guarded(moduleName, u"Form_KeyDown"_s, [&] {
        Qt::KeyboardModifiers bits = Shift & (Qt::ControlModifier | Qt::ShiftModifier);
        // X11 reports Shift+Tab as Backtab.
        if (KeyCode == Qt::Key_Backtab) {
            KeyCode = Qt::Key_Tab;
            bits |= Qt::ShiftModifier;
        }
        if (KeyCode != Qt::Key_Tab)
            return;
        QTabBar *tabs = ui->tbsOptions;
        const int n = tabs->count();
        const int p = tabs->currentIndex() + 1;
        if (bits == Qt::ControlModifier) {
            tabs->setCurrentIndex(p == n ? 0 : p);
            cycled = true;
        } else if (bits == (Qt::ControlModifier | Qt::ShiftModifier)) {
            tabs->setCurrentIndex(p == 1 ? n - 1 : p - 2);
            cycled = true;
        }
    });
    return cycled;
}

void frmOptions::tbsOptions_Click()
{
    const int selected = ui->tbsOptions->currentIndex();
    for (int i = 0; i < ui->tbsOptions->count(); ++i) {
        QWidget *page = picOptions.at(i);
        const bool shown = i == selected;
        page->move(pixels(shown ? pageLeft : parkedLeft), pixels(pageTop));
        page->setEnabled(shown);
    }
    update();
}

void frmOptions::chkSearchJWin_Click()
{
    ui->cmdApply->setEnabled(true);
    m_settings.blnEngineWinChanged = true;
}

void frmOptions::chkSearchWWin_Click()
{
    ui->cmdApply->setEnabled(true);
    m_settings.blnEngineWinChanged = true;
}

void frmOptions::chkSKeyWord_Click()
{
    ui->cmdApply->setEnabled(true);
    updateKEdit();
}

void frmOptions::cmdClearBrowsingData_Click()
{
    Guarded(moduleName, u"cmdClearBrowsingData_Click"_s, [] {
        const QString title = u"閲覧ﾃﾞｰﾀの削除"_s;
        if (mdlMain::MsgBox(u"保存されている閲覧ﾃﾞｰﾀ(ｸｯｷｰ、ｷｬｯｼｭ、ｻｲﾄﾃﾞｰﾀ)を削除しますか？"_s,
                            mdlMain::vbYesNo | mdlMain::vbQuestion, title)
            != mdlMain::vbYes)
            return;
        if (ClearBrowsingData())
            mdlMain::MsgBox(u"閲覧ﾃﾞｰﾀを削除しました。"_s, mdlMain::vbOKOnly, title);
        else
            mdlMain::MsgBox(u"ｸｯｷｰとｷｬｯｼｭを削除しました。ｻｲﾄﾃﾞｰﾀは次回の起動時に削除されます。"_s, mdlMain::vbOKOnly,
                            title);
    });
}

void frmOptions::optionChanged()
{
    ui->cmdApply->setEnabled(true);
}

void frmOptions::cmdKEdit_Click()
{
    frmKeyEdit editor(m_history, this);
    editor.Form_Load();
    editor.exec();
    // Not every window manager gives the focus back to the owner; activation re-runs the edit button rule.
    activateWindow();
}

void frmOptions::cmdApply_Click()
{
    Guarded(moduleName, u"cmdApply_Click"_s, [this] {
        if (!ui->cmdApply->isEnabled())
            return;

        SettingsRecord &settings = m_settings;
        settings.Keybar = value(ui->chkKeybar);
        settings.SearchJBar = value(ui->chkSearchJWin);
        settings.SearchWBar = value(ui->chkSearchWWin);
        settings.StatusBar = value(ui->chkStatusBar);
        settings.SKeyWord = value(ui->chkSKeyWord);
        // No option on (the record held a value none of them shows): the value stays.
        if (const int Index = firstOn(optCondition); Index >= 0)
            settings.Condition = Index;
        settings.TargetJ = value(ui->chkJapan);
        settings.TargetW = value(ui->chkWorld);
        settings.TTray = value(ui->chkTTray);
        settings.SEngineJ = selection(chkSEngine[int(EngineGroup::Japan)]);
        settings.SEngineW = selection(chkSEngine[int(EngineGroup::World)]);
        settings.BToolBar = value(ui->chkBToolBar);
        settings.BAddressBar = value(ui->chkBAddressBar);
        settings.BStatusBar = value(ui->chkBStatusBar);
        if (const int Index = firstOn(optWStyle); Index >= 0)
            settings.WindowStyle = Index;
        SaveOptions(settings);
        // Written only when changed; it takes effect for windows opened from now on.
        SavePrivateBrowsing(settings, value(ui->chkPrivateBrowsing));

        if (settings.blnTrayDialogOpen) {
            mdlMain::MsgBox(u"設定した情報を有効にするには、Quorbisを再起動してください。"_s, mdlMain::vbExclamation,
                            u"設定情報"_s);
            ui->cmdApply->setEnabled(false);
            settings.blnEngineWinChanged = false;
            return;
        }

        QString question = u"設定した情報で更新を行いますか？"_s;
        if (settings.blnEngineWinChanged)
            question += u"\r\n(ｻｰﾁｳｨﾝﾄﾞｳの更新についてはｵﾌﾟｼｮﾝ画面終了後行います。)"_s;
        if (mdlMain::MsgBox(question, mdlMain::vbQuestion | mdlMain::vbYesNo, u"設定情報更新"_s) != mdlMain::vbYes) {
            ui->cmdApply->setEnabled(false);
            settings.blnEngineWinChanged = false;
            return;
        }

        // The engines selected at start, then the main window's bars, condition and targets.
        for (const EngineGroup group : EngineGroups)
            m_selection.setFromDigits(group, group == EngineGroup::Japan ? settings.SEngineJ : settings.SEngineW);
        settings.announceOptions();

        // blnEngineWinChanged stays: the View menu shows the lists after the dialog.
        ui->cmdApply->setEnabled(false);
    });
}

void frmOptions::cmdOK_Click()
{
    cmdApply_Click();
    accept();
}

void frmOptions::cmdCancel_Click()
{
    reject();
}

