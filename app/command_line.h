// command_line.h -- the options the programs answer themselves, before GLUT starts
#pragma once

// What main does after reading the command line.
enum class CommandLineAnswer {
    RunProgram,  // nothing to answer: the command line goes to GLUT unchanged
    Answered,    // --help or --version printed: exit status 0
    WriteFailed, // --help or --version could not be written out: exit status 1
    Refused,     // an option neither the program's nor GLUT's: exit status 2
};

// Answers --help or --version on standard output, or refuses an unknown option with one
// line on standard error. Prints nothing and opens no display when the program is to run.
CommandLineAnswer AnswerCommandLine(int argc, char** argv);

// The exit status that goes with an answer (RunProgram has none; it gives 0).
int ExitStatusOf(CommandLineAnswer answer);
