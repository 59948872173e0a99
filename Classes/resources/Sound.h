#pragma once

#include <functional>

#include "engine/base/Ref.h"

// The game's sound effects by logical key, with files named in
// "ResourcesMapping.plist". Construction sets both volumes to 1 and preloads
// the ten effects; each play asks the sound option at that moment and plays
// nothing (and queues nothing) while it is off. One instance, owned by
// GameApp. Main thread only.
class Sound : public engine::Ref {
public:
    // Silent: no option to follow.
    Sound();
    // The option is whatever isSoundOn answers on each play; the application
    // hands in its stored music flag. An empty function means off.
    explicit Sound(std::function<bool()> isSoundOn);
    ~Sound() override;

    // Plays file once when the option is on. The effect id, 0 when nothing
    // plays; a null file logs and plays nothing.
    unsigned playEffectSound(const char* file);

    unsigned playBtnClickSound();
    unsigned playMissStep();
    unsigned playMissOne();
    unsigned playMissTwo();
    unsigned playFillOK();
    unsigned playFillPlaying();
    unsigned playSuccessover();
    unsigned playFillFailOne();
    unsigned playFillFailTwo();
    unsigned playSelect();

    // Stops the music channel and frees its track.
    void stopSoundBackground();
    void pauseSoundBackground();
    void stopSoundEffect();

private:
    unsigned playKey(const char* key);

    std::function<bool()> isSoundOn_;
};
