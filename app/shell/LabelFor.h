#pragma once
// The caption of a dialog's control: a label whose accelerator ("&Цена:") moves the focus to
// the control.

class QLabel;
class QString;
class QWidget;

QLabel *LabelFor(const QString &text, QWidget *buddy, QWidget *parent);
