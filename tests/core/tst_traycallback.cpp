#include "core/system/TrayCallback.h"

#include <QTest>

Q_DECLARE_METATYPE(TrayAction)

class tst_TrayCallback : public QObject
{
    Q_OBJECT

private slots:
    void decode_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("twipsPerPixel");
        QTest::addColumn<bool>("dialogOpen");
        QTest::addColumn<TrayAction>("action");
        QTest::newRow("left button down") << 513 * 15.0 << 15.0 << false << TrayAction::Restore;
        QTest::newRow("right button down") << 516 * 15.0 << 15.0 << false << TrayAction::PopupMenu;
        QTest::newRow("mouse move") << 512 * 15.0 << 15.0 << false << TrayAction::None;
        QTest::newRow("left button up") << 514 * 15.0 << 15.0 << false << TrayAction::None;
        QTest::newRow("double click") << 515 * 15.0 << 15.0 << false << TrayAction::None;
        QTest::newRow("right button up") << 517 * 15.0 << 15.0 << false << TrayAction::None;
        QTest::newRow("middle button") << 519 * 15.0 << 15.0 << false << TrayAction::None;
        QTest::newRow("left, dialog open") << 513 * 15.0 << 15.0 << true << TrayAction::None;
        QTest::newRow("right, dialog open") << 516 * 15.0 << 15.0 << true << TrayAction::None;
        // Operands rounded half to even, the quotient truncated.
        QTest::newRow("x rounds down to even") << 7702.5 << 15.0 << false << TrayAction::Restore;
        QTest::newRow("quotient truncated") << 513 * 15.0 + 14 << 15.0 << false << TrayAction::Restore;
        QTest::newRow("12 twips per pixel") << 516 * 12.0 << 12.0 << false << TrayAction::PopupMenu;
        QTest::newRow("fractional twips per pixel") << 513 * 12.0 << 12.4 << false << TrayAction::Restore;
        QTest::newRow("no pixel size") << 7695.0 << 0.0 << false << TrayAction::None;
    }
    void decode()
    {
        QFETCH(double, x);
        QFETCH(double, twipsPerPixel);
        QFETCH(bool, dialogOpen);
        QFETCH(TrayAction, action);
        QCOMPARE(DecodeTrayCallback(x, twipsPerPixel, dialogOpen), action);
    }

    // What the icon sends must decode to itself at any screen resolution.
    void encodeThenDecode_data()
    {
        QTest::addColumn<double>("dpi");
        for (double dpi : {72.0, 96.0, 110.0, 120.0, 144.0, 150.0, 168.0, 192.0, 240.0, 288.0})
            QTest::addRow("%g dpi", dpi) << dpi;
    }
    void encodeThenDecode()
    {
        QFETCH(double, dpi);
        const double twipsPerPixel = 1440.0 / dpi;
        for (int code = 512; code <= 521; ++code)
            QCOMPARE(TrayMessageCode(TrayCallbackX(code, twipsPerPixel), twipsPerPixel), code);
        QCOMPARE(DecodeTrayCallback(TrayCallbackX(513, twipsPerPixel), twipsPerPixel, false), TrayAction::Restore);
        QCOMPARE(DecodeTrayCallback(TrayCallbackX(516, twipsPerPixel), twipsPerPixel, false), TrayAction::PopupMenu);
    }
};

QTEST_APPLESS_MAIN(tst_TrayCallback)
#include "tst_traycallback.moc"
