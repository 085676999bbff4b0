#pragma once
// What the reference shop takes in: kinds of goods with their names, unit, price range,
// producers and department, and the dictionaries (units, producers, departments) they use.

#include "tools/demodata/Random.h"

#include <QString>
#include <QStringList>

namespace demodata {

// One good as drawn from the catalogue, before the shop's own numbers are given to it.
struct CatalogGood
{
    QString name;
    int measure = 0;   // index into GoodCatalog::measures()
    int producer = -1; // index into GoodCatalog::producers(), -1 none
    int depart = 0;    // index into GoodCatalog::departs()
    double price = 0;  // the price it comes in with
    double quantity = 1;
    bool fractional = false; // sold by the metre or kilogram, in halves
};

class GoodCatalog
{
public:
    // The units; the first one ("шт.") is the new shop's own.
    static const QStringList &measures();
    static const QStringList &producers();
    // The departments; the first one ("Торговый зал") is the new shop's own.
    static const QStringList &departs();

    // A good handed in by a private person or (bulk) by a firm.
    static CatalogGood draw(Random &random, bool firm);

    // A price as a shop writes it: 10, 15, 20 ... 990, 1 050, 1 100 ... 12 300.
    static double roundPrice(double price);
};

} // namespace demodata
