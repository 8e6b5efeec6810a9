#include "../common/HttpServer.h"
#include "core/search/SearchQuery.h"
#include "Desktop.h"
#include "QuorbisProcess.h"
#include "UrlNormal.h"

#include <QApplication>

using namespace Qt::Literals::StringLiterals;

// The real program with an engines.ini: repointed engines receive the search
// at their new addresses, the others at the built-in ones.
class tst_E2eEngines : public QObject
{
    Q_OBJECT

private slots:
    void repointedEnginesReceiveTheSearch()
    {
        const QString keyword = u"日本語 abc"_s;
        SearchQuery builtIn;
        builtIn.KeyWord_Set(keyword, ConditionNone);

        // Japanese 0 and overseas 1 moved; Japanese 1 and overseas 0 did not.
        const QList<QByteArray> wanted{
            wireForm("http://moved.example.test/web?q=%93%FA%96%7B%8C%EA%20%61%62%63&src=quorbis"),
            wireForm(builtIn.strSearchURL[0][1].toLatin1()),
            wireForm(builtIn.strSearchURL[1][0].toLatin1()),
            wireForm("http://imported.example.test/find?q=%C6%FC%CB%DC%B8%EC%20abc"),
        };

        HttpServer proxy;
        QList<QByteArray> received;
        QList<QByteArray> unexpected;
        proxy.handler = [&](const QByteArray &target) -> std::optional<HttpServer::Page> {
            if (target.endsWith("/favicon.ico"))
                return std::nullopt;
            (wanted.contains(wireForm(target)) ? received : unexpected).append(wireForm(target));
            return std::nullopt;
        };

        QProcessEnvironment env;
        env.insert(u"QTWEBENGINE_CHROMIUM_FLAGS"_s, u"--proxy-server=http://127.0.0.1:%1"_s.arg(proxy.port()));
        QuorbisProcess quorbis(env);
        // The keyword reaches the box through the stored history (see tst_e2e_search).
        quorbis.writeSettings("[Settings]\nSEngineJ=11\nSEngineW=11\nTargetW=1\nMainLeft=0\nMainTop=0\n"
                              "MainWidth=15000\nMainHeight=9000\nSKeyWord=1\n[Data]\nKeyWord="
                              + keyword.toUtf8() + "\n");
        QFile engines(quorbis.config.path() + u"/Quorbis/engines.ini"_s);
        QVERIFY(engines.open(QIODevice::WriteOnly));
        engines.write("[Japan0]\nQueryNone=http://moved.example.test/web?q={S}&src=quorbis\n"
                      "[World1]\nListCaption=Imported\nQuery=http://imported.example.test/find?q={searchTerms}\n"
                      "Charset=EUC-JP\n");
        engines.close();
        QVERIFY(!quorbis.startAndPressEnter().isEmpty());
        if (!QTest::qWaitFor([&] { return received.size() == wanted.size(); }, 60000)) {
            QFAIL(qPrintable(u"%1 of %2 engine requests arrived; the proxy saw:\n"_s.arg(received.size())
                                 .arg(wanted.size())
                             + proxy.requestList()));
        }
        QList<QByteArray> sortedReceived = received;
        QList<QByteArray> sortedWanted = wanted;
        std::sort(sortedReceived.begin(), sortedReceived.end());
        std::sort(sortedWanted.begin(), sortedWanted.end());
        QCOMPARE(sortedReceived, sortedWanted);
        // Nothing else: no health check, no built-in address of a moved engine.
        QCOMPARE(unexpected, QList<QByteArray>());
    }
};

int main(int argc, char *argv[])
{
    E2e::XServer x;
    QApplication app(argc, argv);
    tst_E2eEngines test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_e2e_engines.moc"
