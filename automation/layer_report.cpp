// layer_report.cpp -- the reading that the script and auto mode make before each move
#include "app/globals.h"
#include "automation/date_time.h"
#include "automation/layer_report.h"
#include "recognition/num_lists.h"

void ReportLayers() {
    NumLists Math;
    Math.MakeNumLists();
    Math.PrintNumLists();
    if (Math.Recognize() && KeyMessages) {
        PrintDateTime();
    }
}
