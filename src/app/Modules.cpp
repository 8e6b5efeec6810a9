#include "Modules.h"

#include <QCoreApplication>
#include <QLibrary>

using namespace Qt::Literals::StringLiterals;

ModuleFunction ResolveModuleFunction(const QString &fileName, const char *symbol)
{
    const QStringList candidates{QCoreApplication::applicationDirPath() + u'/' + fileName,
                                 QStringLiteral(QUORBIS_LIB_DIR) + u'/' + fileName};
    ModuleFunction found;
    for (const QString &path : candidates) {
        QLibrary library(path);
        if ((found.function = library.resolve(symbol))) {
            found.path = path;
            return found;
        }
        found.problem = library.errorString();
    }
    return found;
}
