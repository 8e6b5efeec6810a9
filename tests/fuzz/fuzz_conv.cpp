// libFuzzer target: the conversion library and the keyword encoder.
// The first byte chooses what the rest is fed to.
#include "Quorbis.h"
#include "core/search/KeyWordEncode.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void check(const char *output, size_t capacity)
{
    // The zero terminator lies within the bound the caller allocated.
    if (std::memchr(output, 0, capacity) == nullptr)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t selector = data[0];
    ++data;
    --size;

    std::vector<char> input(data, data + size);
    input.push_back(0);
    const size_t length = std::strlen(input.data());

    switch (selector % 5) {
    case 0: {
        // Exactly the bound: 2n + 1 bytes, so an overflow is caught by ASan.
        std::vector<char> output(2 * length + 1);
        ToZenkakuKana(output.data(), input.data());
        check(output.data(), output.size());
        break;
    }
    case 1:
    case 2:
    case 3: {
        static const char *const options[] = {"s", "j", "e"};
        SetNkfOption(options[selector % 5 - 1]);
        std::vector<char> output(3 * (length + 1) + 1);
        NkfConvert(output.data(), input.data());
        check(output.data(), output.size());
        break;
    }
    default: {
        // Any UTF-16 text, unpaired surrogates included.
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(data), qsizetype(size / 2));
        static const QString optionLetters[] = {QStringLiteral("s"), QStringLiteral("j"), QStringLiteral("e")};
        for (const QString &option : optionLetters) {
            const QString form = KeyWord_Encode(text, option);
            if (form.size() % 3 != 0)
                std::abort();
        }
        break;
    }
    }
    return 0;
}
