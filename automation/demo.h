// demo.h -- the endless self-running show: speeds and camera spins on a frame schedule
#pragma once

void DemoStart();
void DemoStop();
void DemoUpdate(); // once per frame while DemoOn is on
