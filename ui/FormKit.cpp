/*
 * Builds ready-configured widgets so that the dialogs look and behave alike. Each New function
 * creates one widget, sets its fixed properties and returns it for the caller to place; a given
 * parent owns it, as usual in Qt. AddNumberRow then puts such pieces into one grid row and makes
 * the caption itself.
 */
#include "ui/FormKit.h"

#include "platform/controls/DBText.h"
#include "platform/controls/FigureWidth.h"
#include "platform/controls/NumberEdit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

// The name is read as Latin-1 and becomes the object name, by which findChild can reach the edit.
ctl::NumberEdit *NewNumberEdit(const char *name, QWidget *parent, int maximumWidth)
{
    auto *edit = new ctl::NumberEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setDecimals(0);
    edit->setDisplayFormat(QStringLiteral("#"));
    edit->setMaximumWidth(maximumWidth);
    return edit;
}

QLabel *NewValueText(const char *name, QWidget *parent, Qt::Alignment alignment, int minimumWidth)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Names come from data, so text such as "<b>" must appear as typed.
    label->setTextFormat(Qt::PlainText);
    // Vertical centring is added here, so callers pass only the horizontal part.
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(minimumWidth);
    // The figures at the right (stock, sums) are shown whole up to 999 999 999,99 ₽, and so
    // keep the dialog's width whatever they show.
    if (alignment & Qt::AlignRight)
        ctl::FitFigure(label);
    return label;
}

ctl::DBText *NewFieldText(const QString &name, ds::DataSource *source, const QString &field,
                          QWidget *parent)
{
    auto *text = new ctl::DBText(parent);
    text->setObjectName(name);
    text->setDataSource(source);
    text->setDataField(field);
    text->setFrameShape(QFrame::StyledPanel);
    text->setFrameShadow(QFrame::Sunken);
    return text;
}

QLabel *NewHeading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    // Keeps the bar at least 20 pixels high, even with an empty text.
    label->setMinimumHeight(20);
    return label;
}

QPushButton *NewFindButton(QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("..."), parent);
    button->setObjectName(QStringLiteral("FindButton"));
    button->setToolTip(QStringLiteral("Поиск товара"));
    // Push buttons in a QDialog are auto-default unless this is switched off.
    button->setAutoDefault(false);
    button->setMaximumWidth(30);
    return button;
}

void AddNumberRow(QGridLayout *grid, int row, const QString &caption, ctl::NumberEdit *edit,
                  QWidget *text, QWidget *find)
{
    // The caption takes its parent from the edit, so the edit must not be null.
    auto *label = new QLabel(caption, edit->parentWidget());
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    // The text starts in column 2 and spans three columns, or two when column 4 is needed for the
    // find button.
    grid->addWidget(text, row, 2, 1, find ? 2 : 3);
    if (find)
        grid->addWidget(find, row, 4);
}
