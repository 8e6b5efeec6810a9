#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// The option values, named after their keys, and the run-time fields.
struct SettingsValues
{
    qint32 Keybar = 1;
    qint32 SearchJBar = 1;
    qint32 SearchWBar = 1;
    qint32 StatusBar = 1;
    qint32 SKeyWord = 1;
    qint32 Condition = 0;
    qint32 TargetJ = 1;
    qint32 TargetW = 0;
    qint32 TTray = 1;
    QString SEngineJ = QString(18, u'0');
    QString SEngineW = QString(14, u'0');
    qint32 BToolBar = 1;
    qint32 BAddressBar = 1;
    qint32 BStatusBar = 1;
    qint32 WindowStyle = 2;
    // Result windows keep nothing on disk (1) or use the stored profile (0);
    // read from the store when first needed, see PrivateBrowsing().
    std::optional<qint32> PrivateBrowsing;
    // Badges on the result links that several windows of a search return (1)
    // or none (0); see ShowAgreement().
    std::optional<qint32> ShowAgreement;

    bool blnTrayDialogOpen = false;
    QString strKeyWordHistory;
    qint32 lngSearchFrameHeight = 0;   // twips
    bool blnEngineWinChanged = false;
};

// The settings record: the values, and the announcement that the running
// windows take the options as they now are. The options dialog stores what
// the person chose at once, but the windows follow only when the person
// agrees to update them (announceOptions); otherwise they show at the next start.
class SettingsRecord : public QObject, public SettingsValues
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Back to the values of a first start.
    void reset() { static_cast<SettingsValues &>(*this) = SettingsValues{}; }
    void announceOptions() { emit optionsChanged(); }
    // ShowAgreement changed (from the View menu, which stores it at once).
    void announceShowAgreement() { emit showAgreementChanged(); }

signals:
    void optionsChanged();
    void showAgreementChanged();
};

namespace mdlMain {
// The program's one record; start-up hands it to the windows it makes.
inline SettingsRecord Settings;
inline const QString AppTitle = QStringLiteral("Quorbis");
}

// PrivateBrowsing of the record, read from the store the first time it is
// needed, not with the option keys at start-up; 0 when absent or unreadable.
qint32 PrivateBrowsing(SettingsValues &record);
// Stores a changed PrivateBrowsing in the record and the store.
void SavePrivateBrowsing(SettingsValues &record, qint32 value);

// ShowAgreement of the record, read from the store the first time it is
// needed; 0 when absent or unreadable.
qint32 ShowAgreement(SettingsValues &record);
// Stores a changed ShowAgreement in the record and the store.
void SaveShowAgreement(SettingsValues &record, qint32 value);

// Reads the fifteen option keys, in their fixed order, into `record`.
// A value that cannot be read, or that its control rejects, gives the key's default.
void LoadOptions(SettingsValues &record);
// Writes the fifteen option keys in their fixed order.
void SaveOptions(const SettingsValues &record);

// Locale-aware text to a 32-bit integer, fractions rounded half to even;
// nothing when the text is not a number or does not fit.
std::optional<qint32> ToLong(const QString &text);
std::optional<float> ToSingle(const QString &text);
// The text a geometry value is stored as (twips).
QString SingleText(double value);

// Reads "Settings"/key as a whole number; the default when absent or unreadable.
qint32 ReadLong(const QString &key, qint32 defaultValue);
// Reads "Settings"/key as a single-precision number; the default when absent or unreadable.
float ReadSingle(const QString &key, float defaultValue);
void WriteNumber(const QString &key, double value);

// Value of the selection digit of engine `index` (0-based): a missing or
// non-digit character counts as 0.
int EngineDigit(const QString &selection, int index);

// The keyword history as stored: entries joined with ",", with "%" and ","
// inside an entry written "%25" and "%2C".
QString JoinKeyWordHistory(const QStringList &entries);
// The non-empty pieces of a stored history, escapes undone.
QStringList SplitKeyWordHistory(const QString &stored);
// The entries the keyword box starts with: none unless SKeyWord is 1.
QStringList KeyWordHistoryEntries(qint32 SKeyWord, const QString &stored);
// The text saved at shutdown: empty unless SKeyWord is 1.
QString KeyWordHistoryText(qint32 SKeyWord, const QStringList &entries);
QString LoadKeyWordHistory();
void SaveKeyWordHistory(const QString &history);

struct WindowGeometry
{
    qint32 left = 0;
    qint32 top = 0;
    qint32 width = 0;
    qint32 height = 0;
};

// MainLeft, MainTop, MainWidth, MainHeight (twips).
WindowGeometry LoadMainGeometry();
void SaveMainGeometry(const WindowGeometry &geometry);
