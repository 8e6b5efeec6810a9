// The yardstick for start-up: one empty main window, gone once it is shown.
// Built a second time with WITH_TEXT: the same window showing one label of
// Japanese text, to show what text alone costs at start-up.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quorbis"));
#ifdef WITH_TEXT
    window.setCentralWidget(new QLabel(QStringLiteral("ｷｰﾜｰﾄﾞ : 検索")));
#endif
    window.resize(800, 533);
    window.show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return QApplication::exec();
}
