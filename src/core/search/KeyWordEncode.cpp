#include "core/search/KeyWordEncode.h"

#include "Quorbis.h"

#include <QTextBoundaryFinder>

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <vector>

namespace {

class Iconv
{
public:
    Iconv(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (valid())
            iconv_close(m_cd);
    }
    Iconv(const Iconv &) = delete;
    Iconv &operator=(const Iconv &) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    void reset() { iconv(m_cd, nullptr, nullptr, nullptr, nullptr); }
    size_t convert(char **in, size_t *inLeft, char **out, size_t *outLeft)
    {
        return iconv(m_cd, in, inLeft, out, outLeft);
    }

private:
    iconv_t m_cd;
};

// Length of the UTF-8 sequence that starts with `lead` (input is always valid UTF-8).
int utf8Length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return 4;
}

char fallbackFor(const char *utf8, int length)
{
    const QString ch = QString::fromUtf8(utf8, length);
    const QString decomposed = ch.normalized(QString::NormalizationForm_D);
    if (decomposed.size() > 1) {
        const QChar base = decomposed.at(0);
        if ((base >= u'A' && base <= u'Z') || (base >= u'a' && base <= u'z'))
            return char(base.unicode());
    }
    return '?';
}

// Unicode to code page 932; `replaced` tells whether a character did not fit.
QByteArray convertToCodePage932(const QString &text, bool *replaced)
{
    thread_local Iconv toCp932("CP932", "UTF-8");
    QByteArray utf8 = text.toUtf8();
    // Every UTF-8 sequence becomes at most as many bytes in code page 932.
    QByteArray result(utf8.size(), Qt::Uninitialized);
    if (!toCp932.valid()) {
        *replaced = true;
        result.fill('?');
        return result;
    }
    toCp932.reset();
    char *in = utf8.data();
    size_t inLeft = size_t(utf8.size());
    char *out = result.data();
    size_t outLeft = size_t(result.size());
    while (inLeft > 0) {
        if (toCp932.convert(&in, &inLeft, &out, &outLeft) != size_t(-1))
            break;
        if (errno == E2BIG)
            break; // cannot happen: the output is as long as the input
        const int length = std::min<int>(utf8Length(static_cast<unsigned char>(*in)), int(inLeft));
        *replaced = true;
        *out++ = fallbackFor(in, length);
        --outLeft;
        in += length;
        inLeft -= size_t(length);
        toCp932.reset();
    }
    result.truncate(out - result.data());
    return result;
}

} // namespace

QByteArray ToCodePage932(const QString &text)
{
    bool replaced = false;
    return convertToCodePage932(text, &replaced);
}

QStringList CharactersOutsideCodePage932(const QString &text)
{
    QStringList found;
    bool replaced = false;
    convertToCodePage932(text, &replaced);
    if (!replaced)
        return found;
    // A base letter with its marks, or an emoji sequence, is one character to the reader.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end > 0; start = end, end = graphemes.toNextBoundary()) {
        const QString cluster = text.mid(start, end - start);
        bool outside = false;
        convertToCodePage932(cluster, &outside);
        if (outside && !found.contains(cluster))
            found.append(cluster);
    }
    return found;
}

QString KeyWord_Encode(QString text, const QString &option)
{
    QString result;
    const QByteArray ansi = ToCodePage932(text);
    const size_t n = size_t(ansi.size());
    if (n == 0)
        return result;

    std::vector<char> kana(2 * n + 1, 0);
    std::vector<char> input(n + 1, 0);
    std::memcpy(input.data(), ansi.constData(), n);
    ToZenkakuKana(kana.data(), input.data());

    // The whole kana buffer, zero bytes after the text included.
    const size_t m = 2 * n + 1;
    std::vector<char> output(3 * m + 1, 0);
    SetNkfOption(option.toLatin1().constData());
    std::vector<char> converted(m + 1, 0);
    std::memcpy(converted.data(), kana.data(), m);
    NkfConvert(output.data(), converted.data());

    const size_t length = std::strlen(output.data());
    static constexpr char16_t hex[] = u"0123456789ABCDEF";
    result.reserve(qsizetype(3 * length));
    for (size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(output[i]);
        result.append(u'%');
        result.append(QChar(hex[byte >> 4]));
        result.append(QChar(hex[byte & 0xF]));
    }
    return result;
}
