#pragma once
// Which pages to print and how many copies: pages from firstPage to lastPage (from 1, both
// inclusive; 0 for lastPage means to the end).

namespace report {

struct PrintRange
{
    int firstPage = 1;
    int lastPage = 0;
    int copies = 1;
    bool collate = true; // whole copies one after the other, not each page n times
};

} // namespace report
