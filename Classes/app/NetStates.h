#pragma once

#include "engine/base/Ref.h"

// Whether the app may reach the internet; consulted before every catalogue
// request. True from construction and never cleared by the library.
class NetStates : public engine::Ref {
public:
    NetStates() = default;

    virtual bool getisInternetConnected() { return isInternetConnected_; }
    virtual void setisInternetConnected(bool connected) { isInternetConnected_ = connected; }

private:
    bool isInternetConnected_ = true;
};
