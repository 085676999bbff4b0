#pragma once
// Lays out the reference shop: ten years of a consignment shop ending on a fixed day, every
// figure drawn from one seed. The stock of a good never goes below zero (what leaves was
// received before), sales older than a month are mostly paid out, recent ones are not.

#include "tools/demodata/ShopPlan.h"

#include <QDate>

namespace demodata {

struct PlanOptions
{
    quint64 seed = 1;
    double scale = 1.0;
    QDate lastDay = QDate(2026, 12, 20);
    int years = 10;
    int unpaidDays = 30;
};

class ShopPlanner
{
public:
    static ShopPlan plan(const PlanOptions &options);
};

} // namespace demodata
