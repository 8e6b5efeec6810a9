#include "../../common/MainWindowFixture.h"
#include "../../common/ModalDriver.h"
#include "../../common/UserInput.h"
#include "gui/common/Twips.h"
#include "core/browser/BrowsingData.h"
#include "gui/enginelist/frmSearch.h"
#include "core/search/EngineSelection.h"
#include "core/settings/KeyWordHistory.h"
#include "gui/options/frmKeyEdit.h"
#include "gui/options/frmOptions.h"

#include <QDeadlineTimer>
#include <QGridLayout>
#include <QListWidget>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QHelpEvent>

using namespace Qt::Literals::StringLiterals;

using Values = QMap<QString, QString>;   // option key → text
using States = QMap<QString, int>;       // check box name → Qt::CheckState

namespace {

const QStringList optionKeys{u"Keybar"_s,  u"SearchJBar"_s, u"SearchWBar"_s, u"StatusBar"_s,   u"SKeyWord"_s,
                             u"Condition"_s, u"TargetJ"_s, u"TargetW"_s,    u"TTray"_s,       u"SEngineJ"_s,
                             u"SEngineW"_s, u"BToolBar"_s, u"BAddressBar"_s, u"BStatusBar"_s, u"WindowStyle"_s};

const QString updateQuestion = u"設定した情報で更新を行いますか？"_s;
const QString engineWindowLine = u"\r\n(ｻｰﾁｳｨﾝﾄﾞｳの更新についてはｵﾌﾟｼｮﾝ画面終了後行います。)"_s;

// The fifteen writes of one Apply: the defaults, except where `values` says otherwise.
QStringList applyWrites(const Values &values)
{
    const Values defaults{{u"Keybar"_s, u"1"_s},       {u"SearchJBar"_s, u"1"_s},
                          {u"SearchWBar"_s, u"1"_s},   {u"StatusBar"_s, u"1"_s},
                          {u"SKeyWord"_s, u"1"_s},     {u"Condition"_s, u"0"_s},
                          {u"TargetJ"_s, u"1"_s},      {u"TargetW"_s, u"0"_s},
                          {u"TTray"_s, u"1"_s},        {u"SEngineJ"_s, QString(18, u'0')},
                          {u"SEngineW"_s, QString(14, u'0')}, {u"BToolBar"_s, u"1"_s},
                          {u"BAddressBar"_s, u"1"_s},  {u"BStatusBar"_s, u"1"_s},
                          {u"WindowStyle"_s, u"2"_s}};
    QStringList writes;
    for (const QString &key : optionKeys)
        writes.append(u"Settings/"_s + key + u'=' + values.value(key, defaults.value(key)));
    return writes;
}

void setOption(SettingsRecord &record, const QString &key, const QString &text)
{
    static const QMap<QString, qint32 SettingsRecord::*> fields{
        {u"Keybar"_s, &SettingsRecord::Keybar},         {u"SearchJBar"_s, &SettingsRecord::SearchJBar},
        {u"SearchWBar"_s, &SettingsRecord::SearchWBar}, {u"StatusBar"_s, &SettingsRecord::StatusBar},
        {u"SKeyWord"_s, &SettingsRecord::SKeyWord},     {u"Condition"_s, &SettingsRecord::Condition},
        {u"TargetJ"_s, &SettingsRecord::TargetJ},       {u"TargetW"_s, &SettingsRecord::TargetW},
        {u"TTray"_s, &SettingsRecord::TTray},           {u"BToolBar"_s, &SettingsRecord::BToolBar},
        {u"BAddressBar"_s, &SettingsRecord::BAddressBar}, {u"BStatusBar"_s, &SettingsRecord::BStatusBar},
        {u"WindowStyle"_s, &SettingsRecord::WindowStyle}};
    if (key == u"SEngineJ"_s)
        record.SEngineJ = text;
    else if (key == u"SEngineW"_s)
        record.SEngineW = text;
    else
        record.*fields.value(key) = text.toInt();
}


int checkedOption(const QList<QRadioButton *> &options)
{
    for (int i = 0; i < options.size(); ++i)
        if (options[i]->isChecked())
            return i;
    return -1;
}

// The dialog as the View menu opens it, but modeless so the test can drive it.
frmOptions *openOptions(MainWindowFixture &f)
{
    frmMain *w = f.window.get();
    // What the main window hands the dialog it opens.
    auto *dialog = new frmOptions(mdlMain::Settings, *child<KeyWordHistory>(w, "keyWordHistory"),
                                  *child<EngineSelection>(w, "engineSelection"), w);
    dialog->Form_Load();
    dialog->show();
    dialog->activateWindow();
    // The window handle counts as active while its owner is; wait for the widget.
    if (!QTest::qWaitFor([dialog] { return dialog->isActiveWindow(); }))
        qWarning("options dialog not active");
    return dialog;
}


// Clicks a control of the dialog as the user would: its page first.
void click(frmOptions *dialog, const QString &name)
{
    auto *control = dialog->findChild<QAbstractButton *>(name);
    for (int i = 0; i < controls<QWidget>(dialog, "picOptions", 3).size(); ++i) {
        if (controls<QWidget>(dialog, "picOptions", 3)[i]->isAncestorOf(control))
            child<QTabBar>(dialog, "tbsOptions")->setCurrentIndex(i);
    }
    control->click();
}

QWidget *focusOr(QWidget *fallback)
{
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus : fallback;
}

frmOptions *trayDialog()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        auto *dialog = qobject_cast<frmOptions *>(window);
        if (dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Fails the store's third write.
class FailingStore : public RecordingStore
{
public:
    void SaveSetting(const QString &app, const QString &section, const QString &key, const QString &value) override
    {
        if (writes.size() == 2)
            throw QuorbisError{75, u"パス/ファイル アクセス エラーです。"_s};
        RecordingStore::SaveSetting(app, section, key, value);
    }
};

// Centring allows for the window frame Qt expects the window manager to add.
constexpr int frameAllowance = 50;

} // namespace

class tst_frmOptions : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Every window a test opened went with it.
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void view()
    {
        MainWindowFixture f;
        f.start();
        QPointer<frmOptions> dialog = openOptions(f);
        QCOMPARE(dialog->windowTitle(), u"ｵﾌﾟｼｮﾝ"_s);
        QCOMPARE(dialog->size(), QSize(Twips::toPixels(6120), Twips::toPixels(5025)));
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        QVERIFY(!(dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY((dialog->geometry().center() - f.window->geometry().center()).manhattanLength() <= frameAllowance);
        QCOMPARE(child<QTabBar>(dialog, "tbsOptions")->count(), 3);
        QCOMPARE(child<QTabBar>(dialog, "tbsOptions")->tabText(0), u"全般"_s);
        QCOMPARE(child<QTabBar>(dialog, "tbsOptions")->tabText(1), u"ｻｰﾁｴﾝｼﾞﾝ"_s);
        QCOMPARE(child<QTabBar>(dialog, "tbsOptions")->tabText(2), u"ﾌﾞﾗｳｻﾞ"_s);
        QCOMPARE(child<QTabBar>(dialog, "tbsOptions")->currentIndex(), 0);
        QVERIFY(child<QPushButton>(dialog, "cmdOK")->isDefault());
        QCOMPARE(child<QPushButton>(dialog, "cmdCancel")->text(), u"ｷｬﾝｾﾙ"_s);
        QCOMPARE(child<QPushButton>(dialog, "cmdApply")->text(), u"更新"_s);
        QCOMPARE(controls<QCheckBox>(dialog, "chkSEngineJ", JapanEngineCount).size(), 18);
        QCOMPARE(controls<QCheckBox>(dialog, "chkSEngineW", WorldEngineCount).size(), 14);
        QCOMPARE(controls<QCheckBox>(dialog, "chkSEngineJ", JapanEngineCount)[0]->text(), u"ｇｏｏ"_s);
        QCOMPARE(controls<QCheckBox>(dialog, "chkSEngineJ", JapanEngineCount)[6]->text(), u"infoseek Japan"_s);
        QCOMPARE(controls<QCheckBox>(dialog, "chkSEngineJ", JapanEngineCount)[17]->text(), u"DRAGONSEEK"_s);
        QCOMPARE(controls<QCheckBox>(dialog, "chkSEngineW", WorldEngineCount)[4]->text(), u"Excite"_s);
        QCOMPARE(controls<QCheckBox>(dialog, "chkSEngineW", WorldEngineCount)[13]->text(), u"Tech Web"_s);
        QCOMPARE(child<QCheckBox>(dialog, "chkSearchWWin")->text(), u"ｻｰﾁ(海外) ｳｨﾝﾄﾞｳの表示(&K)"_s);
        QCOMPARE(child<QRadioButton>(dialog, "optCondition_1")->toolTip(), u"入力したキーワードをすべてAND条件で結びます。"_s);
        QCOMPARE(child<QGroupBox>(dialog, "frmSEngineW")->toolTip(), u"起動時にﾁｪｯｸするｻｰﾁｴﾝｼﾞﾝをﾁｪｯｸします。"_s);
        // Three columns, top to bottom: 0–6, 7–13, 14–17 and 0–4, 5–9, 10–13.
        const auto cell = [](QCheckBox *box) {
            auto *grid = qobject_cast<QGridLayout *>(box->parentWidget()->layout());
            int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(grid->indexOf(box), &row, &column, &rowSpan, &columnSpan);
            return QPoint(column, row);
        };
        QCOMPARE(cell(controls<QCheckBox>(dialog, "chkSEngineJ", JapanEngineCount)[0]), QPoint(0, 0));
        QCOMPARE(cell(controls<QCheckBox>(dialog, "chkSEngineJ", JapanEngineCount)[6]), QPoint(0, 6));
        QCOMPARE(cell(controls<QCheckBox>(dialog, "chkSEngineJ", JapanEngineCount)[7]), QPoint(1, 0));
        QCOMPARE(cell(controls<QCheckBox>(dialog, "chkSEngineJ", JapanEngineCount)[14]), QPoint(2, 0));
        QCOMPARE(cell(controls<QCheckBox>(dialog, "chkSEngineJ", JapanEngineCount)[17]), QPoint(2, 3));
        QCOMPARE(cell(controls<QCheckBox>(dialog, "chkSEngineW", WorldEngineCount)[4]), QPoint(0, 4));
        QCOMPARE(cell(controls<QCheckBox>(dialog, "chkSEngineW", WorldEngineCount)[5]), QPoint(1, 0));
        QCOMPARE(cell(controls<QCheckBox>(dialog, "chkSEngineW", WorldEngineCount)[13]), QPoint(2, 3));
        delete dialog;
    }

    // Every caption fits its control and every control lies inside its page.
    void captionsFit_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("全般") << 0;
        QTest::newRow("ｻｰﾁｴﾝｼﾞﾝ") << 1;
        QTest::newRow("ﾌﾞﾗｳｻﾞ") << 2;
    }
    void captionsFit()
    {
        QFETCH(int, tab);
        MainWindowFixture f;
        f.start();
        QPointer<frmOptions> dialog = openOptions(f);
        child<QTabBar>(dialog, "tbsOptions")->setCurrentIndex(tab);
        QWidget *page = controls<QWidget>(dialog, "picOptions", 3)[tab];
        QCOMPARE(page->pos(), QPoint(Twips::toPixels(210), Twips::toPixels(480)));
        QCOMPARE(page->size(), QSize(Twips::toPixels(5688), Twips::toPixels(3960)));
        const QRect pageRect(QPoint(0, 0), page->size());
        const auto controls = page->findChildren<QWidget *>();
        for (QWidget *control : controls) {
            if (!qobject_cast<QAbstractButton *>(control) && !qobject_cast<QGroupBox *>(control))
                continue;
            const QRect inPage(control->mapTo(page, QPoint(0, 0)), control->size());
            QVERIFY2(pageRect.contains(inPage), qPrintable(control->objectName()));
            QVERIFY2(control->width() >= control->sizeHint().width(), qPrintable(control->objectName()));
            QVERIFY2(control->height() >= control->fontMetrics().height(), qPrintable(control->objectName()));
        }
        const QRect client = dialog->rect();
        const QList<QWidget *> outside{child<QPushButton>(dialog, "cmdOK"), child<QPushButton>(dialog, "cmdCancel"), child<QPushButton>(dialog, "cmdApply"), child<QTabBar>(dialog, "tbsOptions")};
        for (QWidget *button : outside) {
            QVERIFY2(client.contains(button->geometry()), qPrintable(button->objectName()));
            QVERIFY(button->width() >= button->sizeHint().width());
        }
        QVERIFY(child<QPushButton>(dialog, "cmdOK")->x() < child<QPushButton>(dialog, "cmdCancel")->x());
        QVERIFY(child<QPushButton>(dialog, "cmdCancel")->x() < child<QPushButton>(dialog, "cmdApply")->x());
        delete dialog;
    }

    // Loading shows the record; Apply writes back what the controls hold.
    void loadAndStore_data()
    {
        QTest::addColumn<Values>("record");
        QTest::addColumn<States>("shown");
        QTest::addColumn<int>("condition");    // option on, -1 none
        QTest::addColumn<int>("windowStyle");
        QTest::addColumn<Values>("written");

        const int off = Qt::Unchecked, on = Qt::Checked, grey = Qt::PartiallyChecked;
        QTest::newRow("defaults") << Values{}
                                  << States{{u"chkKeybar"_s, on}, {u"chkSearchJWin"_s, on}, {u"chkJapan"_s, on},
                                            {u"chkWorld"_s, off}, {u"chkSEngineJ_0"_s, off}, {u"chkBStatusBar"_s, on}}
                                  << 0 << 2 << Values{};
        const Values changed{{u"Keybar"_s, u"0"_s},     {u"SearchJBar"_s, u"0"_s}, {u"SearchWBar"_s, u"0"_s},
                             {u"StatusBar"_s, u"0"_s},  {u"SKeyWord"_s, u"0"_s},   {u"Condition"_s, u"2"_s},
                             {u"TargetJ"_s, u"0"_s},    {u"TargetW"_s, u"1"_s},    {u"SEngineJ"_s, u"010000000000000001"_s},
                             {u"SEngineW"_s, u"00000000000010"_s}, {u"BToolBar"_s, u"0"_s},
                             {u"BAddressBar"_s, u"0"_s}, {u"BStatusBar"_s, u"0"_s}, {u"WindowStyle"_s, u"0"_s}};
        QTest::newRow("every value changed")
            << changed
            << States{{u"chkKeybar"_s, off}, {u"chkSearchWWin"_s, off}, {u"chkSKeyWord"_s, off}, {u"chkJapan"_s, off},
                      {u"chkWorld"_s, on}, {u"chkSEngineJ_1"_s, on}, {u"chkSEngineJ_17"_s, on},
                      {u"chkSEngineW_12"_s, on}, {u"chkSEngineW_13"_s, off}, {u"chkBAddressBar"_s, off}}
            << 2 << 0 << changed;
        const Values greyed{{u"Keybar"_s, u"2"_s}, {u"SearchJBar"_s, u"2"_s}, {u"TargetJ"_s, u"2"_s},
                            {u"BStatusBar"_s, u"2"_s}, {u"SEngineJ"_s, u"2"_s}};
        QTest::newRow("grey values")
            << greyed
            << States{{u"chkKeybar"_s, grey}, {u"chkSearchJWin"_s, grey}, {u"chkJapan"_s, grey},
                      {u"chkBStatusBar"_s, grey}, {u"chkSEngineJ_0"_s, grey}, {u"chkSEngineJ_1"_s, off}}
            << 0 << 2
            << Values{{u"Keybar"_s, u"2"_s}, {u"SearchJBar"_s, u"2"_s}, {u"TargetJ"_s, u"2"_s},
                      {u"BStatusBar"_s, u"2"_s}, {u"SEngineJ"_s, u"200000000000000000"_s}};
        QTest::newRow("short and long selections")
            << Values{{u"SEngineJ"_s, u"1x1"_s}, {u"SEngineW"_s, u"1111111111111111"_s}}
            << States{{u"chkSEngineJ_0"_s, on}, {u"chkSEngineJ_1"_s, off}, {u"chkSEngineJ_2"_s, on},
                      {u"chkSEngineJ_3"_s, off}, {u"chkSEngineJ_17"_s, off}, {u"chkSEngineW_13"_s, on}}
            << 0 << 2
            << Values{{u"SEngineJ"_s, u"101000000000000000"_s}, {u"SEngineW"_s, u"11111111111111"_s}};
        QTest::newRow("empty selections")
            << Values{{u"SEngineJ"_s, QString()}, {u"SEngineW"_s, QString()}}
            << States{{u"chkSEngineJ_0"_s, off}, {u"chkSEngineW_0"_s, off}} << 0 << 2 << Values{};
        // Shown as their readers take them; options that show none keep the value.
        QTest::newRow("values no control can show")
            << Values{{u"Keybar"_s, u"5"_s},   {u"StatusBar"_s, u"-1"_s}, {u"SearchJBar"_s, u"5"_s},
                      {u"SKeyWord"_s, u"7"_s}, {u"BToolBar"_s, u"9"_s},   {u"SEngineJ"_s, u"3"_s},
                      {u"Condition"_s, u"7"_s}, {u"WindowStyle"_s, u"3"_s}}
            << States{{u"chkKeybar"_s, on}, {u"chkStatusBar"_s, on}, {u"chkSearchJWin"_s, off},
                      {u"chkSKeyWord"_s, off}, {u"chkBToolBar"_s, off}, {u"chkSEngineJ_0"_s, off}}
            << -1 << -1
            << Values{{u"SearchJBar"_s, u"0"_s}, {u"SKeyWord"_s, u"0"_s}, {u"BToolBar"_s, u"0"_s},
                      {u"Condition"_s, u"7"_s}, {u"WindowStyle"_s, u"3"_s}};
    }
    void loadAndStore()
    {
        QFETCH(Values, record);
        QFETCH(States, shown);
        QFETCH(int, condition);
        QFETCH(int, windowStyle);
        QFETCH(Values, written);

        MainWindowFixture f;
        f.answer = mdlMain::vbNo;
        f.start();
        for (auto it = record.cbegin(); it != record.cend(); ++it)
            setOption(mdlMain::Settings, it.key(), it.value());
        mdlMain::Settings.blnEngineWinChanged = true;
        QPointer<frmOptions> dialog = openOptions(f);

        QVERIFY(!child<QPushButton>(dialog, "cmdApply")->isEnabled());
        QVERIFY(!mdlMain::Settings.blnEngineWinChanged);
        for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
            auto *box = dialog->findChild<QCheckBox *>(it.key());
            QVERIFY2(box, qPrintable(it.key()));
            QCOMPARE(int(box->checkState()), it.value());
        }
        QCOMPARE(checkedOption(controls<QRadioButton>(dialog, "optCondition", 3)), condition);
        QCOMPARE(checkedOption(controls<QRadioButton>(dialog, "optWStyle", 3)), windowStyle);

        // A change that changes nothing but makes Apply run.
        child<QCheckBox>(dialog, "chkTTray")->click();
        child<QCheckBox>(dialog, "chkTTray")->click();
        QVERIFY(child<QPushButton>(dialog, "cmdApply")->isEnabled());
        child<QPushButton>(dialog, "cmdApply")->click();
        QCOMPARE(f.store.writes, applyWrites(written));
        QVERIFY(!child<QPushButton>(dialog, "cmdApply")->isEnabled());
        delete dialog;
    }

    void untouchedOk_data()
    {
        QTest::addColumn<bool>("enterKey");
        QTest::newRow("OK button") << false;
        QTest::newRow("Enter") << true;
    }
    void untouchedOk()
    {
        QFETCH(bool, enterKey);
        MainWindowFixture f;
        f.start();
        QPointer<frmOptions> dialog = openOptions(f);
        QVERIFY(!child<QPushButton>(dialog, "cmdApply")->isEnabled());
        if (enterKey)
            QTest::keyClick(focusOr(dialog), Qt::Key_Return);
        else
            child<QPushButton>(dialog, "cmdOK")->click();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(f.store.writes.isEmpty());
        QVERIFY(f.messages.isEmpty());
        delete dialog;
    }

    void cancelWritesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel button") << u"button"_s;
        QTest::newRow("Esc") << u"escape"_s;
        QTest::newRow("close box") << u"close"_s;
    }
    void cancelWritesNothing()
    {
        QFETCH(QString, how);
        MainWindowFixture f;
        f.start();
        QPointer<frmOptions> dialog = openOptions(f);
        child<QCheckBox>(dialog, "chkKeybar")->click();
        click(dialog, u"chkSEngineJ_3"_s);
        if (how == u"button"_s)
            child<QPushButton>(dialog, "cmdCancel")->click();
        else if (how == u"escape"_s)
            QTest::keyClick(focusOr(dialog), Qt::Key_Escape);
        else
            dialog->close();
        QVERIFY(!dialog->isVisible());
        QVERIFY(f.store.writes.isEmpty());
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(mdlMain::Settings.Keybar, 1);
        QCOMPARE(mdlMain::Settings.SEngineJ, QString(18, u'0'));
        delete dialog;
    }

    // Which check box was changed decides the second line of the question.
    void questionText_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("key bar") << u"chkKeybar"_s << updateQuestion;
        QTest::newRow("engine") << u"chkSEngineW_2"_s << updateQuestion;
        QTest::newRow("Japanese list") << u"chkSearchJWin"_s << updateQuestion + engineWindowLine;
        QTest::newRow("overseas list") << u"chkSearchWWin"_s << updateQuestion + engineWindowLine;
    }
    void questionText()
    {
        QFETCH(QString, box);
        QFETCH(QString, prompt);
        MainWindowFixture f;
        f.answer = mdlMain::vbNo;
        f.start();
        QPointer<frmOptions> dialog = openOptions(f);
        click(dialog, box);
        child<QPushButton>(dialog, "cmdApply")->click();
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].prompt, prompt);
        QCOMPARE(f.messages[0].style, 36);
        QCOMPARE(f.messages[0].title, u"設定情報更新"_s);
        QCOMPARE(f.store.writes.size(), 15);
        QVERIFY(!mdlMain::Settings.blnEngineWinChanged);
        QVERIFY(!child<QPushButton>(dialog, "cmdApply")->isEnabled());
        delete dialog;
    }

    // Every value is stored whatever the answer; only Yes touches the windows.
    void apply_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes") << int(mdlMain::vbYes);
        QTest::newRow("No") << int(mdlMain::vbNo);
    }
    // What the pointer resting on a control shows: its own tooltip, or none.
    void toolTips_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("tip");
        QTest::newRow("frame") << u"frmKeyWord"_s << u"ｷｰﾜｰﾄﾞの設定をします。"_s;
        QTest::newRow("control with a tip") << u"chkSKeyWord"_s << u"入力したｷｰﾜｰﾄﾞを保存します。"_s;
        QTest::newRow("engine box in a frame with a tip") << u"chkSEngineJ_0"_s << QString();
        QTest::newRow("OK button") << u"cmdOK"_s << QString();
    }
    void toolTips()
    {
        QFETCH(QString, control);
        QFETCH(QString, tip);
        MainWindowFixture f;
        f.start();
        frmOptions *dialog = openOptions(f);
        auto *widget = dialog->findChild<QWidget *>(control);
        QVERIFY(widget);
        for (int i = 0; i < controls<QWidget>(dialog, "picOptions", 3).size(); ++i) {
            if (controls<QWidget>(dialog, "picOptions", 3)[i]->isAncestorOf(widget))
                child<QTabBar>(dialog, "tbsOptions")->setCurrentIndex(i);
        }
        QTRY_VERIFY(widget->isVisible());
        // What Qt sends the control under a resting pointer.
        const QPoint inside(3, 3);
        QHelpEvent rest(QEvent::ToolTip, inside, widget->mapToGlobal(inside));
        QApplication::sendEvent(widget, &rest);
        if (tip.isEmpty()) {
            QVERIFY2(!QToolTip::isVisible(), qPrintable(QToolTip::text()));
        } else {
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), tip);
        }
        QToolTip::hideText();
        delete dialog;
    }

    void privateBrowsing_data()
    {
        QTest::addColumn<QString>("stored");      // absent when null
        QTest::addColumn<bool>("click");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QStringList>("extraWrites"); // after the fifteen option keys
        QTest::newRow("absent, untouched") << QString() << false << false << QStringList();
        QTest::newRow("absent, turned on") << QString() << true << true << QStringList{u"Settings/PrivateBrowsing=1"_s};
        QTest::newRow("on, turned off") << u"1"_s << true << false << QStringList{u"Settings/PrivateBrowsing=0"_s};
        QTest::newRow("unreadable, untouched") << u"x"_s << false << false << QStringList();
    }
    void privateBrowsing()
    {
        QFETCH(QString, stored);
        QFETCH(bool, click);
        QFETCH(bool, checked);
        QFETCH(QStringList, extraWrites);
        MainWindowFixture f;
        if (!stored.isNull())
            f.store.values.insert(u"Settings/PrivateBrowsing"_s, stored);
        f.start();
        QPointer<frmOptions> dialog = openOptions(f);
        QCOMPARE(child<QCheckBox>(dialog, "chkPrivateBrowsing")->isChecked(), stored == u"1"_s);
        if (click)
            ::click(dialog, u"chkPrivateBrowsing"_s);
        ::click(dialog, u"chkKeybar"_s); // something to apply in every row
        child<QPushButton>(dialog, "cmdApply")->click();
        QCOMPARE(child<QCheckBox>(dialog, "chkPrivateBrowsing")->isChecked(), checked);
        QCOMPARE(f.store.writes, applyWrites({{u"Keybar"_s, u"0"_s}}) + extraWrites);
        QCOMPARE(PrivateBrowsing(mdlMain::Settings), checked ? 1 : 0);
        delete dialog;
    }

    void clearBrowsingData_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(mdlMain::vbYes);
        QTest::newRow("no") << int(mdlMain::vbNo);
    }
    void clearBrowsingData()
    {
        QFETCH(int, answer);
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(u"data"_s)));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(u"cache"_s)));
        for (const QString &folder : {BrowsingData::storageFolder(), BrowsingData::cacheFolder()}) {
            QVERIFY(QDir().mkpath(folder + u"/Local Storage"_s));
            QFile kept(folder + u"/Local Storage/000003.log"_s);
            QVERIFY(kept.open(QIODevice::WriteOnly));
        }
        MainWindowFixture f;
        f.answer = answer;
        f.start();
        QPointer<frmOptions> dialog = openOptions(f);
        child<QTabBar>(dialog, "tbsOptions")->setCurrentIndex(2);
        UserInput::click(child<QPushButton>(dialog, "cmdClearBrowsingData"));
        const bool yes = answer == mdlMain::vbYes;
        QCOMPARE(f.messages.size(), yes ? 2 : 1);
        QCOMPARE(f.messages[0].prompt, u"保存されている閲覧ﾃﾞｰﾀ(ｸｯｷｰ、ｷｬｯｼｭ、ｻｲﾄﾃﾞｰﾀ)を削除しますか？"_s);
        QCOMPARE(f.messages[0].style, int(mdlMain::vbYesNo | mdlMain::vbQuestion));
        if (yes)
            QCOMPARE(f.messages[1].prompt, u"閲覧ﾃﾞｰﾀを削除しました。"_s);
        QCOMPARE(QFileInfo::exists(BrowsingData::storageFolder()), !yes);
        QCOMPARE(QFileInfo::exists(BrowsingData::cacheFolder()), !yes);
        QVERIFY(f.store.writes.isEmpty()); // nothing of the settings
        delete dialog;
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CACHE_HOME");
    }

    void apply()
    {
        QFETCH(int, answer);
        const bool yes = answer == mdlMain::vbYes;
        MainWindowFixture f;
        f.answer = answer;
        f.store.values = {{u"Settings/SEngineJ"_s, u"1"_s}};
        frmMain *w = f.start();
        frmSearch *search = child<frmSearch>(w, "frmSearch");
        search->setCurrentRow(EngineGroup::Japan, 5);
        search->setCurrentRow(EngineGroup::World, 2);
        QPointer<frmOptions> dialog = openOptions(f);

        child<QCheckBox>(dialog, "chkKeybar")->click();
        child<QCheckBox>(dialog, "chkStatusBar")->click();
        child<QCheckBox>(dialog, "chkSearchWWin")->click();
        child<QRadioButton>(dialog, "optCondition_2")->click();
        child<QCheckBox>(dialog, "chkJapan")->click();
        child<QCheckBox>(dialog, "chkWorld")->click();
        click(dialog, u"chkSEngineJ_0"_s);
        click(dialog, u"chkSEngineJ_3"_s);
        click(dialog, u"chkSEngineW_5"_s);
        child<QPushButton>(dialog, "cmdApply")->click();

        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].prompt, updateQuestion + engineWindowLine);
        QCOMPARE(f.store.writes,
                 applyWrites({{u"Keybar"_s, u"0"_s}, {u"StatusBar"_s, u"0"_s}, {u"SearchWBar"_s, u"0"_s},
                              {u"Condition"_s, u"2"_s}, {u"TargetJ"_s, u"0"_s}, {u"TargetW"_s, u"1"_s},
                              {u"SEngineJ"_s, u"000100000000000000"_s}, {u"SEngineW"_s, u"00000100000000"_s}}));
        QCOMPARE(mdlMain::Settings.Keybar, 0);
        QCOMPARE(mdlMain::Settings.SEngineJ, u"000100000000000000"_s);
        QVERIFY(!child<QPushButton>(dialog, "cmdApply")->isEnabled());
        QCOMPARE(mdlMain::Settings.blnEngineWinChanged, yes);

        QCOMPARE(child<QWidget>(w, "picKey")->isHidden(), yes);
        QCOMPARE(child<QAction>(w, "mnuViewKeybar")->isChecked(), !yes);
        QCOMPARE(child<QStatusBar>(w, "sbStatusBar")->isHidden(), yes);
        QCOMPARE(child<QAction>(w, "mnuViewStatusBar")->isChecked(), !yes);
        QCOMPARE(child<QTimer>(w, "timTimer")->isActive(), !yes);
        QCOMPARE(child<QComboBox>(w, "cboCondition")->currentIndex(), yes ? 2 : 0);
        QCOMPARE(child<QCheckBox>(w, "chkJapan")->checkState(), yes ? Qt::Unchecked : Qt::Checked);
        QCOMPARE(child<QCheckBox>(w, "chkWorld")->checkState(), yes ? Qt::Checked : Qt::Unchecked);
        QCOMPARE(selectedRows(child<QListWidget>(search, "lstSearchJ")), yes ? QList<int>{3} : QList<int>{0});
        QCOMPARE(selectedRows(child<QListWidget>(search, "lstSearchW")), yes ? QList<int>{5} : QList<int>{});
        QCOMPARE(child<QListWidget>(search, "lstSearchJ")->currentRow(), yes ? 0 : 5);
        QCOMPARE(child<QListWidget>(search, "lstSearchW")->currentRow(), yes ? 0 : 2);
        // The current row's menu item follows the list.
        QCOMPARE(engineItems(w, EngineGroup::Japan)[0]->isChecked(), !yes);
        // The lists' visibility is the View menu's business, after the dialog.
        QVERIFY(!child<QListWidget>(search, "lstSearchW")->isHidden());
        QVERIFY(child<QAction>(w, "mnuViewSearchWWin")->isChecked());
        delete dialog;
    }

    // From the View menu: modal, owned by the main window; the lists follow after a Yes.
    void viewMenu_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes") << int(mdlMain::vbYes);
        QTest::newRow("No") << int(mdlMain::vbNo);
    }
    void viewMenu()
    {
        QFETCH(int, answer);
        const bool yes = answer == mdlMain::vbYes;
        MainWindowFixture f;
        f.answer = answer;
        frmMain *w = f.start();
        frmSearch *search = child<frmSearch>(w, "frmSearch");
        bool ownedModal = false;
        const auto acted = whenModal<frmOptions>([w, &ownedModal](frmOptions *dialog) {
            ownedModal = dialog->parentWidget() == w && dialog->isModal();
            child<QCheckBox>(dialog, "chkSearchJWin")->click();
            child<QPushButton>(dialog, "cmdOK")->click();
        });
        child<QAction>(w, "mnuViewOptions")->trigger();
        QVERIFY(*acted);
        QVERIFY(ownedModal);
        QCOMPARE(mdlMain::Settings.SearchJBar, 0);
        QCOMPARE(child<QListWidget>(search, "lstSearchJ")->isHidden(), yes);
        QCOMPARE(child<QAction>(w, "mnuViewSearchJWin")->isChecked(), !yes);
        QVERIFY(!child<QListWidget>(search, "lstSearchW")->isHidden());
        QVERIFY(search->isVisible());
        QVERIFY(!mdlMain::Settings.blnTrayDialogOpen);
    }

    // From the tray: stored, a restart notice, and the hidden main window left alone.
    void tray()
    {
        MainWindowFixture f;
        frmMain *w = f.start();
        // Hidden in the tray, as the tray menu finds it.
        w->showMinimized();
        QTRY_COMPARE(w->WindowState(), 1);
        w->hide();
        child<QAction>(w, "mnuTrayOptions")->trigger();
        QVERIFY(mdlMain::Settings.blnTrayDialogOpen);
        QPointer<frmOptions> dialog = trayDialog();
        const auto closeOnFailure = qScopeGuard([&dialog] { delete dialog; });
        QVERIFY(dialog);
        QVERIFY(!dialog->parentWidget());
        QVERIFY(!dialog->isModal());
        QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY((dialog->geometry().center() - dialog->screen()->availableGeometry().center()).manhattanLength() <= frameAllowance);
        child<QAction>(w, "mnuTrayOptions")->trigger();
        QCOMPARE(trayDialog(), dialog.data());
        int dialogs = 0;
        for (QWidget *window : QApplication::topLevelWidgets())
            dialogs += qobject_cast<frmOptions *>(window) ? 1 : 0;
        QCOMPARE(dialogs, 1);

        child<QCheckBox>(dialog, "chkKeybar")->click();
        child<QCheckBox>(dialog, "chkSearchJWin")->click();
        click(dialog, u"chkSEngineJ_2"_s);
        child<QPushButton>(dialog, "cmdOK")->click();

        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].prompt, u"設定した情報を有効にするには、Quorbisを再起動してください。"_s);
        QCOMPARE(f.messages[0].style, 48);
        QCOMPARE(f.messages[0].title, u"設定情報"_s);
        QCOMPARE(f.store.writes, applyWrites({{u"Keybar"_s, u"0"_s}, {u"SearchJBar"_s, u"0"_s},
                                              {u"SEngineJ"_s, u"001000000000000000"_s}}));
        QVERIFY(!mdlMain::Settings.blnEngineWinChanged);
        QVERIFY(!w->isVisible());
        QVERIFY(!child<QWidget>(w, "picKey")->isHidden());
        QVERIFY(child<QAction>(w, "mnuViewKeybar")->isChecked());
        QVERIFY(selectedRows(child<QListWidget>(w, "lstSearchJ")).isEmpty());
        QTRY_VERIFY(dialog.isNull());
        QVERIFY(!mdlMain::Settings.blnTrayDialogOpen);
    }

    void applyFailure()
    {
        MainWindowFixture f;
        f.start();
        FailingStore failing;
        setSettingsStore(&failing);
        QPointer<frmOptions> dialog = openOptions(f);
        child<QCheckBox>(dialog, "chkKeybar")->click();
        child<QPushButton>(dialog, "cmdApply")->click();
        setSettingsStore(&f.store);
        QCOMPARE(failing.writes, QStringList({u"Settings/Keybar=0"_s, u"Settings/SearchJBar=1"_s}));
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].title, u"ｴﾗｰ ﾀﾞｲｱﾛｸﾞ"_s);
        QVERIFY(f.messages[0].prompt.startsWith(u"ﾓｼﾞｭｰﾙ : frmOptions\r\nﾊﾝﾄﾞﾗ  : cmdApply_Click\r\nｴﾗｰ No : 75 "_s));
        QCOMPARE(mdlMain::Settings.Keybar, 0);
        QVERIFY(child<QPushButton>(dialog, "cmdApply")->isEnabled());
        QVERIFY(!child<QWidget>(f.window.get(), "picKey")->isHidden());
        delete dialog;
    }

    void tabCycling_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("focus");   // control that has the focus
        QTest::addColumn<int>("to");

        const int ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
        QTest::newRow("Ctrl+Tab") << 0 << int(Qt::Key_Tab) << ctrl << u"page"_s << 1;
        QTest::newRow("Ctrl+Tab wraps") << 2 << int(Qt::Key_Tab) << ctrl << u"page"_s << 0;
        QTest::newRow("Ctrl+Shift+Tab") << 2 << int(Qt::Key_Tab) << (ctrl | shift) << u"cmdOK"_s << 1;
        QTest::newRow("Ctrl+Shift+Tab wraps") << 0 << int(Qt::Key_Tab) << (ctrl | shift) << u"page"_s << 2;
        QTest::newRow("Ctrl+Backtab wraps") << 0 << int(Qt::Key_Backtab) << (ctrl | shift) << u"tbsOptions"_s << 2;
        QTest::newRow("on the tab strip") << 1 << int(Qt::Key_Tab) << ctrl << u"tbsOptions"_s << 2;
        QTest::newRow("on a button") << 2 << int(Qt::Key_Tab) << ctrl << u"cmdCancel"_s << 0;
        QTest::newRow("Alt does not count") << 0 << int(Qt::Key_Tab) << (ctrl | int(Qt::AltModifier)) << u"page"_s << 1;
        QTest::newRow("plain Tab") << 0 << int(Qt::Key_Tab) << 0 << u"page"_s << 0;
        QTest::newRow("Shift+Tab") << 1 << int(Qt::Key_Backtab) << shift << u"page"_s << 1;
        QTest::newRow("Ctrl+other key") << 0 << int(Qt::Key_Right) << ctrl << u"page"_s << 0;
    }
    void tabCycling()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, focus);
        QFETCH(int, to);

        MainWindowFixture f;
        f.start();
        QPointer<frmOptions> dialog = openOptions(f);
        child<QTabBar>(dialog, "tbsOptions")->setCurrentIndex(from);
        QWidget *control = focus == u"page"_s ? controls<QWidget>(dialog, "picOptions", 3)[from]->findChildren<QAbstractButton *>().first()
                                              : dialog->findChild<QWidget *>(focus);
        control->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), control);

        QTest::keyClick(control, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(child<QTabBar>(dialog, "tbsOptions")->currentIndex(), to);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(controls<QWidget>(dialog, "picOptions", 3)[i]->isEnabled(), i == to);
            QCOMPARE(controls<QWidget>(dialog, "picOptions", 3)[i]->x(), Twips::toPixels(i == to ? 210 : -20000));
        }
        if (modifiers == 0) // plain Tab moves the focus
            QVERIFY(QApplication::focusWidget() != control);
        delete dialog;
    }

    // The edit button needs keyword saving on and a history to edit.
    void editButton_data()
    {
        QTest::addColumn<QString>("SKeyWord");
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<bool>("clickSKeyWord");
        QTest::addColumn<bool>("enabled");
        const QStringList two{u"a"_s, u"b"_s};
        QTest::newRow("saving on, history") << u"1"_s << two << false << true;
        QTest::newRow("saving off") << u"0"_s << two << false << false;
        QTest::newRow("saving on, no history") << u"1"_s << QStringList() << false << false;
        QTest::newRow("saving turned off") << u"1"_s << two << true << false;
        QTest::newRow("saving turned on") << u"0"_s << two << true << true;
        QTest::newRow("turned on, no history") << u"0"_s << QStringList() << true << false;
        QTest::newRow("grey is not on") << u"2"_s << two << false << false;
    }
    void editButton()
    {
        QFETCH(QString, SKeyWord);
        QFETCH(QStringList, history);
        QFETCH(bool, clickSKeyWord);
        QFETCH(bool, enabled);
        MainWindowFixture f;
        f.store.values = {{u"Settings/SKeyWord"_s, SKeyWord}};
        frmMain *w = f.start();
        // The keywords searched in this run, whether or not they are saved.
        for (auto keyword = history.crbegin(); keyword != history.crend(); ++keyword)
            searchFor(w, *keyword);
        QCOMPARE(keyWordHistory(w), history);
        QPointer<frmOptions> dialog = openOptions(f);
        if (clickSKeyWord)
            child<QCheckBox>(dialog, "chkSKeyWord")->click();
        QCOMPARE(child<QPushButton>(dialog, "cmdKEdit")->isEnabled(), enabled);
        delete dialog;
    }

    void editButtonAfterHistoryEmptied()
    {
        MainWindowFixture f;
        f.store.values = {{u"Data/KeyWord"_s, u"a,b"_s}};
        frmMain *w = f.start();
        QPointer<frmOptions> dialog = openOptions(f);
        QVERIFY(child<QPushButton>(dialog, "cmdKEdit")->isEnabled());
        bool ownedModal = false;
        const auto acted = whenModal<frmKeyEdit>([&ownedModal, dialog](frmKeyEdit *editor) {
            ownedModal = editor->parentWidget() == dialog && editor->isModal();
            child<QPushButton>(editor, "cmdDelete")->click();
            child<QPushButton>(editor, "cmdDelete")->click();
            child<QPushButton>(editor, "cmdOK")->click();
        });
        child<QPushButton>(dialog, "cmdKEdit")->click();
        QVERIFY(*acted);
        QVERIFY(ownedModal);
        QCOMPARE(child<QComboBox>(w, "cboKeyWord")->count(), 0);
        QTRY_VERIFY(!child<QPushButton>(dialog, "cmdKEdit")->isEnabled());
        // The editor changes the history only; nothing is pending in the dialog.
        QVERIFY(!child<QPushButton>(dialog, "cmdApply")->isEnabled());
        delete dialog;
    }
};

QTEST_MAIN(tst_frmOptions)
#include "tst_frmoptions.moc"
