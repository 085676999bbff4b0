/*
 * Plays the error beep through one replaceable handler shared by the whole program.
 */
#include "moving/MovingBeep.h"

#include <QApplication>

namespace {

std::function<void()> &handler()
{
    // Created on first use, so static initialisers elsewhere may call it.
    static std::function<void()> h;
    return h;
}

} // namespace

void MovingBeep()
{
    if (handler())
        handler()();
    else
        QApplication::beep();
}

std::function<void()> SetMovingBeepHandler(std::function<void()> h)
{
    std::function<void()> old = std::move(handler());
    handler() = std::move(h);
    return old;
}
