#include "core/system/SystemSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString fixture = QStringLiteral(QUORBIS_TEST_DATA "/system-settings.ini");
const QString msinfoKey = u"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"_s;
} // namespace

class tst_SystemSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_installed = SystemSettings::fileName(); }
    void init() { SystemSettings::setFileName(fixture); }
    void cleanupTestCase() { SystemSettings::setFileName(m_installed); }

    void getKeyValue_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("valueName");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("text");

        const QString location = u"SOFTWARE\\Microsoft\\Shared Tools Location"_s;
        const QString child = u"SOFTWARE\\Quorbis\\Parent\\Child"_s;
        QTest::newRow("string") << msinfoKey << u"PATH"_s << true << u"/opt/sysinfo/bin/sysinfo tool"_s;
        QTest::newRow("string, spaces around the name") << location << u"MSINFO"_s << true << u"/opt/sysinfo"_s;
        QTest::newRow("string, Japanese") << msinfoKey << u"Japanese"_s << true << u"/opt/システム情報/tool"_s;
        QTest::newRow("empty string") << msinfoKey << u"Empty"_s << true << QString();
        QTest::newRow("number") << msinfoKey << u"Count"_s << true << u"&h1F"_s;
        QTest::newRow("number with zero bytes") << msinfoKey << u"Wide"_s << true << u"&h10000"_s;
        QTest::newRow("other type keeps the text") << msinfoKey << u"Blob"_s << true << u"as it came"_s;
        QTest::newRow("names ignore case") << u"software\\microsoft\\SHARED TOOLS\\msinfo"_s << u"path"_s << true
                                           << u"/opt/sysinfo/bin/sysinfo tool"_s;
        QTest::newRow("unnamed value") << child << QString() << true << u"unnamed"_s;
        QTest::newRow("missing key") << u"SOFTWARE\\Microsoft\\Shared Tools\\Nothing"_s << u"PATH"_s << false
                                     << QString();
        QTest::newRow("missing value") << msinfoKey << u"Nothing"_s << false << QString();
        QTest::newRow("value of another key") << location << u"PATH"_s << false << QString();
        QTest::newRow("key above the sections") << u"SOFTWARE\\Quorbis"_s << u"Broken"_s << false << QString();
        QTest::newRow("unreadable number") << child << u"Broken"_s << false << QString();
        QTest::newRow("no type tag") << child << u"Untyped"_s << false << QString();
        QTest::newRow("forward slashes are no separators") << u"SOFTWARE/Microsoft/Shared Tools/MSINFO"_s
                                                           << u"PATH"_s << false << QString();
    }
    void getKeyValue()
    {
        QFETCH(QString, key);
        QFETCH(QString, valueName);
        QFETCH(bool, result);
        QFETCH(QString, text);
        QString value = u"as it came"_s;
        QCOMPARE(GetKeyValue(HKEY_LOCAL_MACHINE, key, valueName, value), result);
        QCOMPARE(value, text);
    }

    void missingFile()
    {
        const QTemporaryDir dir;
        SystemSettings::setFileName(dir.filePath(u"none.ini"_s));
        QString value = u"as it came"_s;
        QVERIFY(!GetKeyValue(HKEY_LOCAL_MACHINE, msinfoKey, u"PATH"_s, value));
        QCOMPARE(value, QString());
    }

    // The value, its terminating zero included, has to fit 1024 bytes.
    void bufferSize_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("result");
        QTest::newRow("1023 bytes") << 1023 << true;
        QTest::newRow("1024 bytes") << 1024 << false;
    }
    void bufferSize()
    {
        QFETCH(int, length);
        QFETCH(bool, result);
        const QTemporaryDir dir;
        QFile file(dir.filePath(u"long.ini"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray text(length, 'x');
        file.write("[" + msinfoKey.toUtf8() + "]\nPATH=sz:" + text + '\n');
        file.close();
        SystemSettings::setFileName(file.fileName());
        QString value;
        QCOMPARE(GetKeyValue(HKEY_LOCAL_MACHINE, msinfoKey, u"PATH"_s, value), result);
        QCOMPARE(value, result ? QString::fromLatin1(text) : QString());
    }

    void handles()
    {
        HKEY parent = 1;
        QCOMPARE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Nothing"_s, 0, 0x2003F, parent), ERROR_FILE_NOT_FOUND);
        QCOMPARE(parent, HKEY(0));
        QCOMPARE(RegCloseKey(parent), ERROR_INVALID_HANDLE);

        QCOMPARE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft"_s, 0, 0x2003F, parent), ERROR_SUCCESS);
        HKEY child = 0;
        QCOMPARE(RegOpenKeyExA(parent, u"Shared Tools\\MSINFO"_s, 0, 0x2003F, child), ERROR_SUCCESS);
        QVERIFY(child != parent);
        QCOMPARE(RegCloseKey(parent), ERROR_SUCCESS);
        QCOMPARE(RegCloseKey(parent), ERROR_INVALID_HANDLE);

        // A size query, a short buffer, then a buffer that fits exactly.
        const QByteArray path = "/opt/sysinfo/bin/sysinfo tool";
        quint32 type = 0;
        quint32 size = 0;
        QCOMPARE(RegQueryValueExA(child, u"PATH"_s, 0, type, nullptr, size), ERROR_SUCCESS);
        QCOMPARE(type, quint32(REG_SZ));
        QCOMPARE(size, quint32(path.size() + 1));
        QByteArray buffer(int(size), '#');
        size = quint32(path.size());
        QCOMPARE(RegQueryValueExA(child, u"PATH"_s, 0, type, buffer.data(), size), ERROR_MORE_DATA);
        QCOMPARE(size, quint32(path.size() + 1));
        QCOMPARE(RegQueryValueExA(child, u"PATH"_s, 0, type, buffer.data(), size), ERROR_SUCCESS);
        QCOMPARE(buffer, path + '\0');
        QCOMPARE(RegQueryValueExA(child, u"PATH"_s, 1, type, buffer.data(), size), ERROR_INVALID_PARAMETER);

        char number[4] = {};
        size = sizeof number;
        QCOMPARE(RegQueryValueExA(child, u"Count"_s, 0, type, number, size), ERROR_SUCCESS);
        QCOMPARE(type, quint32(REG_DWORD));
        QCOMPARE(QByteArray(number, 4), QByteArray("\x1f\0\0\0", 4));

        QCOMPARE(RegCloseKey(child), ERROR_SUCCESS);
        QCOMPARE(RegQueryValueExA(child, u"PATH"_s, 0, type, buffer.data(), size), ERROR_INVALID_HANDLE);
        HKEY orphan = 0;
        QCOMPARE(RegOpenKeyExA(child, u"Anything"_s, 0, 0x2003F, orphan), ERROR_INVALID_HANDLE);
    }

    // An open key keeps what the file said when it was opened; the next open reads anew.
    void readAtOpen()
    {
        const QTemporaryDir dir;
        QFile file(dir.filePath(u"changing.ini"_s));
        const auto write = [&file](const QByteArray &path) {
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("[SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\r\nPATH=sz:" + path + "\r\n");
            file.close();
        };
        write("/first");
        SystemSettings::setFileName(file.fileName());
        HKEY key = 0;
        QCOMPARE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, msinfoKey, 0, 0x2003F, key), ERROR_SUCCESS);
        write("/second");
        char buffer[16] = {};
        quint32 size = sizeof buffer;
        quint32 type = 0;
        QCOMPARE(RegQueryValueExA(key, u"PATH"_s, 0, type, buffer, size), ERROR_SUCCESS);
        QCOMPARE(QByteArray(buffer), QByteArray("/first"));
        RegCloseKey(key);
        QString value;
        QVERIFY(GetKeyValue(HKEY_LOCAL_MACHINE, msinfoKey, u"PATH"_s, value));
        QCOMPARE(value, u"/second"_s);
    }

private:
    QString m_installed;
};

QTEST_APPLESS_MAIN(tst_SystemSettings)
#include "tst_systemsettings.moc"
