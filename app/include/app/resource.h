#pragma once
// Resource ids shared by Sorvex.rc and the code that loads them. Plain #defines, because the
// resource compiler reads this file too.

// The program icon: the first icon group, so the shell shows it for the .exe as well.
#define SORVEX_ICON 1
