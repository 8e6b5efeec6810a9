#pragma once

#include <QString>

// A read-only system settings database with the contract of the platform's
// registry calls, backed by a system-wide UTF-8 text file:
//
//   [SOFTWARE\Microsoft\Shared Tools\MSINFO]
//   PATH=sz:/usr/bin/some-tool
//   Count=dword:0000001f
//   Blob=hex:01,02,ff
//   Other=hex(7):61,00,00
//
// A section is a key path under the local-machine root, backslashes kept as
// they are; `@` names a key's unnamed value; lines starting with ";" or "#"
// are comments. Key paths and value names compare without regard to case.
// Lines that do not parse are skipped; a missing file holds no keys.

using HKEY = quint32;

constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;

enum : qint32 {
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_INVALID_HANDLE = 6,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_MORE_DATA = 234,
};

enum : quint32 {
    REG_SZ = 1,
    REG_BINARY = 3,
    REG_DWORD = 4,
};

// Opens `lpSubKey` below `hKey` (the local-machine root or an open key) and
// reads the key's values from the file as they are now. Every access mask is
// granted: nothing can be written anyway. On failure `phkResult` is 0.
qint32 RegOpenKeyExA(HKEY hKey, const QString &lpSubKey, quint32 ulOptions, quint32 samDesired, HKEY &phkResult);

// Copies the value's bytes (a string with its terminating zero, a number as 4
// bytes little-endian) into `lpData`, which holds `lpcbData` bytes, and sets
// `lpType` and `lpcbData`. A null `lpData` asks for the size only; a buffer
// that is too small gives ERROR_MORE_DATA and the size needed.
qint32 RegQueryValueExA(HKEY hKey, const QString &lpValueName, quint32 lpReserved, quint32 &lpType, char *lpData,
                        quint32 &lpcbData);

qint32 RegCloseKey(HKEY hKey);

namespace SystemSettings {
// The file behind the database; a compile-time path unless set.
QString fileName();
// Points the database at another file (tests); returns the previous name.
QString setFileName(const QString &fileName);
} // namespace SystemSettings

// Reads one value into `KeyVal`: a string as stored, a 32-bit number as "&h"
// and its upper-case hexadecimal digits; a value of another type leaves
// `KeyVal` as it came in. A missing key or value gives false and an empty text.
bool GetKeyValue(HKEY KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal);
