#include "modules/browser/BrowserProfile.h"

#include "core/browser/BrowsingData.h"
#include "core/settings/SettingsRecord.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QTranslator>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

using namespace Qt::Literals::StringLiterals;

namespace {

// Qt WebEngine's context menu in Japanese: Qt ships no Japanese catalogue for it.
class ContextMenuJapanese : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "RenderViewContextMenuQt") != 0)
            return {};
        static const QHash<QByteArray, QString> texts{
            {"Back", u"戻る"_s},
            {"Forward", u"進む"_s},
            {"Reload", u"再読み込み"_s},
            {"Cut", u"切り取り"_s},
            {"Copy", u"ｺﾋﾟｰ"_s},
            {"Paste", u"貼り付け"_s},
            {"Undo", u"元に戻す"_s},
            {"Redo", u"やり直し"_s},
            {"Select all", u"すべて選択"_s},
            {"Paste and match style", u"貼り付けて書式を合わせる"_s},
            {"Open link in new window", u"ﾘﾝｸ先を新しいｳｨﾝﾄﾞｳで開く"_s},
            {"Open link in new tab", u"ﾘﾝｸ先を新しいﾀﾌﾞで開く"_s},
            {"Copy link address", u"ﾘﾝｸのｱﾄﾞﾚｽをｺﾋﾟｰ"_s},
            {"Save link", u"ﾘﾝｸ先を保存"_s},
            {"Copy image", u"画像をｺﾋﾟｰ"_s},
            {"Copy image address", u"画像のｱﾄﾞﾚｽをｺﾋﾟｰ"_s},
            {"Save image", u"画像を保存"_s},
            {"Copy media address", u"ﾒﾃﾞｨｱのｱﾄﾞﾚｽをｺﾋﾟｰ"_s},
            {"Show controls", u"ｺﾝﾄﾛｰﾙを表示"_s},
            {"Loop", u"繰り返し再生"_s},
            {"Save media", u"ﾒﾃﾞｨｱを保存"_s},
            {"Inspect", u"検証"_s},
            {"Exit full screen", u"全画面表示を終了"_s},
            {"Save page", u"ﾍﾟｰｼﾞを保存"_s},
            {"View page source", u"ﾍﾟｰｼﾞのｿｰｽを表示"_s},
        };
        return texts.value(QByteArray(sourceText));
    }

    bool isEmpty() const override { return false; }
};

struct Profiles
{
    QWebEngineProfile *persistent = nullptr;
    QWebEngineProfile *offTheRecord = nullptr;
};

Profiles &profiles()
{
    static Profiles open;
    return open;
}

void configure(QWebEngineProfile *profile)
{
    QWebEngineSettings *settings = profile->settings();
    settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    // Every window a script opens comes to the window, which lets through only
    // those a person's click asked for.
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
}

QWebEngineProfile *create(bool offTheRecord)
{
    if (!profiles().persistent && !profiles().offTheRecord) {
        // Chromium takes its own texts (error pages) from the default locale
        // when it starts: Japanese, as the rest of the program.
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
        QCoreApplication::installTranslator(new ContextMenuJapanese(qApp));
    }
    QWebEngineProfile *profile = nullptr;
    if (offTheRecord) {
        profile = new QWebEngineProfile;
    } else {
        BrowsingData::removeIfAsked();
        profile = new QWebEngineProfile(u"Quorbis"_s);
        profile->setPersistentStoragePath(BrowsingData::storageFolder());
        profile->setCachePath(BrowsingData::cacheFolder());
        profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    }
    configure(profile);
    return profile;
}

} // namespace

QWebEngineProfile *BrowserProfile(SettingsRecord &settings)
{
    Profiles &open = profiles();
    if (PrivateBrowsing(settings) == 1) {
        if (!open.offTheRecord)
            open.offTheRecord = create(true);
        return open.offTheRecord;
    }
    if (!open.persistent)
        open.persistent = create(false);
    return open.persistent;
}

void quorbis_prepareBrowser(SettingsRecord &settings)
{
    BrowserProfile(settings);
}

bool quorbis_clearBrowsingData()
{
    QWebEngineProfile *profile = profiles().persistent;
    if (!profile)
        return BrowsingData::removeStored();
    profile->cookieStore()->deleteAllCookies();
    profile->clearHttpCache();
    profile->clearAllVisitedLinks();
    BrowsingData::removeAtNextStart();
    return false;
}

void quorbis_releaseBrowser()
{
    // Pages must be gone first; the persistent profile writes its cookies as it goes.
    delete std::exchange(profiles().persistent, nullptr);
    delete std::exchange(profiles().offTheRecord, nullptr);
}
