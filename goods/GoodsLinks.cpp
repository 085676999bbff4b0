/*
 * Keeps the program's single GoodsLinks, built on the first call and handed out by reference so
 * that it can be filled.
 */
#include "goods/GoodsLinks.h"

GoodsLinks &Links()
{
    static GoodsLinks links;
    return links;
}
