#include "../../common/FakeBrowser.h"
#include "../../common/MainWindowFixture.h"
#include "../../common/ModalDriver.h"
#include "../../common/UserInput.h"
#include "gui/enginelist/frmSearch.h"
#include "gui/enginelist/frmSelections.h"
#include "gui/main/ResultArea.h"

#include <QInputDialog>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;

namespace {

QString selectionsFile(const MainWindowFixture &f)
{
    return f.config.path() + u"/Quorbis/selections.ini"_s;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ｻｰﾁｴﾝｼﾞﾝ menu, then the item of `key`, by its access key.
void searchMenu(frmMain *w, Qt::Key key)
{
    focusKeyWord(w);
    UserInput::key(w, Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(child<QMenu>(w, "mnuSearch")->isVisible());
    UserInput::key(child<QMenu>(w, "mnuSearch"), key);
    QTRY_VERIFY(!child<QMenu>(w, "mnuSearch")->isVisible());
}

// Answers the name dialog as a person does: the name through the input method, then Enter.
std::shared_ptr<bool> nameIt(const QString &name)
{
    return whenModal<QInputDialog>([name](QInputDialog *dialog) {
        QCOMPARE(dialog->objectName(), u"dlgSelectionName"_s);
        QLineEdit *edit = dialog->findChild<QLineEdit *>();
        edit->setFocus();
        UserInput::key(dialog, Qt::Key_A, Qt::ControlModifier);
        UserInput::key(dialog, Qt::Key_Backspace);
        UserInput::commit(name);
        UserInput::key(dialog, Qt::Key_Return);
    });
}

// Clicks engine rows of the engine list as a person does, selecting or deselecting each.
void clickRows(frmMain *w, EngineGroup group, const QList<int> &rows)
{
    QListWidget *list = child<QListWidget>(child<frmSearch>(w, "frmSearch"),
                                           group == EngineGroup::Japan ? "lstSearchJ" : "lstSearchW");
    for (const int row : rows)
        UserInput::click(list->viewport(), list->visualItemRect(list->item(row)).center());
}

QList<int> checkedItems(frmMain *w, EngineGroup group)
{
    QList<int> rows;
    const QList<QAction *> items = engineItems(w, group);
    for (int i = 0; i < items.size(); ++i) {
        if (items[i]->isChecked())
            rows.append(i);
    }
    return rows;
}

} // namespace

// Engine selections saved under a name and picked again from the ｻｰﾁｴﾝｼﾞﾝ menu.
class tst_SavedSelections : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setBrowserWindowFactory(&createFake); }

    void saveAndPickAcrossARestart()
    {
        MainWindowFixture f;
        f.store.values.insert(u"Settings/WindowStyle"_s, u"2"_s);
        frmMain *w = f.start();
        QVERIFY(!child<QAction>(w, "mnuSearchManage")->isEnabled());
        QVERIFY(!QFile::exists(selectionsFile(f)));

        // Dictionaries: two Japanese engines and one overseas, any word, both targets, stacked.
        clickRows(w, EngineGroup::Japan, {2, 5});
        clickRows(w, EngineGroup::World, {1});
        child<QComboBox>(w, "cboCondition")->setCurrentIndex(ConditionOr);
        UserInput::click(child<QCheckBox>(w, "chkWorld"));
        searchFor(w, u"abc"_s);
        child<QAction>(w, "mnuWindowTileHorizontal")->trigger();
        auto named = nameIt(u"辞書 & 用語"_s);
        searchMenu(w, Qt::Key_A);
        QTRY_VERIFY(*named);
        QAction *item = child<QAction>(w, "mnuSearchSaved_0");
        QCOMPARE(item->text(), u"&1 辞書 && 用語"_s);
        QVERIFY(child<QAction>(w, "mnuSearchManage")->isEnabled());
        const QByteArray file = readAll(selectionsFile(f));
        QVERIFY2(file.contains("Name=辞書 & 用語\nJapan=001001000000000000\nWorld=01000000000000\nCondition=2\n"
                               "TargetJ=1\nTargetW=1\nArrangement=1\n"),
                 file.constData());

        // Another selection meanwhile.
        clickRows(w, EngineGroup::Japan, {2, 5, 0});
        child<QComboBox>(w, "cboCondition")->setCurrentIndex(ConditionNone);
        UserInput::click(child<QCheckBox>(w, "chkWorld"));
        QCOMPARE(checkedItems(w, EngineGroup::Japan), QList<int>{0});

        // Quorbis ends and starts again: the saved selection comes back in one step.
        f.window.reset();
        w = f.start();
        QCOMPARE(child<QAction>(w, "mnuSearchSaved_0")->text(), u"&1 辞書 && 用語"_s);
        searchMenu(w, Qt::Key_1);
        QCOMPARE(checkedItems(w, EngineGroup::Japan), (QList<int>{2, 5}));
        QCOMPARE(checkedItems(w, EngineGroup::World), QList<int>{1});
        QCOMPARE(selectedRows(child<QListWidget>(child<frmSearch>(w, "frmSearch"), "lstSearchJ")), (QList<int>{2, 5}));
        QCOMPARE(selectedRows(child<QListWidget>(child<frmSearch>(w, "frmSearch"), "lstSearchW")), QList<int>{1});
        QCOMPARE(child<QComboBox>(w, "cboCondition")->currentIndex(), int(ConditionOr));
        QVERIFY(child<QCheckBox>(w, "chkJapan")->isChecked());
        QVERIFY(child<QCheckBox>(w, "chkWorld")->isChecked());
        // The search that follows arranges the windows as the selection was saved: stacked.
        searchFor(w, u"abc"_s);
        QCOMPARE(child<ResultArea>(w, "mdiArea")->arrangementShown(), 1);
        QTRY_VERIFY(resultWindow(w, EngineGroup::World, 1));

        // The same name again asks before it replaces.
        clickRows(w, EngineGroup::Japan, {5});
        f.answer = mdlMain::vbNo;
        auto again = nameIt(u"辞書 & 用語"_s);
        searchMenu(w, Qt::Key_A);
        QTRY_VERIFY(*again);
        QTRY_VERIFY(f.messages.last().prompt.contains(u"置き換えますか"_s));
        QVERIFY(readAll(selectionsFile(f)).contains("Japan=001001000000000000\n"));
        f.answer = mdlMain::vbYes;
        auto replaced = nameIt(u"辞書 & 用語"_s);
        searchMenu(w, Qt::Key_A);
        QTRY_VERIFY(*replaced);
        QTRY_VERIFY(readAll(selectionsFile(f)).contains("Japan=001000000000000000\n"));
        QVERIFY(!w->findChild<QAction *>(u"mnuSearchSaved_1"_s));
    }

    void renameAndDelete()
    {
        MainWindowFixture f;
        QDir().mkpath(f.config.path() + u"/Quorbis"_s);
        QFile file(selectionsFile(f));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Set0]\nName=ニュース\nJapan=100000000000000000\nWorld=00000000000000\nCondition=0\nTargetJ=1\n"
                   "TargetW=0\nArrangement=2\n[Set1]\nName=買い物\nJapan=010000000000000000\nWorld=00000000000000\n"
                   "Condition=1\nTargetJ=1\nTargetW=0\nArrangement=0\n");
        file.close();
        frmMain *w = f.start();
        QCOMPARE(child<QAction>(w, "mnuSearchSaved_1")->text(), u"&2 買い物"_s);

        auto managed = whenModal<frmSelections>([](frmSelections *dialog) {
            QListWidget *list = child<QListWidget>(dialog, "lstSelections");
            QCOMPARE(list->count(), 2);
            UserInput::click(list->viewport(), list->visualItemRect(list->item(1)).center());
            auto renamed = nameIt(u"通販"_s);
            UserInput::click(child<QPushButton>(dialog, "cmdRename"));
            QVERIFY(*renamed);
            QCOMPARE(list->item(1)->text(), u"通販"_s);
            UserInput::click(list->viewport(), list->visualItemRect(list->item(0)).center());
            UserInput::click(child<QPushButton>(dialog, "cmdDelete"));
            QCOMPARE(list->count(), 1);
            UserInput::click(child<QPushButton>(dialog, "cmdClose"));
        });
        searchMenu(w, Qt::Key_M);
        QTRY_VERIFY(*managed);
        QVERIFY(f.messages.last().prompt.contains(u"「ニュース」を削除しますか"_s));
        QCOMPARE(child<QAction>(w, "mnuSearchSaved_0")->text(), u"&1 通販"_s);
        QVERIFY(!w->findChild<QAction *>(u"mnuSearchSaved_1"_s));
        const QByteArray saved = readAll(selectionsFile(f));
        QVERIFY(!saved.contains("ニュース"));
        QVERIFY(saved.contains("[Set0]\nName=通販\nJapan=010000000000000000\n"));
    }

    // A damaged file is reported, its readable sets are used, and it is kept aside before it is rewritten.
    void damagedFile_data()
    {
        QTest::addColumn<QByteArray>("damage");
        QTest::addColumn<QString>("reported");
        QTest::newRow("a line without =") << QByteArray("[Set1]\nName=壊れ\nthis is no entry\n") << u"キー=値"_s;
        QTest::newRow("too few digits") << QByteArray("[Set1]\nName=短い\nJapan=1\nWorld=00000000000000\nCondition=0\n"
                                                       "TargetJ=1\nTargetW=0\nArrangement=2\n")
                                        << u"「短い」の値"_s;
        QTest::newRow("no name") << QByteArray("[Set1]\nJapan=100000000000000000\n") << u"名前 (Name)"_s;
        QTest::newRow("unknown group") << QByteArray("[Colours]\nRed=1\n") << u"[Colours]"_s;
        QTest::newRow("not UTF-8") << QByteArray("; \xff\xfe\n") << u"UTF-8"_s;
    }
    void damagedFile()
    {
        QFETCH(QByteArray, damage);
        QFETCH(QString, reported);
        MainWindowFixture f;
        QDir().mkpath(f.config.path() + u"/Quorbis"_s);
        const QByteArray original = "[Set0]\nName=使える\nJapan=100000000000000000\nWorld=00000000000000\nCondition=0\n"
                                    "TargetJ=1\nTargetW=0\nArrangement=2\n"
            + damage;
        QFile file(selectionsFile(f));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(original);
        file.close();
        frmMain *w = f.start();
        QTRY_COMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages.first().style, int(mdlMain::vbExclamation));
        QVERIFY2(f.messages.first().prompt.contains(reported), qPrintable(f.messages.first().prompt));
        QVERIFY(f.messages.first().prompt.contains(u"読めた選択 (1 件)"_s));
        QCOMPARE(child<QAction>(w, "mnuSearchSaved_0")->text(), u"&1 使える"_s);
        QVERIFY(!w->findChild<QAction *>(u"mnuSearchSaved_1"_s));
        // Nothing is written until a selection is saved.
        QCOMPARE(readAll(selectionsFile(f)), original);

        clickRows(w, EngineGroup::Japan, {3});
        auto named = nameIt(u"新しい"_s);
        searchMenu(w, Qt::Key_A);
        QTRY_VERIFY(*named);
        QTRY_VERIFY(readAll(selectionsFile(f)).contains("Name=新しい\n"));
        const QStringList copies =
            QDir(f.config.path() + u"/Quorbis"_s).entryList({u"selections.ini.damaged-*"_s}, QDir::Files);
        QCOMPARE(copies.size(), 1);
        QCOMPARE(readAll(f.config.path() + u"/Quorbis/"_s + copies.first()), original);
        QVERIFY(readAll(selectionsFile(f)).contains("Name=使える\n"));
    }
};

QTEST_MAIN(tst_SavedSelections)
#include "tst_savedselections.moc"
