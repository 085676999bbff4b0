#pragma once
// A data-aware push button fixed to clearing its field (kind tbaNULL): 21 by 21 pixels, a
// picture and no caption.

#include "ui/TDBrBitBtn.h"

class TDBNULLButton : public TDBrBitBtn
{
    Q_OBJECT

public:
    explicit TDBNULLButton(QWidget *parent = nullptr);

    QSize sizeHint() const override { return QSize(21, 21); }
};
