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
        if (!app::CanShowWindow(app::DisplayEnvironment::FromProcess())) {
            std::fputs(app::NoDisplayMessage(), stderr);
            return 1;
        }
        return ui::RunWindowMode(argc, argv);
    }
    // Any other count, none at all included, is the command-line mode, which
    // never needs a display.
    const convert::Encoding encoding =
        settings::ReadTextEncodingSetting() == settings::TextEncodingSetting::Latin1
            ? convert::Encoding::Latin1
            : convert::Encoding::Auto;
    return app::RunCommandLine(app::CommandLineTail(argc, argv), std::cerr, encoding);
}
