package com.trelvio.games.sudoku;

import java.util.ArrayList;
import java.util.List;

// Stands in for the app's activity: every host method the library may call,
// each recording its call, and the library's native methods.
public class velmora {
    // What the host methods answer; the test sets them.
    public static int internet = 0;
    public static int interAdOpened = 0;
    public static int interAdReady = 0;
    public static String version = "1.1.0";
    // The host method whose next call throws; empty for none.
    public static String throwFrom = "";

    private static final List<String> calls = new ArrayList<>();

    // As the app's activity does: loading the library calls its JNI_OnLoad.
    static {
        System.loadLibrary("sudoku");
    }

    static native void nativeInit(int width, int height);
    static native void nativeRender();
    static native void nativeTouchesBegin(int id, float x, float y);
    static native void nativeTouchesMove(int id, float x, float y);
    static native void nativeTouchesEnd(int id, float x, float y);
    static native void nativeTouchesCancel(int id, float x, float y);
    static native void nativeKeyBack();
    static native void nativeOnPause();
    static native void nativeOnResume();
    native void nativeClearLocalScores(int list);

    // The calls since the last take, one a line, such as "showAdView(1)";
    // arguments are separated by "|".
    public static String takeCalls() {
        String taken = String.join("\n", calls);
        calls.clear();
        return taken;
    }

    private static void record(String name, Object... arguments) {
        List<String> texts = new ArrayList<>();
        for (Object argument : arguments)
            texts.add(String.valueOf(argument));
        calls.add(name + "(" + String.join("|", texts) + ")");
        if (name.equals(throwFrom)) {
            throwFrom = "";
            throw new IllegalStateException("host failure in " + name);
        }
    }

    public static int isInternet() {
        record("isInternet");
        return internet;
    }

    public static int isInterAdOpened() {
        record("isInterAdOpened");
        return interAdOpened;
    }

    public static int isInterAdReady() {
        record("isInterAdReady");
        return interAdReady;
    }

    public static void showInterAdView() {
        record("showInterAdView");
    }

    public static void showAdView(int show) {
        record("showAdView", show);
    }

    public static void contactUs() {
        record("contactUs");
    }

    public static void openURL(String url) {
        record("openURL", url);
    }

    public static void submitScore(int score, int mode, String easy, String medium, String hard, String expert) {
        record("submitScore", score, mode, easy, medium, hard, expert);
    }

    public static void openScoreboard(int mode) {
        record("openScoreboard", mode);
    }

    public static String getVersion() {
        record("getVersion");
        return version;
    }
}
