#pragma once
// The password of the update tool: one line of standard input, read with the echo off when
// a person types it at a terminal.

#include <QString>

class PasswordInput
{
public:
    // The first line of standard input without its line break; empty when the input ends
    // first. At a terminal a prompt goes to standard error and the typed text is not shown.
    static QString readLine();
};
