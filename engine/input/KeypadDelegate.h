#pragma once

namespace engine {

// Receives the device keys: the back key (Escape and Backspace on the desktop)
// and the menu key.
class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

} // namespace engine
