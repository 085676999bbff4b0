#pragma once
// The kind of movement being entered, which picks the operations a movement dialog offers and
// the default operation of a new movement. The values are the ones the program has always
// stored and passed (0 general, 1 receipt, 2 sale, 3 return, 4 write-off).

enum class MovementKind
{
    General = 0,
    Receipt = 1,
    Sale = 2,
    Return = 3,
    WriteOff = 4, // takes the general default like General
};
