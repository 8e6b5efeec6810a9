// libFuzzer target: engines.ini as a user may hand-edit it, and OpenSearch
// descriptions as a site may serve them.
#include "core/engines/IniText.h"
#include "core/engines/OpenSearch.h"
#include "core/search/SearchQuery.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // Whatever the file holds, every slot builds its URLs.
    EngineDefinitions definitions;
    definitions.parse(bytes);
    SearchQuery query(&definitions);
    query.KeyWord_Set(QStringLiteral("日本語 a&b 😀"), ConditionAnd);
    query.HomePage_Set();
    for (const auto &row : query.strSearchURL) {
        for (int i = 0; i < WorldEngineCount; ++i) {
            if (row[i].isEmpty())
                std::abort();
        }
    }

    // What the program writes back reads back the same.
    const QByteArray once = IniText::parse(bytes).toUtf8();
    if (IniText::parse(once).toUtf8() != once)
        std::abort();

    // An accepted description makes a slot with nothing to ignore, and no long field.
    const OpenSearchRead read = ReadOpenSearch(bytes);
    if (read.engine.has_value() == !read.problem.isEmpty())
        std::abort(); // an engine, or the reason there is none
    if (read.engine) {
        if (read.engine->shortName.size() > OpenSearchNameLength)
            std::abort();
        for (const EngineGroup group : {EngineGroup::Japan, EngineGroup::World}) {
            const EngineEntries entries = read.engine->entries(group);
            if (!MakeEngineSlot(group, 0, entries).problems.isEmpty())
                std::abort();
            for (const auto &entry : entries) {
                if (entry.second.size() > OpenSearchUrlLength)
                    std::abort();
            }
        }
    }
    return 0;
}
