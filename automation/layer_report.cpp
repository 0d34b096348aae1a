// layer_report.cpp -- the reading that the script and auto mode make before each move
#include "automation/date_time.h"
#include "automation/layer_report.h"
#include "ground/globals.h"
#include "model/num_lists.h"

void ReportLayers() {
    NumLists Math;
    Math.MakeNumLists();
    Math.PrintNumLists();
    if (Math.Recognize() && KeyMessages) {
        PrintDateTime();
    }
}
