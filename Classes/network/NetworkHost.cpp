#include "network/NetworkHost.h"

namespace {
NetworkHost* installed = nullptr;
}

void NetworkHost::install(NetworkHost* host) { installed = host; }

NetworkHost* NetworkHost::current() { return installed; }
