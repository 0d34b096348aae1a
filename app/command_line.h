// command_line.h -- the two options the programs answer themselves, before GLUT starts
#pragma once

// Answers --help or --version on standard output and returns true, so that the program
// can exit with status 0 before any display is opened. Returns false, printing nothing,
// for every other command line, which then goes to GLUT unchanged.
bool AnswerCommandLine(int argc, char** argv);
