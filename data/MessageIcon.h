#pragma once
// The icon of a message the program shows.

enum class MessageIcon
{
    Error,
    Warning,
    Information,
    Question
};
