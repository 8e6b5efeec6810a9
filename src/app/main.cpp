#include "app/Main.h"
#include "app/MessageBoxes.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Qt WebEngine, loaded at the first search, needs shared contexts from the start.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorbis"));
    QApplication::setOrganizationName(QStringLiteral("Quorbis"));
    QApplication::setApplicationVersion(QStringLiteral(QUORBIS_VERSION));
    installMessageBoxes();
    Main();
    return QApplication::exec();
}
