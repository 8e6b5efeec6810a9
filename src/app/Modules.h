#pragma once

#include <QFunctionPointer>
#include <QString>

// A function of one of our own libraries that the program loads at first use
// (so that start-up does not pay for what they link), looked up next to the
// program first, then in the installed library folder.
struct ModuleFunction
{
    QFunctionPointer function = nullptr;
    QString path;    // the library it was found in
    QString problem; // why it could not be loaded
};
ModuleFunction ResolveModuleFunction(const QString &fileName, const char *symbol);

// Before the application object: what Qt WebEngine will need from it.
void ReserveSharedContext();

// Lets the windows load the browser module (Qt WebEngine) and the network
// module (Qt Network) the first time they need them.
void InstallModuleLoaders();
