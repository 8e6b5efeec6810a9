#include "../../common/Find.h"
#include "../../common/UserInput.h"
#include "core/settings/KeyWordHistory.h"
#include "gui/main/KeyBar.h"
#include "gui/main/StatusPanels.h"
#include "gui/common/FocusStyle.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// The main window's parts, each on its own.
class tst_MainParts : public QObject
{
    Q_OBJECT

private slots:
    // The key bar asks for a search with what the person typed and chose.
    void keyBarRequestsWhatWasTyped()
    {
        KeyWordHistory history;
        history.setEntries({u"older"_s});
        KeyBar bar(history);
        bar.setTarget(EngineGroup::Japan, 1); // as the main window's load sets them
        bar.setTarget(EngineGroup::World, 0);
        QSignalSpy searched(&bar, &KeyBar::searchRequested);
        QSignalSpy hints(&bar, &KeyBar::focusHint);
        bar.show();
        QVERIFY(QTest::qWaitForWindowActive(&bar));
        QCOMPARE(bar.keyWord(), u"older"_s);

        UserInput::click(child<QComboBox>(&bar, "cboKeyWord")->lineEdit());
        UserInput::key(&bar, Qt::Key_Escape);
        QCOMPARE(bar.keyWord(), QString());
        UserInput::type(&bar, u"abc"_s);
        UserInput::key(&bar, Qt::Key_Tab);
        UserInput::key(&bar, Qt::Key_Down); // the condition box: すべてを含む
        UserInput::key(&bar, Qt::Key_Tab);
        QCOMPARE(hints.last().at(0).toString(), u"日本のサーチエンジンを検索の対象します。"_s);
        UserInput::key(&bar, Qt::Key_Tab);
        UserInput::key(&bar, Qt::Key_Space); // 海外 on
        UserInput::key(&bar, Qt::Key_Return);
        QCOMPARE(searched.count(), 1);
        const SearchRequest request = bar.request();
        QCOMPARE(request.keyWord, u"abc"_s);
        QCOMPARE(request.condition, 1);
        QCOMPARE(request.targets, (std::array<bool, 2>{true, true}));

        // The history is what the box offers; after a search the box shows its top.
        history.use(u"abc"_s);
        bar.showSearched();
        QCOMPARE(child<QComboBox>(&bar, "cboKeyWord")->count(), 2);
        QCOMPARE(bar.keyWord(), u"abc"_s);
    }

    // A notice holds the first panel against focus hints until it ends.
    void noticeHoldsTheFirstPanel()
    {
        StatusPanels bar;
        bar.show();
        bar.showHint(u"hint"_s);
        QCOMPARE(bar.panelText(0), u"hint"_s);
        bar.showNotice(u"notice"_s);
        bar.showHint(u"other hint"_s);
        bar.showHint(QString());
        QCOMPARE(bar.panelText(0), u"notice"_s);
        bar.endNotice(u"keyword hint"_s);
        QCOMPARE(bar.panelText(0), u"keyword hint"_s);
        bar.endNotice(u"again"_s); // no notice: nothing changes
        QCOMPARE(bar.panelText(0), u"keyword hint"_s);
    }

    // The clock runs exactly while the bar is shown.
    void clockRunsWhileShown()
    {
        StatusPanels bar;
        bar.show();
        bar.startClock();
        QVERIFY(bar.clockRunning());
        QTRY_VERIFY(!child<QLabel>(&bar, "picTime")->text().isEmpty());
        bar.setShown(false);
        QVERIFY(!bar.clockRunning());
        QVERIFY(bar.isHidden());
        bar.setShown(true);
        QVERIFY(bar.clockRunning());
    }

    // A default button shows that it has the focus: the key bar's 検索 and a
    // dialog's OK, reached with Tab as a person does.
    void focusIsVisible_data()
    {
        QTest::addColumn<bool>("dialog");
        QTest::newRow("検索 in the key bar") << false;
        QTest::newRow("OK of a dialog") << true;
    }
    void focusIsVisible()
    {
        QFETCH(bool, dialog);
        InstallFocusStyle(); // as the program does at start
        KeyWordHistory history;
        std::unique_ptr<QWidget> window;
        QPushButton *button = nullptr;
        if (dialog) {
            auto *box = new QDialog;
            auto *layout = new QHBoxLayout(box);
            layout->addWidget(new QLineEdit(box));
            button = new QPushButton(u"OK"_s, box);
            button->setDefault(true);
            layout->addWidget(button);
            window.reset(box);
        } else {
            window = std::make_unique<KeyBar>(history);
            button = child<QPushButton>(window.get(), "cmdSearch");
        }
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        for (int tab = 0; tab < 10 && !button->hasFocus(); ++tab)
            UserInput::key(window.get(), Qt::Key_Tab);
        QVERIFY(button->hasFocus());
        const QImage focused = button->grab().toImage();
        UserInput::key(window.get(), Qt::Key_Tab);
        QVERIFY(!button->hasFocus());
        const QImage unfocused = button->grab().toImage();
        // Not a shade: pixels in the highlight colour that were not there.
        const QColor mark = button->palette().color(QPalette::Highlight);
        int marked = 0;
        for (int y = 0; y < focused.height(); ++y)
            for (int x = 0; x < focused.width(); ++x)
                marked += focused.pixelColor(x, y) == mark && unfocused.pixelColor(x, y) != mark;
        QVERIFY2(marked >= button->width(), qPrintable(QString::number(marked)));
    }
};

QTEST_MAIN(tst_MainParts)
#include "tst_mainparts.moc"
