#include "core/system/TrayCallback.h"

#include <QTest>

Q_DECLARE_METATYPE(TrayAction)

class tst_TrayCallback : public QObject
{
    Q_OBJECT

private slots:
    void decode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("dialogOpen");
        QTest::addColumn<TrayAction>("action");
        QTest::newRow("left button down") << 513 << false << TrayAction::Restore;
        QTest::newRow("right button down") << 516 << false << TrayAction::PopupMenu;
        QTest::newRow("mouse move") << 512 << false << TrayAction::None;
        QTest::newRow("left button up") << 514 << false << TrayAction::None;
        QTest::newRow("double click") << 515 << false << TrayAction::None;
        QTest::newRow("right button up") << 517 << false << TrayAction::None;
        QTest::newRow("middle button") << 519 << false << TrayAction::None;
        QTest::newRow("left, dialog open") << 513 << true << TrayAction::None;
        QTest::newRow("right, dialog open") << 516 << true << TrayAction::None;
    }
    void decode()
    {
        QFETCH(int, code);
        QFETCH(bool, dialogOpen);
        QFETCH(TrayAction, action);
        QCOMPARE(DecodeTrayCallback(code, dialogOpen), action);
    }
};

QTEST_APPLESS_MAIN(tst_TrayCallback)
#include "tst_traycallback.moc"
