// main.cpp -- answers --help, --version and unknown options, else hands the command line to GLUT
#include "app/command_line.h"
#include "app/startup.h"
#include "ground/platform_streams.h"

int main(int argc, char** argv) {
    const CommandLineAnswer answer = AnswerCommandLine(argc, argv);
    if (answer != CommandLineAnswer::RunProgram) {
        return ExitStatusOf(answer);
    }
    // After the answers, which must see a closed standard output as closed; before GLUT
    // opens its connection to the window system.
    FillClosedStandardStreams();
    InitApplication(argc, argv);
    return 0;
}
