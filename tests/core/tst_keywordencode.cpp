#include "core/search/KeyWordEncode.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// "%XX" escapes with upper-case hex digits only, at least one.
bool isEscapes(const QString &form)
{
    if (form.isEmpty() || form.size() % 3 != 0)
        return false;
    const auto hex = [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'); };
    for (qsizetype i = 0; i < form.size(); i += 3) {
        if (form[i] != u'%' || !hex(form[i + 1]) || !hex(form[i + 2]))
            return false;
    }
    return true;
}
} // namespace

// Expected forms were produced by another converter (code page 932 then nkf -S -m0).
class tst_KeyWordEncode : public QObject
{
    Q_OBJECT

private slots:
    void encode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("s");
        QTest::addColumn<QString>("e");
        QTest::addColumn<QString>("j");

        QTest::newRow("empty") << QString() << QString() << QString() << QString();
        QTest::newRow("ascii") << u"abc"_s << u"%61%62%63"_s << u"%61%62%63"_s << u"%61%62%63"_s;
        QTest::newRow("two words") << u"a b"_s << u"%61%20%62"_s << u"%61%20%62"_s << u"%61%20%62"_s;
        QTest::newRow("plus and percent") << u"C++ 100%"_s << u"%43%2B%2B%20%31%30%30%25"_s
                                          << u"%43%2B%2B%20%31%30%30%25"_s << u"%43%2B%2B%20%31%30%30%25"_s;
        QTest::newRow("tab") << u"\t"_s << u"%09"_s << u"%09"_s << u"%09"_s;
        QTest::newRow("full-width space") << u"\u3000"_s << u"%81%40"_s << u"%A1%A1"_s << u"%1B%24%42%21%21%1B%28%42"_s;
        QTest::newRow("half-width kana") << u"ｱｲｳ"_s << u"%83%41%83%43%83%45"_s << u"%A5%A2%A5%A4%A5%A6"_s
                                         << u"%1B%24%42%25%22%25%24%25%26%1B%28%42"_s;
        QTest::newRow("voiced marks") << u"ｶﾞﾊﾟｳﾞﾜﾞ"_s << u"%83%4B%83%70%83%94%83%8F%81%4A"_s
                                      << u"%A5%AC%A5%D1%A5%F4%A5%EF%A1%AB"_s
                                      << u"%1B%24%42%25%2C%25%51%25%74%25%6F%21%2B%1B%28%42"_s;
        QTest::newRow("kanji") << u"日本"_s << u"%93%FA%96%7B"_s << u"%C6%FC%CB%DC"_s
                               << u"%1B%24%42%46%7C%4B%5C%1B%28%42"_s;
        QTest::newRow("escapes around ascii") << u"a日b"_s << u"%61%93%FA%62"_s << u"%61%C6%FC%62"_s
                                              << u"%61%1B%24%42%46%7C%1B%28%42%62"_s;
        QTest::newRow("5C and 7E trail bytes") << u"表ソ能×"_s << u"%95%5C%83%5C%94%5C%81%7E"_s
                                               << u"%C9%BD%A5%BD%C7%BD%A1%DF"_s
                                               << u"%1B%24%42%49%3D%25%3D%47%3D%21%5F%1B%28%42"_s;
        QTest::newRow("IBM kanji") << u"髙"_s << u"%FB%FC"_s << u"%FC%E2"_s << u"%1B%24%42%7C%62%1B%28%42"_s;
        QTest::newRow("NEC row 13") << u"①Ⅲ"_s << u"%87%40%87%56"_s << u"%AD%A1%AD%B7"_s
                                    << u"%1B%24%42%2D%21%2D%37%1B%28%42"_s;
        // What Linux input methods type for the wave dash and the minus sign.
        QTest::newRow("wave dash, minus") << u"\u301C\u2212"_s << u"%81%60%81%7C"_s << u"%A1%C1%A1%DD"_s
                                          << u"%1B%24%42%21%41%21%5D%1B%28%42"_s;
        QTest::newRow("fullwidth tilde") << u"\uFF5E"_s << u"%81%60"_s << u"%A1%C1"_s << u"%1B%24%42%21%41%1B%28%42"_s;
        QTest::newRow("diacritics to base letters") << u"éü"_s << u"%65%75"_s << u"%65%75"_s << u"%65%75"_s;
        QTest::newRow("unmappable to ?") << u"a\U0001F600ßb"_s << u"%61%3F%3F%62"_s << u"%61%3F%3F%62"_s
                                         << u"%61%3F%3F%62"_s;
        QTest::newRow("unpaired surrogate") << QString(QChar(0xD800)) + u'x' << u"%3F%78"_s << u"%3F%78"_s
                                            << u"%3F%78"_s;
        QTest::newRow("control character") << u"\u0001"_s << u"%01"_s << u"%01"_s << u"%01"_s;
        QTest::newRow("cut at a zero character") << u"a"_s + QChar(0) + u"b"_s << u"%61"_s << u"%61"_s << u"%61"_s;
    }
    void encode()
    {
        QFETCH(QString, text);
        QFETCH(QString, s);
        QFETCH(QString, e);
        QFETCH(QString, j);
        const QString before = text;
        QCOMPARE(KeyWord_Encode(text, u"s"_s), s);
        QCOMPARE(KeyWord_Encode(text, u"e"_s), e);
        QCOMPARE(KeyWord_Encode(text, u"j"_s), j);
        QCOMPARE(text, before);
    }

    // The option is set anew for every form, so the order does not matter.
    void orderOfOptions()
    {
        const QString e = KeyWord_Encode(u"検索"_s, u"e"_s);
        KeyWord_Encode(u"検索"_s, u"j"_s);
        QCOMPARE(KeyWord_Encode(u"検索"_s, u"e"_s), e);
        QCOMPARE(e, u"%B8%A1%BA%F7"_s);
    }

    void sizes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("one character") << u"x"_s;
        QTest::newRow("10000 kanji") << QString(10000, QChar(0x691C));
        QTest::newRow("10000 half-width kana with marks") << QString(5000, QChar(0xFF76)) + QString(5000, QChar(0xFF9E));
        QTest::newRow("10000 alternating") << u"a漢ｱ"_s.repeated(3334);
        QTest::newRow("10000 emoji") << u"\U0001F600"_s.repeated(10000);
    }
    void sizes()
    {
        QFETCH(QString, text);
        for (const QString &option : {u"s"_s, u"e"_s, u"j"_s}) {
            const QString form = KeyWord_Encode(text, option);
            QVERIFY2(isEscapes(form), qPrintable(option));
        }
    }

    // Every character of the Basic Multilingual Plane, alone: escapes only.
    // Only user-defined characters may vanish, and only outside Shift_JIS.
    void everyCharacter()
    {
        static const QRegularExpression userDefined(u"^%F[0-9]"_s);
        for (char32_t c = 1; c <= 0xFFFF; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            const QString text{QChar(char16_t(c))};
            for (const QString &option : {u"s"_s, u"e"_s, u"j"_s}) {
                const QString form = KeyWord_Encode(text, option);
                if (form.isEmpty() && option != u"s"_s
                    && userDefined.match(KeyWord_Encode(text, u"s"_s)).hasMatch())
                    continue;
                if (!isEscapes(form))
                    QFAIL(qPrintable(u"U+%1 %2: %3"_s.arg(QString::number(uint(c), 16), option, form)));
            }
        }
    }

    // What the charset warning names: each character that becomes "?" or loses its mark, once.
    void outsideCodePage932_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("outside");
        QTest::newRow("Japanese, kana, wave dash") << u"日本語ｶﾞｲﾄﾞ\u301C髙"_s << QStringList();
        QTest::newRow("emoji") << u"猫\U0001F431猫"_s << QStringList{u"\U0001F431"_s};
        QTest::newRow("accent, twice") << u"café é"_s << QStringList{u"é"_s};
        QTest::newRow("decomposed accent") << u"cafe\u0301"_s << QStringList{u"e\u0301"_s};
        QTest::newRow("emoji sequence") << u"a\U0001F468\u200D\U0001F469\u200D\U0001F467"_s
                                        << QStringList{u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_s};
        QTest::newRow("Korean and Chinese") << u"한국 简体"_s
                                            << QStringList{u"한"_s, u"국"_s, u"简"_s};
    }
    void outsideCodePage932()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, outside);
        QCOMPARE(CharactersOutsideCodePage932(text), outside);
    }
};

QTEST_APPLESS_MAIN(tst_KeyWordEncode)
#include "tst_keywordencode.moc"
