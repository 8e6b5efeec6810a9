#pragma once

class NetProbe;
class QObject;

using NetProbeFactory = NetProbe *(*)(QObject *parent);
// Loads libquorbis_net.so and gives its factory; throws QuorbisError when it
// cannot. The application installs it, so that the library is loaded at first use.
using NetProbeLoader = NetProbeFactory (*)();
void setNetProbeLoader(NetProbeLoader loader);

// Creates the network prober, loading the library the first time; throws
// QuorbisError when it cannot be loaded.
NetProbe *createNetProbe(QObject *parent);
// Tests that link the library directly install its factory.
void setNetProbeFactory(NetProbeFactory factory);
