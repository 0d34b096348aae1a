// main.cpp -- answers --help and --version, else hands the command line to GLUT
#include "app/command_line.h"
#include "app/startup.h"

int main(int argc, char** argv) {
    if (AnswerCommandLine(argc, argv)) {
        return 0;
    }
    InitApplication(argc, argv);
    return 0;
}
