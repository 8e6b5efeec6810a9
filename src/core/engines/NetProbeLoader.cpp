#include "core/engines/NetProbeLoader.h"

#include "core/QuorbisError.h"

using namespace Qt::Literals::StringLiterals;

namespace {
struct Installed
{
    NetProbeLoader loader = nullptr;
    NetProbeFactory factory = nullptr;
};

Installed &installed()
{
    static Installed state;
    return state;
}
} // namespace

void setNetProbeLoader(NetProbeLoader loader)
{
    installed().loader = loader;
}

NetProbe *createNetProbe(QObject *parent)
{
    Installed &state = installed();
    if (!state.factory) {
        if (!state.loader)
            throw QuorbisError{48, u"通信モジュールを読み込めません。"_s};
        state.factory = state.loader();
    }
    return state.factory(parent);
}

void setNetProbeFactory(NetProbeFactory factory)
{
    installed().factory = factory;
}
