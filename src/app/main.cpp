#include "app/Main.h"
#include "app/MessageBoxes.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorbis"));
    QApplication::setOrganizationName(QStringLiteral("Quorbis"));
    QApplication::setApplicationVersion(QStringLiteral(QUORBIS_VERSION));
    installMessageBoxes();
    Main();
    return QApplication::exec();
}
