#pragma once
// The application title: the caption of the main window and of every message box and error
// window. Kept by the program itself rather than as Qt's application display name, which
// the desktop platform would append to every window title a second time.

#include <QString>

inline QString &ApplicationTitleValue()
{
    static QString title;
    return title;
}

inline QString ApplicationTitle()
{
    return ApplicationTitleValue();
}

inline void SetApplicationTitle(const QString &title)
{
    ApplicationTitleValue() = title;
}
