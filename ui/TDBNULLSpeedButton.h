#pragma once
// A small flat data-aware picture button fixed to clearing its field (kind tbaNULL), placed
// beside a lookup or list control whose Delete key it watches.

#include "ui/TDBrSpeedButton.h"

class TDBNULLSpeedButton : public TDBrSpeedButton
{
    Q_OBJECT

public:
    explicit TDBNULLSpeedButton(QWidget *parent = nullptr);
};
