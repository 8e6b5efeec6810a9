#include "../../common/MainWindowFixture.h"
#include "gui/common/Twips.h"
#include "core/settings/KeyWordHistory.h"
#include "gui/options/frmKeyEdit.h"

#include <QListWidget>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList rows(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

QStringList items(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

int selectedRow(const QListWidget *list)
{
    const auto selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

// A main window whose keyword box holds `history`, and the editor over it, modeless.
frmKeyEdit *openEditor(MainWindowFixture &f, const QStringList &history)
{
    f.store.values.insert(u"Data/KeyWord"_s, JoinKeyWordHistory(history));
    frmMain *w = f.start();
    // As the options dialog opens it, over the main window's history.
    auto *editor = new frmKeyEdit(*child<KeyWordHistory>(w, "keyWordHistory"), w);
    editor->Form_Load();
    editor->show();
    editor->activateWindow();
    if (!QTest::qWaitFor([editor] { return editor->isActiveWindow(); }))
        qWarning("editor not active");
    return editor;
}

const QStringList three{u"abc"_s, u"def"_s, u"ghi"_s};

// Centring allows for the window frame Qt expects the window manager to add.
constexpr int frameAllowance = 50;

} // namespace

class tst_frmKeyEdit : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Every window a test opened went with it.
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void load()
    {
        MainWindowFixture f;
        QPointer<frmKeyEdit> editor = openEditor(f, three);
        QCOMPARE(editor->windowTitle(), u"ｷｰﾜｰﾄﾞ編集"_s);
        QCOMPARE(editor->size(), QSize(Twips::toPixels(5685), Twips::toPixels(5025)));
        QCOMPARE(editor->minimumSize(), editor->maximumSize());
        QVERIFY(!(editor->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY((editor->geometry().center() - f.window->geometry().center()).manhattanLength() <= frameAllowance);
        QCOMPARE(child<QGroupBox>(editor, "frmKeyWord")->title(), u"ｷｰﾜｰﾄﾞ一覧"_s);
        QCOMPARE(child<QGroupBox>(editor, "frmKeyWord")->toolTip(), u"ｷｰﾜｰﾄﾞの設定をします。"_s);
        QCOMPARE(child<QPushButton>(editor, "cmdDelete")->text(), u"削除"_s);
        QCOMPARE(child<QPushButton>(editor, "cmdCancel")->text(), u"ｷｬﾝｾﾙ"_s);
        QVERIFY(child<QPushButton>(editor, "cmdOK")->isDefault());
        QCOMPARE(child<QListWidget>(editor, "lstKeyWord")->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(rows(child<QListWidget>(editor, "lstKeyWord")), three);
        QCOMPARE(selectedRow(child<QListWidget>(editor, "lstKeyWord")), 0);
        QVERIFY(child<QPushButton>(editor, "cmdDelete")->isEnabled());
        // Below the frame, at the right, OK before Cancel; no caption clipped.
        const QRect frame = child<QGroupBox>(editor, "frmKeyWord")->geometry();
        QVERIFY(editor->rect().contains(frame));
        for (QPushButton *button : {child<QPushButton>(editor, "cmdOK"), child<QPushButton>(editor, "cmdCancel"), child<QPushButton>(editor, "cmdDelete")}) {
            QVERIFY(button->width() >= button->sizeHint().width());
            QVERIFY(button->height() >= button->fontMetrics().height());
        }
        QVERIFY(child<QPushButton>(editor, "cmdOK")->y() > frame.bottom());
        QVERIFY(child<QPushButton>(editor, "cmdOK")->x() < child<QPushButton>(editor, "cmdCancel")->x());
        QVERIFY(editor->rect().contains(child<QPushButton>(editor, "cmdCancel")->geometry()));
        QVERIFY(child<QPushButton>(editor, "cmdDelete")->x() > child<QListWidget>(editor, "lstKeyWord")->geometry().right());
        QVERIFY(f.messages.isEmpty());
        delete editor;
    }

    void deleteRows_data()
    {
        QTest::addColumn<QList<int>>("selections");   // row selected before each delete; -1 none
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("deleteEnabled");
        QTest::newRow("last of three") << QList<int>{2} << QStringList{u"abc"_s, u"def"_s} << 1 << true;
        QTest::newRow("first of three") << QList<int>{0} << QStringList{u"def"_s, u"ghi"_s} << 0 << true;
        QTest::newRow("middle of three") << QList<int>{1} << QStringList{u"abc"_s, u"ghi"_s} << 1 << true;
        QTest::newRow("every row") << QList<int>{2, 1, 0} << QStringList{} << -1 << false;
        QTest::newRow("nothing selected") << QList<int>{-1} << three << 0 << true;
    }
    void deleteRows()
    {
        QFETCH(QList<int>, selections);
        QFETCH(QStringList, remaining);
        QFETCH(int, selected);
        QFETCH(bool, deleteEnabled);

        MainWindowFixture f;
        QPointer<frmKeyEdit> editor = openEditor(f, three);
        QListWidget *list = child<QListWidget>(editor, "lstKeyWord");
        for (int row : selections) {
            if (row < 0)
                list->clearSelection();
            else
                list->setCurrentRow(row);
            child<QPushButton>(editor, "cmdDelete")->click();
        }
        QCOMPARE(rows(list), remaining);
        QCOMPARE(selectedRow(list), selected);
        QCOMPARE(child<QPushButton>(editor, "cmdDelete")->isEnabled(), deleteEnabled);
        // The history itself waits for OK.
        QCOMPARE(items(child<QComboBox>(f.window.get(), "cboKeyWord")), three);
        delete editor;
    }

    void close_data()
    {
        QTest::addColumn<int>("deletions");       // of the selected first row
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<QString>("shown");

        QTest::newRow("OK, nothing deleted") << 0 << u"OK"_s << three << u"abc"_s;
        QTest::newRow("Enter, nothing deleted") << 0 << u"Enter"_s << three << u"abc"_s;
        QTest::newRow("OK after a deletion") << 1 << u"OK"_s << QStringList{u"def"_s, u"ghi"_s} << u"def"_s;
        QTest::newRow("OK after deleting all") << 3 << u"OK"_s << QStringList{} << QString();
        QTest::newRow("Cancel after deletions") << 2 << u"Cancel"_s << three << u"typed"_s;
        QTest::newRow("Esc after deletions") << 3 << u"Esc"_s << three << u"typed"_s;
    }
    void close()
    {
        QFETCH(int, deletions);
        QFETCH(QString, how);
        QFETCH(QStringList, history);
        QFETCH(QString, shown);

        MainWindowFixture f;
        QPointer<frmKeyEdit> editor = openEditor(f, three);
        QComboBox *box = child<QComboBox>(f.window.get(), "cboKeyWord");
        box->setEditText(u"typed"_s);
        for (int i = 0; i < deletions; ++i)
            child<QPushButton>(editor, "cmdDelete")->click();
        if (how == u"OK"_s)
            child<QPushButton>(editor, "cmdOK")->click();
        else if (how == u"Cancel"_s)
            child<QPushButton>(editor, "cmdCancel")->click();
        else
            QTest::keyClick(child<QListWidget>(editor, "lstKeyWord"), how == u"Enter"_s ? Qt::Key_Return : Qt::Key_Escape);
        QVERIFY(!editor->isVisible());
        QCOMPARE(items(box), history);
        if (!history.isEmpty())
            QCOMPARE(box->currentText(), shown);
        QVERIFY(f.messages.isEmpty());
        QVERIFY(f.store.writes.isEmpty());
        delete editor;
    }

    // Failures are reported under the editor's name and leave it open.
    void failures_data()
    {
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<QString>("handler");
        QTest::newRow("loading an empty history") << QStringList{} << u"Form_Load"_s;
    }
    void failures()
    {
        QFETCH(QStringList, history);
        QFETCH(QString, handler);
        MainWindowFixture f;
        QPointer<frmKeyEdit> editor = openEditor(f, history);
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].title, u"ｴﾗｰ ﾀﾞｲｱﾛｸﾞ"_s);
        QVERIFY2(f.messages[0].prompt.startsWith(u"ﾓｼﾞｭｰﾙ : frmKeyEdit\r\nﾊﾝﾄﾞﾗ  : "_s + handler + u"\r\n"_s),
                 qPrintable(f.messages[0].prompt));
        QVERIFY(editor->isVisible());
        delete editor;
    }
};

QTEST_MAIN(tst_frmKeyEdit)
#include "tst_frmkeyedit.moc"
