#pragma once

#include <string>

namespace engine {
class String;
}

// The application's services that the catalogue and its banner use, handed
// in by the application at launch. Without one, nothing counts as online and
// nothing opens.
class NetworkHost {
public:
    virtual ~NetworkHost() = default;

    virtual bool isOnline() = 0;
    // The package identifier of this app, left out of the banner.
    virtual std::string ownAppId() = 0;
    // Whether the phone has the app of the catalogue entry's "id".
    virtual bool isInstalled(const std::string& packageId) = 0;
    virtual void openURL(engine::String* url) = 0;

    // Not owned; null takes it back. Main thread only.
    static void install(NetworkHost* host);
    static NetworkHost* current();
};
