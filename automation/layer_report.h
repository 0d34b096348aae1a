// layer_report.h -- reading and reporting the layers before an automatic move
#pragma once

// Builds the level lists, prints them, runs the recognition and, when a shape was found
// and messages are on, stamps the date and time.
void ReportLayers();
