#include "NetProbeLoader.h"

#include "app/Modules.h"
#include "app/QuorbisError.h"

using namespace Qt::Literals::StringLiterals;

namespace {
NetProbeFactory &installedFactory()
{
    static NetProbeFactory factory = nullptr;
    return factory;
}
} // namespace

NetProbe *createNetProbe(QObject *parent)
{
    NetProbeFactory &factory = installedFactory();
    if (!factory) {
        const ModuleFunction found = ResolveModuleFunction(u"libquorbis_net.so"_s, "quorbis_createNetProbe");
        if (!found.function)
            throw QuorbisError{48, u"通信モジュールを読み込めません。("_s + found.problem + u')'};
        factory = reinterpret_cast<NetProbeFactory>(found.function);
    }
    return factory(parent);
}

void setNetProbeFactory(NetProbeFactory factory)
{
    installedFactory() = factory;
}
