#include "../../common/FakeBrowser.h"
#include "../../common/HttpServer.h"
#include "../../common/MainWindowFixture.h"
#include "../../common/ModalDriver.h"
#include "../../common/UserInput.h"
#include "gui/enginelist/frmEngineEdit.h"
#include "gui/enginelist/frmSearch.h"
#include "core/engines/NetProbeLoader.h"

#include <QMenu>
#include <QPlainTextEdit>

using namespace Qt::Literals::StringLiterals;

extern "C" NetProbe *quorbis_createNetProbe(QObject *parent);

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(QUORBIS_TEST_DATA "/") + name;
}

QByteArray fixtureBytes(const QString &name)
{
    QFile file(fixture(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Acts on the editor once it is up; a failing check inside leaves no dialog open.
template<typename Act>
std::shared_ptr<bool> whenEditor(Act act)
{
    return whenModal<frmEngineEdit>([act](frmEngineEdit *dialog) {
        act(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
}

// Opens the editor as a person does: ｻｰﾁｴﾝｼﾞﾝ menu by its access key, then E.
template<typename Act>
bool editFromMenu(frmMain *w, Act act)
{
    const auto acted = whenEditor(act);
    UserInput::key(w, Qt::Key_S, Qt::AltModifier);
    if (!QTest::qWaitFor([w] { return child<QMenu>(w, "mnuSearch")->isVisible(); }, 5000))
        return false;
    UserInput::key(child<QMenu>(w, "mnuSearch"), Qt::Key_E);
    return *acted;
}

// Clicks into a field of the dialog and types ASCII, as a person does.
void typeInto(QLineEdit *field, const QString &text)
{
    UserInput::click(field);
    QTest::keyClick(UserInput::windowOf(field), Qt::Key_A, Qt::ControlModifier);
    UserInput::type(field, text);
}

} // namespace

class tst_frmEngineEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setNetProbeFactory(&quorbis_createNetProbe);
        setBrowserWindowFactory(&createFake);
    }

    void editFromTheMenu()
    {
        MainWindowFixture f;
        f.store.values = {{u"Settings/SEngineJ"_s, u"1"_s}};
        frmMain *w = f.start();
        focusKeyWord(w);
        const bool acted = editFromMenu(w, [](frmEngineEdit *dialog) {
            QCOMPARE(dialog->windowTitle(), u"ｴﾝｼﾞﾝの編集"_s);
            QCOMPARE(child<QComboBox>(dialog, "cboSlot")->currentText(), u"日本 0: goo"_s);
            QCOMPARE(child<QLineEdit>(dialog, "txtQueryNone")->text(), QString());
            QVERIFY(child<QLineEdit>(dialog, "txtQueryNone")->placeholderText().startsWith(
                u"http://www.goo.ne.jp/default.asp?MT={E}&WTS=ntt"_s));
            QVERIFY(!child<QPushButton>(dialog, "cmdApply")->isEnabled());
            QVERIFY(!child<QComboBox>(dialog, "cboCharset")->isEnabled()); // no {searchTerms}, no charset to choose
            UserInput::key(dialog, Qt::Key_1, Qt::AltModifier); // the label's access key
            QVERIFY(child<QLineEdit>(dialog, "txtQueryNone")->hasFocus());
            UserInput::type(dialog, u"https://search.example.test/web?q={S}"_s);
            QVERIFY2(child<QPlainTextEdit>(dialog, "txtPreview")->toPlainText().startsWith(
                         u"指定なし: https://search.example.test/web?q=%93%FA%96%7B%8C%EA%20%61%62%63\n"
                         "すべてを含む: http://www.goo.ne.jp/default.asp?MT=%C6%FC%CB%DC%B8%EC%20%61%62%63&"_s),
                     qPrintable(child<QPlainTextEdit>(dialog, "txtPreview")->toPlainText()));
            typeInto(child<QLineEdit>(dialog, "txtListCaption"), u"Example"_s);
            QVERIFY(child<QPushButton>(dialog, "cmdApply")->isEnabled());
            UserInput::click(child<QPushButton>(dialog, "cmdOK"));
        });
        QVERIFY(acted);
        QCOMPARE(f.engines(), QByteArray("[Japan0]\nListCaption=Example\nQueryNone=https://search.example.test/web?q={S}\n"));
        const QListWidgetItem *row = child<QListWidget>(w, "lstSearchJ")->item(0);
        QCOMPARE(row->text(), u"Example"_s);
        QVERIFY(row->font().italic());
        // The next search goes to the new address.
        child<QComboBox>(w, "cboKeyWord")->setFocus();
        UserInput::type(w, u"abc"_s);
        UserInput::key(w, Qt::Key_Return);
        QCOMPARE(resultWindow(w, EngineGroup::Japan, 0)->navigations,
                 QStringList{u"https://search.example.test/web?q=%61%62%63"_s});
    }

    // A right click opens the list's menu on the row under the pointer, without
    // touching the selection; 編集 opens the editor on that engine.
    void contextMenuEditsTheRowUnderThePointer()
    {
        MainWindowFixture f;
        f.store.values = {{u"Settings/SEngineJ"_s, u"10001"_s}};
        frmMain *w = f.start();
        frmSearch *search = child<frmSearch>(w, "frmSearch");
        QVERIFY(QTest::qWaitForWindowExposed(search));
        QListWidget *list = child<QListWidget>(search, "lstSearchW");
        const QPoint row = list->visualItemRect(list->item(3)).center();
        QTest::mouseClick(UserInput::windowOf(list), Qt::RightButton, {}, UserInput::at(list->viewport(), row));
        QTRY_VERIFY(child<QMenu>(search, "mnuList")->isVisible());
        QVERIFY(child<QAction>(search, "mnuListEdit")->isEnabled());
        QCOMPARE(selectedRows(child<QListWidget>(search, "lstSearchJ")), QList<int>({0, 4}));
        QVERIFY(selectedRows(list).isEmpty());
        const auto acted = whenEditor([](frmEngineEdit *dialog) {
            QCOMPARE(child<QComboBox>(dialog, "cboSlot")->currentText(), u"海外 3: HotBot"_s);
            QVERIFY(child<QLineEdit>(dialog, "txtQueryNone")->isVisible());
            QVERIFY(!child<QLineEdit>(dialog, "txtQueryAnd")->isVisible());
            QCOMPARE(child<QLabel>(dialog, "lblQueryNone")->text(), u"検索 URL(&1) :"_s);
            typeInto(child<QLineEdit>(dialog, "txtMenuCaption"), u"Hot"_s);
            UserInput::key(dialog, Qt::Key_Escape); // ｷｬﾝｾﾙ: nothing is kept
        });
        UserInput::key(child<QMenu>(search, "mnuList"), Qt::Key_E);
        QVERIFY(*acted);
        QVERIFY(!QFile::exists(f.enginesFile()));
        QCOMPARE(engineItems(w, EngineGroup::World).at(3)->text(), u"HotBot(&H)"_s);
    }

    void resetToBuiltIn()
    {
        MainWindowFixture f;
        f.writeEngines("; mine\n[Japan0]\nListCaption=Example\nFuture=kept until reset\n[Japan1]\nListCaption=Y\n");
        frmMain *w = f.start();
        QCOMPARE(child<QListWidget>(w, "lstSearchJ")->item(0)->text(), u"Example"_s);
        const auto acted = whenEditor([](frmEngineEdit *dialog) {
            QCOMPARE(child<QLineEdit>(dialog, "txtListCaption")->text(), u"Example"_s);
            QVERIFY(child<QLabel>(dialog, "lblProblems")->text().contains(u"Future を無視しました"_s));
            UserInput::click(child<QPushButton>(dialog, "cmdReset"));
            QCOMPARE(child<QLineEdit>(dialog, "txtListCaption")->text(), QString());
            QVERIFY(child<QLabel>(dialog, "lblProblems")->text().isEmpty());
            UserInput::click(child<QPushButton>(dialog, "cmdOK"));
        });
        child<QAction>(w, "mnuSearchEdit")->trigger();
        QVERIFY(*acted);
        QCOMPARE(f.engines(), QByteArray("; mine\n[Japan1]\nListCaption=Y\n"));
        QCOMPARE(child<QListWidget>(w, "lstSearchJ")->item(0)->text(), u"goo"_s);
        QVERIFY(!child<QListWidget>(w, "lstSearchJ")->item(0)->font().italic());
    }

    // The editor has no field for ResultLinks: saving an engine keeps it, and
    // an overseas slot shows it in none of the query fields.
    void resultLinksStayAsWritten()
    {
        MainWindowFixture f;
        f.writeEngines("[World0]\nResultLinks=#results li > a\n");
        frmMain *w = f.start();
        frmSearch *search = child<frmSearch>(w, "frmSearch");
        QVERIFY(QTest::qWaitForWindowExposed(search));
        QListWidget *list = child<QListWidget>(search, "lstSearchW");
        const QPoint row = list->visualItemRect(list->item(0)).center();
        QTest::mouseClick(UserInput::windowOf(list), Qt::RightButton, {}, UserInput::at(list->viewport(), row));
        QTRY_VERIFY(child<QMenu>(search, "mnuList")->isVisible());
        const auto acted = whenEditor([](frmEngineEdit *dialog) {
            QCOMPARE(child<QComboBox>(dialog, "cboSlot")->currentText(), u"海外 0: WebCrawler (変更あり)"_s);
            for (const char *field : {"txtQueryNone", "txtQueryAnd", "txtQueryOr"})
                QVERIFY(!child<QLineEdit>(dialog, field)->text().contains(u"#results"_s));
            QVERIFY(!child<QLineEdit>(dialog, "txtQueryOr")->isVisible());
            QVERIFY(child<QLabel>(dialog, "lblProblems")->text().isEmpty());
            typeInto(child<QLineEdit>(dialog, "txtListCaption"), u"Crawler"_s);
            UserInput::click(child<QPushButton>(dialog, "cmdOK"));
        });
        UserInput::key(child<QMenu>(search, "mnuList"), Qt::Key_E);
        QVERIFY(*acted);
        QCOMPARE(f.engines(), QByteArray("[World0]\nResultLinks=#results li > a\nListCaption=Crawler\n"));
    }

    // A value the program cannot use is kept as written, and the reason shown.
    void invalidValueShowsWhy()
    {
        MainWindowFixture f;
        frmMain *w = f.start();
        const auto acted = whenEditor([](frmEngineEdit *dialog) {
            typeInto(child<QLineEdit>(dialog, "txtHome"), u"not a url"_s);
            QVERIFY(child<QLabel>(dialog, "lblProblems")->text().startsWith(u"Home を無視しました"_s));
            QVERIFY(child<QPlainTextEdit>(dialog, "txtPreview")->toPlainText().endsWith(u"ﾎｰﾑ: http://www.goo.ne.jp"_s));
            UserInput::click(child<QPushButton>(dialog, "cmdOK"));
        });
        child<QAction>(w, "mnuSearchEdit")->trigger();
        QVERIFY(*acted);
        QCOMPARE(f.engines(), QByteArray("[Japan0]\nHome=not a url\n"));
        QVERIFY(child<QListWidget>(w, "lstSearchJ")->item(0)->toolTip().startsWith(u"Home を無視しました"_s));
    }

    void importFromFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("caption");  // empty: refused
        QTest::addColumn<QString>("charset");
        QTest::addColumn<QString>("message");
        QTest::newRow("UTF-8") << u"opensearch/utf8.xml"_s << u"例の検索"_s << u"UTF-8"_s << QString();
        QTest::newRow("Shift_JIS") << u"opensearch/sjis.xml"_s << u"日本の検索"_s << u"Shift_JIS"_s << QString();
        QTest::newRow("EUC-JP") << u"opensearch/eucjp.xml"_s << u"A&B 検索"_s << u"EUC-JP"_s << QString();
        QTest::newRow("malformed") << u"opensearch/malformed.xml"_s << QString() << QString()
                                   << u"XML として正しくないため読めません (5 行目)。"_s;
        QTest::newRow("POST only") << u"opensearch/post.xml"_s << QString() << QString()
                                   << u"GET で結果の HTML を返す検索 URL (Url type=\"text/html\") がありません。"_s;
        QTest::newRow("unknown charset")
            << u"opensearch/unknown-charset.xml"_s << QString() << QString()
            << u"文字ｺｰﾄﾞ「KOI8-R」では送れません (使えるのは UTF-8, Shift_JIS, EUC-JP, ISO-2022-JP)。"_s;
        QTest::newRow("no such file") << u"opensearch/none.xml"_s << QString() << QString() << u"ﾌｧｲﾙを読めません。"_s;
        // Imported, with the name cut and the person told.
        QTest::newRow("long name") << u"opensearch/long-name.xml"_s << QString(38, u'長') + u"…"_s << u"UTF-8"_s
                                   << u"名前 (ShortName) が 58 文字と長いため、40 文字に切り詰めました。"_s;
    }
    void importFromFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, caption);
        QFETCH(QString, charset);
        QFETCH(QString, message);
        MainWindowFixture f;
        f.writeEngines("[World2]\nWindowCaption=before\n");
        frmMain *w = f.start();
        const auto acted = whenEditor([&](frmEngineEdit *dialog) {
            QCOMPARE(child<QLineEdit>(dialog, "txtWindowCaption")->text(), u"before"_s);
            typeInto(child<QLineEdit>(dialog, "txtImport"), fixture(file));
            UserInput::click(child<QPushButton>(dialog, "cmdImport"));
            if (caption.isEmpty()) {
                QCOMPARE(f.messages.size(), 1);
                QVERIFY2(f.messages[0].prompt.startsWith(message), qPrintable(f.messages[0].prompt));
                QCOMPARE(f.messages[0].title, u"ｴﾝｼﾞﾝの編集"_s);
                QCOMPARE(child<QLineEdit>(dialog, "txtWindowCaption")->text(), u"before"_s); // nothing changed
                QCOMPARE(child<QLineEdit>(dialog, "txtQueryNone")->text(), QString());
                QVERIFY(!child<QPushButton>(dialog, "cmdApply")->isEnabled());
            } else {
                QCOMPARE(f.messages.size(), message.isEmpty() ? 0 : 1);
                if (!message.isEmpty()) {
                    QVERIFY2(f.messages[0].prompt.startsWith(message), qPrintable(f.messages[0].prompt));
                    const auto *slot = child<QComboBox>(dialog, "cboSlot");
                    QCOMPARE(slot->itemData(slot->currentIndex(), Qt::ToolTipRole).toString(),
                             QString(38, u'長') + u"😀の名前がとても長い検索サイト ＡＢＣ"_s);
                }
                QCOMPARE(child<QLineEdit>(dialog, "txtListCaption")->text(), caption);
                QCOMPARE(child<QLineEdit>(dialog, "txtWindowCaption")->text(), caption);
                QCOMPARE(child<QComboBox>(dialog, "cboCharset")->currentText(), charset);
                QVERIFY(child<QComboBox>(dialog, "cboCharset")->isEnabled());
                QVERIFY(child<QLineEdit>(dialog, "txtQueryNone")->text().contains(u"{searchTerms}"_s));
                QVERIFY(child<QLabel>(dialog, "lblProblems")->text().isEmpty());
            }
            UserInput::click(child<QPushButton>(dialog, "cmdOK"));
        });
        // Opened on the overseas engine the list shows under the pointer.
        frmSearch *search = child<frmSearch>(w, "frmSearch");
        const QPoint row = child<QListWidget>(search, "lstSearchW")->visualItemRect(child<QListWidget>(search, "lstSearchW")->item(2)).center();
        QTest::mouseClick(UserInput::windowOf(search), Qt::RightButton, {},
                          UserInput::at(child<QListWidget>(search, "lstSearchW")->viewport(), row));
        QTRY_VERIFY(child<QMenu>(search, "mnuList")->isVisible());
        UserInput::key(child<QMenu>(search, "mnuList"), Qt::Key_E);
        QVERIFY(*acted);
        if (caption.isEmpty()) {
            QCOMPARE(f.engines(), QByteArray("[World2]\nWindowCaption=before\n"));
        } else {
            QCOMPARE(child<QListWidget>(search, "lstSearchW")->item(2)->text(), caption);
            // Kept in engines.ini; UTF-8 is the default, written as nothing.
            QCOMPARE(f.engines().contains(QByteArray("Charset=" + charset.toLatin1() + '\n')), charset != u"UTF-8"_s);
            QCOMPARE(f.engines().contains("Charset="), charset != u"UTF-8"_s);
        }
    }

    // An overseas engine that sends each condition its own way: the preview shows
    // each, and an imported description replaces them all.
    void overseasConditions()
    {
        MainWindowFixture f;
        f.writeEngines("[World3]\nQuery=https://w.example.test/?q={T}\nQueryOr=https://w.example.test/?q={T:OR}\n"
                       "Colour=red\n");
        frmMain *w = f.start();
        const auto acted = whenEditor([&](frmEngineEdit *dialog) {
            const QString preview = child<QPlainTextEdit>(dialog, "txtPreview")->toPlainText();
            QVERIFY2(preview.contains(u"指定なし: https://w.example.test/?q=%E6%97%A5%E6%9C%AC%E8%AA%9E%20abc\n"_s),
                     qPrintable(preview));
            QVERIFY2(preview.contains(u"いずれか含む: https://w.example.test/?q=%E6%97%A5%E6%9C%AC%E8%AA%9E%20OR%20abc\n"_s),
                     qPrintable(preview));
            typeInto(child<QLineEdit>(dialog, "txtImport"), fixture(u"opensearch/utf8.xml"_s));
            UserInput::click(child<QPushButton>(dialog, "cmdImport"));
            QVERIFY(!child<QPlainTextEdit>(dialog, "txtPreview")->toPlainText().contains(u"いずれか含む"_s));
            UserInput::click(child<QPushButton>(dialog, "cmdOK"));
        });
        frmSearch *search = child<frmSearch>(w, "frmSearch");
        QListWidget *list = child<QListWidget>(search, "lstSearchW");
        QTest::mouseClick(UserInput::windowOf(search), Qt::RightButton, {},
                          UserInput::at(list->viewport(), list->visualItemRect(list->item(3)).center()));
        QTRY_VERIFY(child<QMenu>(search, "mnuList")->isVisible());
        UserInput::key(child<QMenu>(search, "mnuList"), Qt::Key_E);
        QVERIFY(*acted);
        const QByteArray saved = f.engines();
        QVERIFY2(!saved.contains("w.example.test"), saved.constData());
        QVERIFY(saved.contains("Query=") && saved.contains("Colour=red\n"));
    }

    void importFromAddress()
    {
        HttpServer server;
        HttpServer::Page description;
        description.body = fixtureBytes(u"opensearch/sjis.xml"_s);
        description.contentType = "application/opensearchdescription+xml";
        server.pages["/sjis.xml"] = description;
        server.pages["/moved.xml"] = HttpServer::redirect("/sjis.xml");
        HttpServer::Page gone;
        gone.status = "404 Not Found";
        server.pages["/gone.xml"] = gone;
        MainWindowFixture f;
        frmMain *w = f.start();
        const auto acted = whenEditor([&](frmEngineEdit *dialog) {
            typeInto(child<QLineEdit>(dialog, "txtImport"), server.base() + u"/gone.xml"_s);
            UserInput::click(child<QPushButton>(dialog, "cmdImport"));
            QTRY_COMPARE(f.messages.size(), 1);
            QVERIFY2(f.messages[0].prompt.startsWith(u"OpenSearch 記述を取得できません。"_s),
                     qPrintable(f.messages[0].prompt));
            QCOMPARE(child<QLineEdit>(dialog, "txtListCaption")->text(), QString());

            typeInto(child<QLineEdit>(dialog, "txtImport"), server.base() + u"/moved.xml"_s);
            UserInput::click(child<QPushButton>(dialog, "cmdImport"));
            QTRY_COMPARE(child<QLineEdit>(dialog, "txtListCaption")->text(), u"日本の検索"_s);
            QCOMPARE(child<QLineEdit>(dialog, "txtQueryAnd")->text(), u"http://sjis.example.test/s?p=1&k={searchTerms}"_s);
            QCOMPARE(f.messages.size(), 1);
            UserInput::key(dialog, Qt::Key_Escape);
        });
        child<QAction>(w, "mnuSearchEdit")->trigger();
        QVERIFY(*acted);
        QCOMPARE(server.count("/sjis.xml"), 1);
        QVERIFY(!QFile::exists(f.enginesFile()));
    }

    // Slots edited one after the other are all written by one OK.
    void severalSlotsAtOnce()
    {
        MainWindowFixture f;
        frmMain *w = f.start();
        const auto acted = whenEditor([](frmEngineEdit *dialog) {
            typeInto(child<QLineEdit>(dialog, "txtListCaption"), u"First"_s);
            UserInput::key(dialog, Qt::Key_N, Qt::AltModifier); // to the engine box
            QVERIFY(child<QComboBox>(dialog, "cboSlot")->hasFocus());
            UserInput::key(dialog, Qt::Key_End);
            QCOMPARE(child<QComboBox>(dialog, "cboSlot")->currentText(), u"海外 13: Tech Web"_s);
            QCOMPARE(child<QLineEdit>(dialog, "txtListCaption")->text(), QString());
            typeInto(child<QLineEdit>(dialog, "txtListCaption"), u"Last"_s);
            UserInput::key(dialog, Qt::Key_N, Qt::AltModifier);
            UserInput::key(dialog, Qt::Key_Home);
            QCOMPARE(child<QLineEdit>(dialog, "txtListCaption")->text(), u"First"_s);
            QCOMPARE(child<QComboBox>(dialog, "cboSlot")->itemText(31), u"海外 13: Last (変更あり)"_s);
            UserInput::click(child<QPushButton>(dialog, "cmdApply"));
            QVERIFY(!child<QPushButton>(dialog, "cmdApply")->isEnabled());
            UserInput::click(child<QPushButton>(dialog, "cmdCancel"));
        });
        child<QAction>(w, "mnuSearchEdit")->trigger();
        QVERIFY(*acted);
        QCOMPARE(f.engines(), QByteArray("[Japan0]\nListCaption=First\n\n[World13]\nListCaption=Last\n"));
    }
};

QTEST_MAIN(tst_frmEngineEdit)
#include "tst_frmengineedit.moc"
