#include "core/mdlMain.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

struct Shown
{
    QString prompt;
    int style;
    QString title;
};

class tst_ErrorReport : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_shown.clear();
        mdlMain::setMessageHandler([this](const QString &prompt, int style, const QString &title) {
            m_shown.append({prompt, style, title});
            return int(mdlMain::vbOK);
        });
    }
    void cleanup() { mdlMain::setMessageHandler({}); }

    void message_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("expected");

        QTest::newRow("search handler") << u"frmMain"_s << u"cmdSearch_Click"_s << 5 << u"プロシージャの呼び出しが不正です。"_s
                                        << u"ﾓｼﾞｭｰﾙ : frmMain\r\nﾊﾝﾄﾞﾗ  : cmdSearch_Click\r\nｴﾗｰ No : 5 プロシージャの呼び出しが不正です。"_s;
        QTest::newRow("negative number") << u"frmBrowser"_s << u"Form_Load"_s << -2147467259 << u"x"_s
                                         << u"ﾓｼﾞｭｰﾙ : frmBrowser\r\nﾊﾝﾄﾞﾗ  : Form_Load\r\nｴﾗｰ No : -2147467259 x"_s;
        QTest::newRow("empty description") << u"frmOptions"_s << u"cmdApply_Click"_s << 75 << QString()
                                           << u"ﾓｼﾞｭｰﾙ : frmOptions\r\nﾊﾝﾄﾞﾗ  : cmdApply_Click\r\nｴﾗｰ No : 75 "_s;
        QTest::newRow("zero") << u"frmSearch"_s << u"lstSearchJ_Click"_s << 0 << u"d"_s
                              << u"ﾓｼﾞｭｰﾙ : frmSearch\r\nﾊﾝﾄﾞﾗ  : lstSearchJ_Click\r\nｴﾗｰ No : 0 d"_s;
    }
    void message()
    {
        QFETCH(QString, module);
        QFETCH(QString, handler);
        QFETCH(int, number);
        QFETCH(QString, description);
        QFETCH(QString, expected);

        mdlMain::Error_Report(module, handler, QuorbisError{number, description});
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown[0].prompt, expected);
        QCOMPARE(m_shown[0].prompt.split(u"\r\n"_s).size(), 3);
        QCOMPARE(m_shown[0].title, u"ｴﾗｰ ﾀﾞｲｱﾛｸﾞ"_s);
        QCOMPARE(m_shown[0].style, 0);
    }

    void guardReportsAndCarriesOn()
    {
        int after = 0;
        const bool ok = mdlMain::Guarded(u"frmMain"_s, u"KeyWord_Set_Normal"_s, [&] {
            throw QuorbisError{9, u"インデックスが有効範囲にありません。"_s};
            ++after;
        });
        QVERIFY(!ok);
        QCOMPARE(after, 0);
        QCOMPARE(m_shown.size(), 1);
        QVERIFY(m_shown[0].prompt.startsWith(u"ﾓｼﾞｭｰﾙ : frmMain\r\nﾊﾝﾄﾞﾗ  : KeyWord_Set_Normal\r\nｴﾗｰ No : 9 "_s));
    }

    void guardTurnsForeignFailuresIntoErrors()
    {
        QVERIFY(!mdlMain::Guarded(u"frmMain"_s, u"cmdSearch_Click"_s, [] { throw std::bad_alloc(); }));
        QVERIFY(!mdlMain::Guarded(u"frmMain"_s, u"cmdSearch_Click"_s, [] { throw std::runtime_error("boom"); }));
        QCOMPARE(m_shown.size(), 2);
        QVERIFY(m_shown[0].prompt.endsWith(u"ｴﾗｰ No : 7 メモリが不足しています。"_s));
        QVERIFY(m_shown[1].prompt.endsWith(u" boom"_s));
    }

    void twoFailuresTwoDialogs()
    {
        mdlMain::Guarded(u"frmMain"_s, u"cmdSearch_Click"_s, [] {
            mdlMain::Guarded(u"frmMain"_s, u"KeyWord_Set_And"_s, [] { throw QuorbisError{1, u"a"_s}; });
            throw QuorbisError{2, u"b"_s};
        });
        QCOMPARE(m_shown.size(), 2);
        QVERIFY(m_shown[0].prompt.contains(u"KeyWord_Set_And"_s));
        QVERIFY(m_shown[1].prompt.contains(u"cmdSearch_Click"_s));
    }

    void successReportsNothing()
    {
        QVERIFY(mdlMain::Guarded(u"frmMain"_s, u"HomePage_Set"_s, [] {}));
        QVERIFY(m_shown.isEmpty());
    }

private:
    QList<Shown> m_shown;
};

QTEST_APPLESS_MAIN(tst_ErrorReport)
#include "tst_errorreport.moc"
