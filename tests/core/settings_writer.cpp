// Test helper: saves many keys, as a second running copy of the program would.
#include "core/settings/SettingsStore.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString name = QCoreApplication::arguments().value(1);
    for (int i = 0; i < 200; ++i) {
        SaveSetting(QStringLiteral("Quorbis"), QStringLiteral("Settings"), name + QString::number(i % 20),
                    QString::number(i));
        SaveSetting(QStringLiteral("Quorbis"), QStringLiteral("Data"), QStringLiteral("KeyWord"),
                    name + QStringLiteral(",history,") + QString::number(i));
    }
    return 0;
}
