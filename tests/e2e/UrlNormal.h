#pragma once

#include <QByteArray>

// An address as it reaches the wire: escapes of unreserved characters undone
// (Qt and Chromium both do that), the other escapes in upper case.
inline QByteArray wireForm(const QByteArray &url)
{
    QByteArray out;
    out.reserve(url.size());
    const auto hex = [](char c) { return QByteArray("0123456789ABCDEFabcdef").contains(c); };
    for (qsizetype i = 0; i < url.size(); ++i) {
        if (url[i] == '%' && i + 2 < url.size() && hex(url[i + 1]) && hex(url[i + 2])) {
            const char c = char(QByteArray::fromHex(url.mid(i + 1, 2)).at(0));
            const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
                || c == '-' || c == '.' || c == '_' || c == '~';
            out += unreserved ? QByteArray(1, c) : '%' + url.mid(i + 1, 2).toUpper();
            i += 2;
        } else {
            out += url[i];
        }
    }
    return out;
}
