#include "core/browser/LoadOutcome.h"
#include "core/engines/EngineDefinitions.h"
#include "core/engines/EngineHealth.h"
#include "core/search/SearchTally.h"

#include <QFile>
#include <QTemporaryDir>

#include <QTest>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(ProbeFailure)
Q_DECLARE_METATYPE(HealthClass)
Q_DECLARE_METATYPE(LoadEnd::Status)
Q_DECLARE_METATYPE(LoadEnd::Domain)

class tst_EngineHealth : public QObject
{
    Q_OBJECT

private slots:
    void classify_data()
    {
        QTest::addColumn<ProbeFailure>("failure");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("location");
        QTest::addColumn<HealthClass>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("200") << ProbeFailure::None << 200 << QString() << HealthClass::Ok << u"正常 (200)"_s;
        QTest::newRow("204") << ProbeFailure::None << 204 << QString() << HealthClass::Ok << u"正常 (204)"_s;
        QTest::newRow("redirect to another host")
            << ProbeFailure::None << 301 << u"https://new.example.test/find"_s << HealthClass::Moved
            << u"移転 (301) → https://new.example.test/find"_s;
        QTest::newRow("redirect on the same host")
            << ProbeFailure::None << 302 << u"/index.html"_s << HealthClass::Ok
            << u"正常 (302) → http://old.example.test/index.html"_s;
        QTest::newRow("same host, other case, https")
            << ProbeFailure::None << 308 << u"https://OLD.example.test/"_s << HealthClass::Ok
            << u"正常 (308) → https://old.example.test/"_s;
        QTest::newRow("304 without target") << ProbeFailure::None << 304 << QString() << HealthClass::HttpError
                                            << u"HTTP ｴﾗｰ 304"_s;
        QTest::newRow("404 with an error from the network layer")
            << ProbeFailure::Other << 404 << QString() << HealthClass::HttpError << u"HTTP ｴﾗｰ 404"_s;
        QTest::newRow("503") << ProbeFailure::None << 503 << QString() << HealthClass::HttpError << u"HTTP ｴﾗｰ 503"_s;
        QTest::newRow("silence") << ProbeFailure::Timeout << 0 << QString() << HealthClass::Timeout << u"応答なし"_s;
        QTest::newRow("unknown host") << ProbeFailure::HostNotFound << 0 << QString() << HealthClass::NoHost
                                      << u"名前解決できない"_s;
        QTest::newRow("refused") << ProbeFailure::Refused << 0 << QString() << HealthClass::Refused << u"接続拒否"_s;
        QTest::newRow("closed without an answer")
            << ProbeFailure::Closed << 0 << QString() << HealthClass::Refused << u"接続拒否"_s;
        QTest::newRow("other") << ProbeFailure::Other << 0 << QString() << HealthClass::OtherError
                               << u"通信ｴﾗｰ (SSL handshake failed)"_s;
    }
    void classify()
    {
        QFETCH(ProbeFailure, failure);
        QFETCH(int, status);
        QFETCH(QString, location);
        QFETCH(HealthClass, kind);
        QFETCH(QString, text);
        const ProbeOutcome outcome = ClassifyProbe(QUrl(u"http://old.example.test/search?q=1"_s), failure, status,
                                                   location, u"SSL handshake failed"_s);
        QCOMPARE(outcome.kind, kind);
        QCOMPARE(OutcomeText(outcome), text);
        // What engines.ini keeps reads back the same.
        QCOMPARE(OutcomeFromToken(OutcomeToken(outcome)), std::optional<ProbeOutcome>(outcome));
    }

    void unreadableTokens_data()
    {
        QTest::addColumn<QString>("token");
        QTest::newRow("empty") << QString();
        QTest::newRow("unknown class") << u"fine 200"_s;
    }
    void unreadableTokens()
    {
        QFETCH(QString, token);
        QVERIFY(!OutcomeFromToken(token));
    }

    void overallIsTheWorse()
    {
        EngineHealth health;
        health.home = {HealthClass::Ok, 200, {}, {}};
        health.query = {HealthClass::Moved, 301, u"http://b.example.test/"_s, {}};
        QCOMPARE(health.overall(), HealthClass::Moved);
        health.home.kind = HealthClass::Timeout;
        QCOMPARE(health.overall(), HealthClass::Timeout);
    }

    // How a result window's search page ended, as the browser reports it.
    void classifyLoad_data()
    {
        QTest::addColumn<LoadEnd::Status>("status");
        QTest::addColumn<LoadEnd::Domain>("domain");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("url"); // where it ended
        QTest::addColumn<HealthClass>("kind");
        QTest::addColumn<QString>("text");
        using S = LoadEnd::Status;
        using D = LoadEnd::Domain;
        const QString search = u"https://search.example.co.jp/find?q=1"_s;
        QTest::newRow("shown") << S::Succeeded << D::HttpStatus << 200 << search << HealthClass::Ok << u"表示 (1.2 秒)"_s;
        QTest::newRow("shown from another host of the site")
            << S::Succeeded << D::HttpStatus << 200 << u"https://www.example.co.jp/r"_s << HealthClass::Ok
            << u"表示 (1.2 秒)"_s;
        QTest::newRow("ended on another site")
            << S::Succeeded << D::HttpStatus << 200 << u"https://parked.example.test/"_s << HealthClass::Moved
            << u"移転 → parked.example.test"_s;
        QTest::newRow("same name under another country code")
            << S::Succeeded << D::HttpStatus << 200 << u"https://www.example.com/"_s << HealthClass::Moved
            << u"移転 → www.example.com"_s;
        QTest::newRow("404 with the server's page")
            << S::Failed << D::HttpStatus << 404 << search << HealthClass::HttpError << u"HTTP ｴﾗｰ 404"_s;
        QTest::newRow("503") << S::Failed << D::HttpStatus << 503 << search << HealthClass::HttpError << u"HTTP ｴﾗｰ 503"_s;
        QTest::newRow("name not resolved")
            << S::Failed << D::Connection << -105 << search << HealthClass::NoHost << u"名前解決できない"_s;
        QTest::newRow("resolver failed") << S::Failed << D::Dns << -137 << search << HealthClass::NoHost << u"名前解決できない"_s;
        QTest::newRow("refused") << S::Failed << D::Connection << -102 << search << HealthClass::Refused << u"接続拒否"_s;
        QTest::newRow("closed without an answer")
            << S::Failed << D::Http << -324 << search << HealthClass::Refused << u"接続拒否"_s;
        QTest::newRow("the browser's time-out")
            << S::Failed << D::Connection << -118 << search << HealthClass::Timeout << u"応答なし"_s;
        QTest::newRow("certificate") << S::Failed << D::Certificate << -202 << search << HealthClass::Certificate
                                     << u"証明書ｴﾗｰ (net::ERR_X)"_s;
        QTest::newRow("other") << S::Failed << D::Connection << -101 << search << HealthClass::OtherError
                               << u"通信ｴﾗｰ (net::ERR_X)"_s;
        QTest::newRow("stopped") << S::Stopped << D::None << 0 << search << HealthClass::OtherError
                                 << u"通信ｴﾗｰ (中止しました)"_s;
    }
    void classifyLoad()
    {
        QFETCH(LoadEnd::Status, status);
        QFETCH(LoadEnd::Domain, domain);
        QFETCH(int, code);
        QFETCH(QString, url);
        QFETCH(HealthClass, kind);
        QFETCH(QString, text);
        const LoadEnd end{status, domain, code, QUrl(url), u"net::ERR_X"_s};
        QVERIFY(!LoadWasReplaced(end));
        SearchOutcome outcome;
        outcome.outcome = ClassifyLoad(QUrl(u"https://search.example.co.jp/find?q=1"_s), end);
        if (!outcome.failed())
            outcome.elapsedMs = 1234;
        QCOMPARE(outcome.outcome.kind, kind);
        QCOMPARE(SearchOutcomeText(outcome), text);
        QCOMPARE(OutcomeFromToken(OutcomeToken(outcome.outcome)), std::optional<ProbeOutcome>(outcome.outcome));
    }

    void replacedNavigationIsNoEnd()
    {
        QVERIFY(LoadWasReplaced({LoadEnd::Status::Failed, LoadEnd::Domain::Connection, -3, {}, {}}));
        QVERIFY(!LoadWasReplaced({LoadEnd::Status::Failed, LoadEnd::Domain::Connection, -102, {}, {}}));
    }

    void sites_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("site");
        QTest::newRow("two labels") << u"duckduckgo.com"_s << u"duckduckgo.com"_s;
        QTest::newRow("three labels") << u"search.brave.com"_s << u"brave.com"_s;
        QTest::newRow("co.jp") << u"search.yahoo.co.jp"_s << u"yahoo.co.jp"_s;
        QTest::newRow("co.jp itself") << u"yahoo.co.jp"_s << u"yahoo.co.jp"_s;
        QTest::newRow("ac.jp, case and dot") << u"WWW.Kyoto-U.AC.JP."_s << u"kyoto-u.ac.jp"_s;
        QTest::newRow("not a generic second level") << u"ja.wikipedia.org"_s << u"wikipedia.org"_s;
        QTest::newRow("address") << u"127.0.0.1"_s << u"127.0.0.1"_s;
        QTest::newRow("IPv6 address") << u"::1"_s << u"::1"_s;
    }
    void sites()
    {
        QFETCH(QString, host);
        QFETCH(QString, site);
        QCOMPARE(SiteOfHost(host), site);
    }

    // The windows of a search until every one has ended.
    void tally()
    {
        SearchTally tally;
        QVERIFY(!tally.complete());
        tally.start({{EngineGroup::Japan, 0}, {EngineGroup::Japan, 3}, {EngineGroup::World, 1}},
                    QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
        SearchOutcome shown;
        shown.elapsedMs = 800;
        SearchOutcome gone;
        gone.outcome = {HealthClass::HttpError, 404, {}, {}};
        SearchOutcome waiting;
        waiting.outcome.kind = HealthClass::Timeout;
        waiting.provisional = true;
        QVERIFY(tally.record(EngineGroup::Japan, 0, shown));
        QVERIFY(!tally.record(EngineGroup::Japan, 0, shown));
        QVERIFY(!tally.record(EngineGroup::Japan, 1, gone)); // not of this search
        QVERIFY(tally.record(EngineGroup::World, 1, waiting));
        QVERIFY(!tally.complete());
        QVERIFY(tally.record(EngineGroup::Japan, 3, gone));
        QVERIFY(tally.complete());
        QCOMPARE(tally.summary(), u"3 件中 1 件表示、2 件失敗"_s);
        // The page that counted as 応答なし loads after all.
        QVERIFY(tally.record(EngineGroup::World, 1, shown));
        QCOMPARE(tally.summary(), u"3 件中 2 件表示、1 件失敗"_s);
        // A window closed before its page ended leaves the count.
        tally.start({{EngineGroup::Japan, 0}, {EngineGroup::Japan, 3}}, QDateTime::currentDateTime());
        QVERIFY(tally.record(EngineGroup::Japan, 3, gone));
        SearchOutcome withdrawn;
        withdrawn.withdrawn = true;
        QVERIFY(tally.record(EngineGroup::Japan, 0, withdrawn));
        QVERIFY(tally.complete());
        QCOMPARE(tally.summary(), u"1 件中 0 件表示、1 件失敗"_s);
    }

    // The last search is kept beside the last check; the engine list marks the newer of the two.
    void searchKeptBesideTheCheck()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"engines.ini"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Check.Japan2]\nDate=2026-12-13T08:00:00\nHome=ok 200\nQuery=ok 200\n");
        file.close();
        EngineDefinitions definitions;
        definitions.read(path);
        QCOMPARE(definitions.slot(EngineGroup::Japan, 2).markClass(), std::optional<HealthClass>(HealthClass::Ok));

        SearchOutcome gone;
        gone.outcome = {HealthClass::HttpError, 503, {}, {}};
        SearchOutcome shown;
        shown.outcome.httpStatus = 200;
        shown.elapsedMs = 1500;
        const QDateTime searched(QDate(2026, 12, 13), QTime(9, 30));
        definitions.writeSearchOutcomes({{EngineGroup::Japan, 2, {searched, gone}}, {EngineGroup::World, 4, {searched, shown}}});
        EngineDefinitions again;
        again.read(path);
        const EngineSlot &japan2 = again.slot(EngineGroup::Japan, 2);
        QVERIFY(japan2.health);
        QCOMPARE(japan2.markClass(), std::optional<HealthClass>(HealthClass::HttpError));
        QVERIFY2(japan2.toolTip().endsWith(u"\n検索 2026/12/13 09:30: HTTP ｴﾗｰ 503"_s), qPrintable(japan2.toolTip()));
        QCOMPARE(again.slot(EngineGroup::World, 4).lastSearch->outcome, shown);
        QCOMPARE(again.slot(EngineGroup::World, 4).toolTip(), u"検索 2026/12/13 09:30: 表示 (1.5 秒)"_s);
        // A later check counts over the earlier search.
        EngineHealth checked{QDateTime(QDate(2026, 12, 13), QTime(10, 0)), {HealthClass::Ok, 200, {}, {}},
                             {HealthClass::Ok, 200, {}, {}}};
        again.writeHealth({{EngineGroup::Japan, 2, checked}});
        QCOMPARE(again.slot(EngineGroup::Japan, 2).markClass(), std::optional<HealthClass>(HealthClass::Ok));
        QVERIFY(again.slot(EngineGroup::Japan, 2).lastSearch);
    }
};

QTEST_APPLESS_MAIN(tst_EngineHealth)
#include "tst_enginehealth.moc"
