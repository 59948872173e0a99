#pragma once

class QuitLayer;

// Told when the quit dialog has taken itself off the screen.
class QuitLayerDelegate {
public:
    virtual ~QuitLayerDelegate() = default;
    // The dialog ignores the result.
    virtual bool quitLayerDidDissmiss(QuitLayer*) { return false; }
};
