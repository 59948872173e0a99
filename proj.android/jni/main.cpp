// The library's ways in from the host's Java code: the VM hand-over and the
// native methods of the activity class com.trelvio.games.sudoku.velmora.
// Each forwards to AndroidEntry on the renderer thread that calls it.

#include <jni.h>

#include "proj.android/jni/AndroidEntry.h"
#include "proj.android/jni/JniHelper.h"

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
    JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_trelvio_games_sudoku_velmora_nativeInit(JNIEnv*, jclass, jint width, jint height)
{
    AndroidEntry::instance().surfaceReady(width, height);
}

JNIEXPORT void JNICALL Java_com_trelvio_games_sudoku_velmora_nativeRender(JNIEnv*, jclass)
{
    AndroidEntry::instance().renderFrame();
}

JNIEXPORT void JNICALL Java_com_trelvio_games_sudoku_velmora_nativeTouchesBegin(
    JNIEnv*, jclass, jint id, jfloat x, jfloat y)
{
    AndroidEntry::instance().touchBegan(id, x, y);
}

JNIEXPORT void JNICALL Java_com_trelvio_games_sudoku_velmora_nativeTouchesMove(
    JNIEnv*, jclass, jint id, jfloat x, jfloat y)
{
    AndroidEntry::instance().touchMoved(id, x, y);
}

JNIEXPORT void JNICALL Java_com_trelvio_games_sudoku_velmora_nativeTouchesEnd(
    JNIEnv*, jclass, jint id, jfloat x, jfloat y)
{
    AndroidEntry::instance().touchEnded(id, x, y);
}

JNIEXPORT void JNICALL Java_com_trelvio_games_sudoku_velmora_nativeTouchesCancel(
    JNIEnv*, jclass, jint id, jfloat x, jfloat y)
{
    AndroidEntry::instance().touchCancelled(id, x, y);
}

JNIEXPORT void JNICALL Java_com_trelvio_games_sudoku_velmora_nativeKeyBack(JNIEnv*, jclass)
{
    AndroidEntry::instance().backKey();
}

JNIEXPORT void JNICALL Java_com_trelvio_games_sudoku_velmora_nativeOnPause(JNIEnv*, jclass)
{
    AndroidEntry::instance().pause();
}

JNIEXPORT void JNICALL Java_com_trelvio_games_sudoku_velmora_nativeOnResume(JNIEnv*, jclass)
{
    AndroidEntry::instance().resume();
}

JNIEXPORT void JNICALL Java_com_trelvio_games_sudoku_velmora_nativeClearLocalScores(JNIEnv*, jobject, jint list)
{
    AndroidEntry::instance().clearLocalScores(list);
}

} // extern "C"
