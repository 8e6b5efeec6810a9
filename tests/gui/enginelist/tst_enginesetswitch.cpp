#include "../../common/FakeBrowser.h"
#include "../../common/MainWindowFixture.h"
#include "../../common/ModalDriver.h"
#include "../../common/UserInput.h"
#include "core/engines/EngineSets.h"
#include "gui/enginelist/frmSearch.h"
#include "gui/options/frmOptions.h"

#include <QMdiSubWindow>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString presentDayFile = QStringLiteral(QUORBIS_TEST_DATA "/../../data/engines-current.ini");
// The person's own engines.ini: one engine renamed and repointed, and a comment.
const QByteArray ownFile = "; mine\n[Japan1]\nListCaption=My Yahoo\nQueryNone=https://my.example.test/?q={S}\n";

QByteArray presentDay()
{
    QFile file(presentDayFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QListWidgetItem *row(frmMain *w, int index)
{
    return child<QListWidget>(child<frmSearch>(w, "frmSearch"), "lstSearchJ")->item(index);
}

// ｻｰﾁｴﾝｼﾞﾝ > ｴﾝｼﾞﾝ一式 > the item of `key`, by the access keys.
void setMenu(frmMain *w, Qt::Key key)
{
    focusKeyWord(w);
    UserInput::key(w, Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(child<QMenu>(w, "mnuSearch")->isVisible());
    UserInput::key(child<QMenu>(w, "mnuSearch"), Qt::Key_T);
    QTRY_VERIFY(child<QMenu>(w, "mnuSearchSet")->isVisible());
    UserInput::key(child<QMenu>(w, "mnuSearchSet"), key);
    QTRY_VERIFY(!child<QMenu>(w, "mnuSearch")->isVisible());
}

// The options dialog's name of the first Japanese engine, as the View menu opens it.
QString optionsName(frmMain *w)
{
    QString name;
    const auto acted = whenModal<frmOptions>([&name](frmOptions *dialog) {
        name = child<QCheckBox>(dialog, "chkSEngineJ_0")->text();
        dialog->reject();
    });
    child<QAction>(w, "mnuViewOptions")->trigger();
    return *acted ? name : u"(no dialog)"_s;
}

} // namespace

// Switching between the built-in engines, the present-day set and the person's own engines.ini.
class tst_EngineSetSwitch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setBrowserWindowFactory(&createFake); }

    void builtInToPresentDayAndBack()
    {
        QVERIFY(!presentDay().isEmpty());
        MainWindowFixture f;
        f.writeEngines(ownFile);
        f.store.values.insert(u"Settings/SEngineJ"_s, u"11"_s);
        frmMain *w = f.start();
        w->setPresentDaySetFile(presentDayFile);
        QCOMPARE(row(w, 1)->text(), u"My Yahoo"_s);
        QVERIFY(row(w, 1)->font().italic());
        QCOMPARE(engineItems(w, EngineGroup::Japan)[0]->text(), u"goo(&G)"_s);
        QVERIFY(!child<QAction>(w, "mnuSearchSetRestore")->isEnabled());
        searchFor(w, u"abc"_s);
        QTRY_VERIFY(resultWindow(w, EngineGroup::Japan, 0));
        QCOMPARE(resultWindow(w, EngineGroup::Japan, 0)->subWindow()->windowTitle(), QString());

        // Asked first: saying no changes nothing.
        f.answer = mdlMain::vbNo;
        setMenu(w, Qt::Key_C);
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.engines(), ownFile);
        QVERIFY(OwnEngineFileCopies(f.enginesFile()).isEmpty());

        // The present-day set: the prompt lists what changes and that the own file is kept.
        f.answer = mdlMain::vbYes;
        setMenu(w, Qt::Key_C);
        QCOMPARE(f.messages.size(), 2);
        const QString prompt = f.messages.last().prompt;
        QVERIFY2(prompt.contains(u"日本 0: goo → Google"_s), qPrintable(prompt));
        QVERIFY2(prompt.contains(u"日本 1: My Yahoo → Yahoo! JAPAN"_s), qPrintable(prompt));
        QVERIFY2(prompt.contains(u"別の名前で残します"_s), qPrintable(prompt));
        QCOMPARE(f.engines(), presentDay());
        const QStringList copies = OwnEngineFileCopies(f.enginesFile());
        QCOMPARE(copies.size(), 1);
        QFile copy(copies.first());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), ownFile);
        // The list, the menus, the open result window and the options dialog follow at once.
        QCOMPARE(row(w, 0)->text(), u"Google"_s);
        QCOMPARE(row(w, 1)->text(), u"Yahoo! JAPAN"_s);
        QVERIFY(!row(w, 0)->font().italic());
        QCOMPARE(engineItems(w, EngineGroup::Japan)[0]->text(), u"Google(&G)"_s);
        QCOMPARE(engineItems(w, EngineGroup::World)[11]->text(), u"GitHub(&H)"_s);
        QCOMPARE(resultWindow(w, EngineGroup::Japan, 0)->subWindow()->windowTitle(), u"Google"_s);
        QCOMPARE(optionsName(w), u"Google"_s);
        QVERIFY(child<QAction>(w, "mnuSearchSetCurrent")->isChecked());
        QVERIFY(!child<QAction>(w, "mnuSearchSetStandard")->isChecked());
        QVERIFY(child<QAction>(w, "mnuSearchSetRestore")->isEnabled());
        // The selection stays with the slots.
        QVERIFY(engineItems(w, EngineGroup::Japan)[0]->isChecked());

        // The built-ins: nothing of the person's is at stake, so nothing more is kept aside.
        setMenu(w, Qt::Key_S);
        QVERIFY(!f.messages.last().prompt.contains(u"別の名前で残します"_s));
        QVERIFY(!QFile::exists(f.enginesFile()));
        QCOMPARE(row(w, 0)->text(), u"goo"_s);
        QCOMPARE(engineItems(w, EngineGroup::Japan)[0]->text(), u"goo(&G)"_s);
        QCOMPARE(optionsName(w), u"ｇｏｏ"_s);
        QVERIFY(child<QAction>(w, "mnuSearchSetStandard")->isChecked());
        QCOMPARE(OwnEngineFileCopies(f.enginesFile()), copies);

        // The person's own file comes back from the same menu.
        setMenu(w, Qt::Key_R);
        QVERIFY2(f.messages.last().prompt.contains(u"日本 1: YAHOO → My Yahoo"_s), qPrintable(f.messages.last().prompt));
        QCOMPARE(f.engines(), ownFile);
        QCOMPARE(row(w, 1)->text(), u"My Yahoo"_s);
        QVERIFY(row(w, 1)->font().italic());
        QVERIFY(!child<QAction>(w, "mnuSearchSetCurrent")->isChecked());
        QVERIFY(!child<QAction>(w, "mnuSearchSetStandard")->isChecked());
        // Its copy was not copied again.
        QCOMPARE(OwnEngineFileCopies(f.enginesFile()), copies);
    }

    // Checks kept in engines.ini do not make the present-day set the person's own.
    void kindOfFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("kind");
        const QByteArray check = "[Check.Japan0]\nDate=2026-12-13T07:00:00\nHome=ok 200\nQuery=ok 200\n";
        QTest::newRow("none") << QByteArray() << int(EngineFileKind::BuiltIn);
        QTest::newRow("checks only") << check << int(EngineFileKind::BuiltIn);
        QTest::newRow("present-day set") << presentDay() << int(EngineFileKind::PresentDay);
        QTest::newRow("present-day set and checks") << presentDay() + "\n" + check << int(EngineFileKind::PresentDay);
        QTest::newRow("present-day set, CR LF")
            << QByteArray(presentDay()).replace("\n", "\r\n") << int(EngineFileKind::PresentDay);
        QTest::newRow("present-day set, one value changed")
            << QByteArray(presentDay()).replace("ListCaption=Bing\n", "ListCaption=Bing!\n") << int(EngineFileKind::Own);
        QTest::newRow("a comment only") << QByteArray("; note\n") << int(EngineFileKind::Own);
    }
    void kindOfFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, kind);
        QCOMPARE(int(ClassifyEnginesFile(file, presentDay())), kind);
    }
};

QTEST_MAIN(tst_EngineSetSwitch)
#include "tst_enginesetswitch.moc"
