#pragma once
// The working date of the program and the filter texts of the working day that the movement
// and price journals show by default; one set for the whole run.

#include <QDate>
#include <QString>

// The working (operation) date, a day without time; invalid until the first connection.
extern QDate WorkDate;
// "OPDATE='<WorkDate>'" and "SETDATE='<WorkDate>'", the date in the short form dd.MM.yyyy
// that the journal filter language reads.
extern QString MovingDateFilter;
extern QString PriceDateFilter;

// The date in the program's short date form (dd.MM.yyyy); empty for an invalid date.
QString ShortDateText(const QDate &date);
// Builds MovingDateFilter and PriceDateFilter from WorkDate.
void BuildDateFilters();
