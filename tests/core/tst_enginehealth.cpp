#include "core/engines/EngineHealth.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(ProbeFailure)
Q_DECLARE_METATYPE(HealthClass)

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
};

QTEST_APPLESS_MAIN(tst_EngineHealth)
#include "tst_enginehealth.moc"
