#pragma once

class Config;
class GameStates;

// Records a finished game: game state, best score and local score list (the
// latter through GameApp::saveScore), won or lost, win streak, unlocking of
// the next difficulty, best time; clears the continue flag. Sets the result
// flags of config for the game over scene. Needs the running GameApp.
class GameResultRecorder {
public:
    static void record(GameStates& states, Config& config, int clockTotalSeconds);
};
