#pragma once
// Measuring and sweeping under the name the benchmark (bench/) and the console program's Cli.cpp
// still include them by; everything else includes the units themselves (Measure.h, Sweep.h).

#include "cleanup/Measure.h"
#include "cleanup/Sweep.h"
