#pragma once

#include <QString>

// The error that a guarded procedure reports: a number and a description.
struct QuorbisError
{
    qint32 number = 0;
    QString description;
};

// Error numbers raised by our own code.
namespace QuorbisErrorNumber {
constexpr qint32 OutOfMemory = 7;
constexpr qint32 Internal = 51;
constexpr qint32 FileAccess = 75;
}
