#pragma once

class NetProbe;
class QObject;

// Creates the network prober, loading libquorbis_net.so the first time;
// throws QuorbisError when the library cannot be loaded.
using NetProbeFactory = NetProbe *(*)(QObject *parent);
NetProbe *createNetProbe(QObject *parent);
// Tests that link the library directly install its factory.
void setNetProbeFactory(NetProbeFactory factory);
