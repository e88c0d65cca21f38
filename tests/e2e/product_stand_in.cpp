// Stands in for a QQ program under Wine: copied over the demo installation's QQ.exe, QQGame.exe
// or QQlive.exe and started from there, it runs, showing nothing, until it is ended.

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    for (;;) Sleep(INFINITE);
}
