// Entry point shared by every test executable: a QApplication on the
// offscreen platform, so that windows can be made and driven without a screen.
#include <gtest/gtest.h>

#include <QApplication>

#include "ScriptedDialogs.h"

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    // The machine's fonts with Noto Sans CJK preferred for Chinese where it
    // is installed; a FONTCONFIG_FILE of the caller's own is kept.
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
        qputenv("FONTCONFIG_FILE", TARVO_SOURCE_DIR "/tests/support/fonts.conf");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // Outside a DialogsFixture no dialog is expected: one that comes anyway
    // fails its test and is answered as cancelled instead of waiting for a
    // click that never comes.
    testsupport::ScriptedDialogs noDialogsExpected;
    ui::setDialogService(&noDialogsExpected);
    const int result = RUN_ALL_TESTS();
    ui::setDialogService(nullptr);
    return result;
}
