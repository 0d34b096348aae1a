// main.cpp -- hands the command line to the start-up; GLUT owns it from there
#include "app/startup.h"

int main(int argc, char** argv) {
    InitApplication(argc, argv);
    return 0;
}
