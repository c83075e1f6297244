#include <cstdio>
#include <iostream>

#include "app/CommandLine.h"
#include "app/DisplaySession.h"
#include "platform/ProgramPath.h"
#include "platform/TempFileCleanup.h"
#include "settings/TextEncoding.h"
#include "ui/WindowMode.h"

int main(int argc, char** argv) {
    using namespace varnolet;
    platform::RecordProgramArguments(argc, argv);
    // Both modes: a signal never leaves a copy of the user's text behind.
    platform::InstallTempFileCleanup();
    if (argc == 1) {
        // Qt would abort with advice to reinstall; say what is really missing.
        if (!CanShowWindow(DisplayEnvironment::FromProcess())) {
            std::fputs(NoDisplayMessage(), stderr);
            return 1;
        }
        return RunWindowMode(argc, argv);
    }
    // Any other count, none at all included, is the command-line mode, which
    // never needs a display.
    const Encoding encoding = ReadTextEncodingSetting() == TextEncodingSetting::Latin1
                                  ? Encoding::Latin1
                                  : Encoding::Auto;
    return RunCommandLine(CommandLineTail(argc, argv), std::cerr, encoding);
}
