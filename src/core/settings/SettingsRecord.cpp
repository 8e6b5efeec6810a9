#include "core/settings/SettingsRecord.h"

#include "core/settings/SettingsStore.h"

#include <QLocale>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString settingsSection = u"Settings"_s;
const QString dataSection = u"Data"_s;

std::optional<double> toNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The user's locale, whatever the browser sets as the default for its own texts.
    for (QLocale locale : {QLocale::system(), QLocale::c()}) {
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        bool ok = false;
        const double value = locale.toDouble(trimmed, &ok);
        if (ok && std::isfinite(value))
            return value;
    }
    return std::nullopt;
}

QString read(const QString &key, const QString &defaultValue)
{
    return GetSetting(mdlMain::AppTitle, settingsSection, key, defaultValue);
}

void write(const QString &key, const QString &value)
{
    SaveSetting(mdlMain::AppTitle, settingsSection, key, value);
}

qint32 readOption(const QString &key, qint32 defaultValue, qint32 lowest, qint32 highest)
{
    const std::optional<qint32> value = ToLong(read(key, QString::number(defaultValue)));
    return value && *value >= lowest && *value <= highest ? *value : defaultValue;
}

constexpr qint32 anyLong = std::numeric_limits<qint32>::min();
constexpr qint32 anyLongMax = std::numeric_limits<qint32>::max();

} // namespace

std::optional<qint32> ToLong(const QString &text)
{
    const std::optional<double> value = toNumber(text);
    if (!value)
        return std::nullopt;
    const double rounded = std::nearbyint(*value); // default rounding: halves to even
    if (rounded < double(anyLong) || rounded > double(anyLongMax))
        return std::nullopt;
    return qint32(rounded);
}

std::optional<float> ToSingle(const QString &text)
{
    const std::optional<double> value = toNumber(text);
    if (!value || std::fabs(*value) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(*value);
}

QString SingleText(double value)
{
    return QString::number(double(float(value)), 'g', 7);
}

qint32 ReadLong(const QString &key, qint32 defaultValue)
{
    return readOption(key, defaultValue, anyLong, anyLongMax);
}

float ReadSingle(const QString &key, float defaultValue)
{
    return ToSingle(read(key, SingleText(defaultValue))).value_or(defaultValue);
}

void WriteNumber(const QString &key, double value)
{
    write(key, SingleText(value));
}

void LoadOptions(SettingsValues &record)
{
    const SettingsValues defaults;
    record.Keybar = ReadLong(u"Keybar"_s, defaults.Keybar);
    record.SearchJBar = ReadLong(u"SearchJBar"_s, defaults.SearchJBar);
    record.SearchWBar = ReadLong(u"SearchWBar"_s, defaults.SearchWBar);
    record.StatusBar = ReadLong(u"StatusBar"_s, defaults.StatusBar);
    record.SKeyWord = ReadLong(u"SKeyWord"_s, defaults.SKeyWord);
    // The condition is a list index; the targets are check box values.
    record.Condition = readOption(u"Condition"_s, defaults.Condition, 0, 2);
    record.TargetJ = readOption(u"TargetJ"_s, defaults.TargetJ, 0, 2);
    record.TargetW = readOption(u"TargetW"_s, defaults.TargetW, 0, 2);
    record.TTray = ReadLong(u"TTray"_s, defaults.TTray);
    record.SEngineJ = read(u"SEngineJ"_s, defaults.SEngineJ);
    record.SEngineW = read(u"SEngineW"_s, defaults.SEngineW);
    record.BToolBar = ReadLong(u"BToolBar"_s, defaults.BToolBar);
    record.BAddressBar = ReadLong(u"BAddressBar"_s, defaults.BAddressBar);
    record.BStatusBar = ReadLong(u"BStatusBar"_s, defaults.BStatusBar);
    record.WindowStyle = ReadLong(u"WindowStyle"_s, defaults.WindowStyle);
}

qint32 PrivateBrowsing(SettingsValues &record)
{
    if (!record.PrivateBrowsing)
        record.PrivateBrowsing = readOption(u"PrivateBrowsing"_s, 0, 0, 1);
    return *record.PrivateBrowsing;
}

void SavePrivateBrowsing(SettingsValues &record, qint32 value)
{
    if (PrivateBrowsing(record) == value)
        return;
    record.PrivateBrowsing = value;
    write(u"PrivateBrowsing"_s, QString::number(value));
}

qint32 ShowAgreement(SettingsValues &record)
{
    if (!record.ShowAgreement)
        record.ShowAgreement = readOption(u"ShowAgreement"_s, 0, 0, 1);
    return *record.ShowAgreement;
}

void SaveShowAgreement(SettingsValues &record, qint32 value)
{
    if (ShowAgreement(record) == value)
        return;
    record.ShowAgreement = value;
    write(u"ShowAgreement"_s, QString::number(value));
}

void SaveOptions(const SettingsValues &record)
{
    write(u"Keybar"_s, QString::number(record.Keybar));
    write(u"SearchJBar"_s, QString::number(record.SearchJBar));
    write(u"SearchWBar"_s, QString::number(record.SearchWBar));
    write(u"StatusBar"_s, QString::number(record.StatusBar));
    write(u"SKeyWord"_s, QString::number(record.SKeyWord));
    write(u"Condition"_s, QString::number(record.Condition));
    write(u"TargetJ"_s, QString::number(record.TargetJ));
    write(u"TargetW"_s, QString::number(record.TargetW));
    write(u"TTray"_s, QString::number(record.TTray));
    write(u"SEngineJ"_s, record.SEngineJ);
    write(u"SEngineW"_s, record.SEngineW);
    write(u"BToolBar"_s, QString::number(record.BToolBar));
    write(u"BAddressBar"_s, QString::number(record.BAddressBar));
    write(u"BStatusBar"_s, QString::number(record.BStatusBar));
    write(u"WindowStyle"_s, QString::number(record.WindowStyle));
}

int EngineDigit(const QString &selection, int index)
{
    if (index < 0 || index >= selection.size())
        return 0;
    const QChar c = selection.at(index);
    return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0;
}

QString JoinKeyWordHistory(const QStringList &entries)
{
    QStringList escaped;
    escaped.reserve(entries.size());
    for (QString entry : entries)
        escaped.append(entry.replace(u'%', u"%25"_s).replace(u',', u"%2C"_s));
    return escaped.join(u',');
}

QStringList SplitKeyWordHistory(const QString &stored)
{
    QStringList entries;
    for (const QStringView piece : QStringView(stored).split(u',', Qt::SkipEmptyParts)) {
        QString entry;
        entry.reserve(piece.size());
        for (qsizetype i = 0; i < piece.size(); ++i) {
            const QStringView rest = piece.mid(i, 3);
            if (rest == u"%25") {
                entry.append(u'%');
                i += 2;
            } else if (rest == u"%2C") {
                entry.append(u',');
                i += 2;
            } else {
                entry.append(piece.at(i));
            }
        }
        entries.append(entry);
    }
    return entries;
}

QStringList KeyWordHistoryEntries(qint32 SKeyWord, const QString &stored)
{
    return SKeyWord == 1 ? SplitKeyWordHistory(stored) : QStringList();
}

QString KeyWordHistoryText(qint32 SKeyWord, const QStringList &entries)
{
    return SKeyWord == 1 ? JoinKeyWordHistory(entries) : QString();
}

QString LoadKeyWordHistory()
{
    return GetSetting(mdlMain::AppTitle, dataSection, u"KeyWord"_s, QString());
}

void SaveKeyWordHistory(const QString &history)
{
    SaveSetting(mdlMain::AppTitle, dataSection, u"KeyWord"_s, history);
}

WindowGeometry LoadMainGeometry()
{
    WindowGeometry g;
    g.left = ReadLong(u"MainLeft"_s, 0);
    g.top = ReadLong(u"MainTop"_s, 0);
    g.width = ReadLong(u"MainWidth"_s, 12000);
    g.height = ReadLong(u"MainHeight"_s, 8000);
    // A window cannot take a size below nothing.
    if (g.width < 1)
        g.width = 12000;
    if (g.height < 1)
        g.height = 8000;
    return g;
}

void SaveMainGeometry(const WindowGeometry &geometry)
{
    WriteNumber(u"MainLeft"_s, geometry.left);
    WriteNumber(u"MainTop"_s, geometry.top);
    WriteNumber(u"MainWidth"_s, geometry.width);
    WriteNumber(u"MainHeight"_s, geometry.height);
}
