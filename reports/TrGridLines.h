#pragma once
// Which lines a grid printout rules between its cells.

enum class TrGridLines
{
    glVertical,   // between columns and at both outer edges
    glHorizontal, // above and below the column header, below every row
    glBoth,
    glNone
};
