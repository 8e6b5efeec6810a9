#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A temporary folder made the current one while this lives, as the folder a
// person starts Quorbis from; the previous one comes back whatever the test
// did, a failed check included. With `blankPage` it holds an empty Blank.htm.
class CurrentFolder
{
public:
    explicit CurrentFolder(bool blankPage)
    {
        if (blankPage) {
            QFile page(blankPagePath());
            if (page.open(QIODevice::WriteOnly))
                page.close();
        }
        QDir::setCurrent(m_folder.path());
    }
    ~CurrentFolder() { QDir::setCurrent(m_previous); }
    CurrentFolder(const CurrentFolder &) = delete;
    CurrentFolder &operator=(const CurrentFolder &) = delete;

    QString blankPagePath() const { return m_folder.filePath(QStringLiteral("Blank.htm")); }

private:
    QTemporaryDir m_folder;
    const QString m_previous = QDir::currentPath();
};
