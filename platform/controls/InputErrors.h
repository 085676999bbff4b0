#pragma once
// Tells the user that a control refused what was typed (a number out of range, a text that is
// no date). By default a warning box captioned with the application's title; the program may
// send the message through its own error window, tests catch it.

#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace ctl {

class InputErrors
{
public:
    using Reporter = std::function<void(QWidget *control, const QString &message)>;

    // An empty reporter restores the warning box.
    static void setReporter(Reporter reporter);
    static void report(QWidget *control, const QString &message);

    // The text for the user of an error raised by the dataset layer or a data rule.
    static QString messageOf(const std::exception &error);
    // Runs what a control does for the user (starts editing, writes a field): an error is
    // told, a silent abort is not. Returns whether it went through.
    static bool guard(QWidget *control, const std::function<void()> &action);
};

} // namespace ctl
