/*
 * Joins the arguments with single blanks, adding no quotes, and passes the line to WinMain.
 */
#include <string>

#include "flow/program_entry.h"

int main(int argc, char** argv)
{
    std::string strCommandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            strCommandLine += ' ';
        }
        strCommandLine += argv[i];
    }
    return WinMain(nullptr, nullptr, strCommandLine.data(), 1);
}
