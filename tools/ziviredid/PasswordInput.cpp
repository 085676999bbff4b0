/*
 * Reads one line from standard input as UTF-8 for the caller. Redirected input is read straight
 * away with no prompt. At a terminal the echo is switched off around the read and the saved
 * settings are put back.
 */
#include "tools/ziviredid/PasswordInput.h"

#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

std::string readStdinLine()
{
    std::string line;
    int c;
    while ((c = std::fgetc(stdin)) != EOF && c != '\n')
        line.push_back(char(c));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace

QString PasswordInput::readLine()
{
    if (!isatty(STDIN_FILENO))
        return QString::fromUtf8(readStdinLine());

    std::fputs("Пароль: ", stderr);
    std::fflush(stderr);
    termios saved{};
    const bool echoOff = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (echoOff) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH also discards input typed but not yet read, so keys pressed before the prompt
        // don't become part of the password.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    const std::string line = readStdinLine();
    if (echoOff)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fputs("\n", stderr);
    return QString::fromUtf8(line);
}
