#include "core/system/SystemSettings.h"

#include <QFile>
#include <QHash>
#include <QtEndian>

#include <cstring>
#include <utility>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Value
{
    quint32 type = 0;
    QByteArray data;
};

// By case-folded name.
using Values = QHash<QString, Value>;

struct OpenKey
{
    QString path;
    Values values;
};

struct Database
{
    QString fileName = QStringLiteral(QUORBIS_SYSTEM_SETTINGS_FILE);
    QHash<HKEY, OpenKey> keys;
    HKEY nextHandle = 0x100;
};

Database &database()
{
    static Database db;
    return db;
}

QString fold(const QString &name)
{
    return name.toCaseFolded();
}

bool isHex(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

// "01,02,ff"; an empty text is no bytes.
std::optional<QByteArray> hexBytes(const QByteArray &text)
{
    QByteArray bytes;
    if (text.trimmed().isEmpty())
        return bytes;
    for (const QByteArray &part : text.split(',')) {
        const QByteArray digits = part.trimmed();
        if (digits.size() > 2 || !isHex(digits))
            return std::nullopt;
        bytes.append(char(digits.toUInt(nullptr, 16)));
    }
    return bytes;
}

// The text after "name=": a type tag, a colon and the data.
std::optional<Value> parseValue(const QByteArray &text)
{
    const qsizetype colon = text.indexOf(':');
    if (colon < 0)
        return std::nullopt;
    const QByteArray tag = text.left(colon).trimmed().toLower();
    const QByteArray data = text.mid(colon + 1);
    if (tag == "sz")
        return Value{REG_SZ, data + '\0'};
    if (tag == "dword") {
        const QByteArray digits = data.trimmed();
        if (digits.size() > 8 || !isHex(digits))
            return std::nullopt;
        QByteArray bytes(4, '\0');
        qToLittleEndian<quint32>(digits.toUInt(nullptr, 16), bytes.data());
        return Value{REG_DWORD, bytes};
    }
    quint32 type = REG_BINARY;
    if (tag.startsWith("hex(") && tag.endsWith(')')) {
        const QByteArray number = tag.mid(4, tag.size() - 5);
        if (number.size() > 8 || !isHex(number))
            return std::nullopt;
        type = number.toUInt(nullptr, 16);
    } else if (tag != "hex") {
        return std::nullopt;
    }
    const std::optional<QByteArray> bytes = hexBytes(data);
    if (!bytes)
        return std::nullopt;
    return Value{type, *bytes};
}

// The values of the key at `path`; nothing when the file has no such key.
// A key exists when it has a section or a section lies below it.
std::optional<Values> readKey(const QString &fileName, const QString &path)
{
    const QString wanted = fold(path);
    const QString below = wanted + u'\\';
    bool found = wanted.isEmpty();
    bool inKey = found;
    Values values;

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return found ? std::optional<Values>(values) : std::nullopt;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#'))
            continue;
        if (trimmed.startsWith('[') && trimmed.endsWith(']')) {
            const QString section = fold(QString::fromUtf8(trimmed.mid(1, trimmed.size() - 2)).trimmed());
            inKey = section == wanted;
            found = found || inKey || section.startsWith(below);
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inKey || equals < 0)
            continue;
        QString name = QString::fromUtf8(line.left(equals)).trimmed();
        if (name == u"@"_s)
            name.clear();
        if (const std::optional<Value> value = parseValue(line.mid(equals + 1)))
            values.insert(fold(name), *value);
    }
    if (!found)
        return std::nullopt;
    return values;
}

} // namespace

qint32 RegOpenKeyExA(HKEY hKey, const QString &lpSubKey, quint32, quint32, HKEY &phkResult)
{
    phkResult = 0;
    Database &db = database();
    QString path;
    if (hKey != HKEY_LOCAL_MACHINE) {
        const auto parent = db.keys.constFind(hKey);
        if (parent == db.keys.cend())
            return ERROR_INVALID_HANDLE;
        path = parent->path;
    }
    if (!lpSubKey.isEmpty())
        path = path.isEmpty() ? lpSubKey : path + u'\\' + lpSubKey;

    std::optional<Values> values = readKey(db.fileName, path);
    if (!values)
        return ERROR_FILE_NOT_FOUND;
    HKEY handle = 0;
    do {
        handle = db.nextHandle;
        db.nextHandle = db.nextHandle >= 0x7FFFFF00 ? 0x100 : db.nextHandle + 4;
    } while (db.keys.contains(handle));
    db.keys.insert(handle, OpenKey{path, std::move(*values)});
    phkResult = handle;
    return ERROR_SUCCESS;
}

qint32 RegQueryValueExA(HKEY hKey, const QString &lpValueName, quint32 lpReserved, quint32 &lpType, char *lpData,
                        quint32 &lpcbData)
{
    const Database &db = database();
    const auto key = db.keys.constFind(hKey);
    if (key == db.keys.cend())
        return ERROR_INVALID_HANDLE;
    if (lpReserved != 0)
        return ERROR_INVALID_PARAMETER;
    const auto value = key->values.constFind(fold(lpValueName));
    if (value == key->values.cend())
        return ERROR_FILE_NOT_FOUND;
    lpType = value->type;
    const auto needed = quint32(value->data.size());
    if (!lpData) {
        lpcbData = needed;
        return ERROR_SUCCESS;
    }
    if (lpcbData < needed) {
        lpcbData = needed;
        return ERROR_MORE_DATA;
    }
    if (needed > 0)
        std::memcpy(lpData, value->data.constData(), needed);
    lpcbData = needed;
    return ERROR_SUCCESS;
}

qint32 RegCloseKey(HKEY hKey)
{
    if (hKey == HKEY_LOCAL_MACHINE)
        return ERROR_SUCCESS;
    return database().keys.remove(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

namespace SystemSettings {

QString fileName()
{
    return database().fileName;
}

QString setFileName(const QString &fileName)
{
    return std::exchange(database().fileName, fileName);
}

} // namespace SystemSettings

bool GetKeyValue(HKEY KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal)
{
    constexpr quint32 accessMask = 0x2003F;
    constexpr quint32 bufferSize = 1024;
    bool result = false;
    HKEY hKey = 0;
    if (RegOpenKeyExA(KeyRoot, KeyName, 0, accessMask, hKey) != ERROR_SUCCESS) {
        KeyVal.clear();
    } else {
        QByteArray buffer(bufferSize, '\0');
        quint32 size = bufferSize;
        quint32 type = 0;
        if (RegQueryValueExA(hKey, SubKeyRef, 0, type, buffer.data(), size) != ERROR_SUCCESS) {
            KeyVal.clear();
        } else {
            const QByteArray number = buffer.left(4);
            const qsizetype zero = buffer.indexOf('\0');
            if (zero >= 0)
                buffer.truncate(zero);
            if (type == REG_SZ)
                KeyVal = QString::fromUtf8(buffer);
            else if (type == REG_DWORD)
                KeyVal = u"&h"_s + QString::number(qFromLittleEndian<quint32>(number.constData()), 16).toUpper();
            result = true;
        }
    }
    RegCloseKey(hKey);
    return result;
}
