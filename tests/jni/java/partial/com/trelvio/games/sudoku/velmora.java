package com.trelvio.games.sudoku;

import java.util.ArrayList;
import java.util.List;

// An older or broken host: openURL, getVersion and submitScore are missing,
// isInternet and showAdView have other signatures and openScoreboard is not
// static, so the library must find none of these six. The rest record their
// calls as in the full host.
public class velmora {
    public static int interAdOpened = 0;
    public static int interAdReady = 0;

    private static final List<String> calls = new ArrayList<>();

    // As the app's activity does: loading the library calls its JNI_OnLoad.
    static {
        System.loadLibrary("sudoku");
    }

    static native void nativeInit(int width, int height);
    static native void nativeRender();
    native void nativeClearLocalScores(int list);

    public static String takeCalls() {
        String taken = String.join("\n", calls);
        calls.clear();
        return taken;
    }

    public static boolean isInternet() {
        calls.add("isInternet()");
        return true;
    }

    public static int isInterAdOpened() {
        calls.add("isInterAdOpened()");
        return interAdOpened;
    }

    public static int isInterAdReady() {
        calls.add("isInterAdReady()");
        return interAdReady;
    }

    public static void showInterAdView() {
        calls.add("showInterAdView()");
    }

    public static void showAdView(boolean show) {
        calls.add("showAdView(" + show + ")");
    }

    public static void contactUs() {
        calls.add("contactUs()");
    }

    public void openScoreboard(int mode) {
        calls.add("openScoreboard(" + mode + ")");
    }
}
