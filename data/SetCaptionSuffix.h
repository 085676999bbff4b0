#pragma once
// A caption with a tail after a separator ("Комитенты - Иванов И.И."): the tail is replaced,
// or removed when the new one is empty.

#include <QString>

// The caption up to the first separator (all of it when there is none), then the separator and
// the suffix when the suffix is not empty.
QString SetCaptionSuffix(const QString &caption, const QString &separator, const QString &suffix);
