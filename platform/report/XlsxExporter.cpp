/*
 * Lays the report out as a grid and writes its cells to one worksheet as numbers, dates or plain
 * text. A typed value is written only while the cell's text equals the item's own resolved text;
 * otherwise the text goes in as it stands. The book is built in a scratch folder and moved to the
 * requested path once it has closed without error, so a failure while writing leaves an existing
 * file there untouched.
 */
#include "platform/report/XlsxExporter.h"

#include "platform/report/CellGrid.h"
#include "platform/report/PreparedReport.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <xlsxwriter.h>

namespace report {

namespace {

// The workbook is closed (and freed) on every way out.
struct Workbook
{
    lxw_workbook *book;
    explicit Workbook(const QByteArray &path) : book(workbook_new(path.constData())) {}
    ~Workbook()
    {
        if (book)
            workbook_close(book);
    }
    // Closing is what writes the file, so its error must be read here; the destructor would drop
    // it. The pointer is cleared because workbook_close also frees the book, and the destructor
    // must not close it twice.
    lxw_error close()
    {
        const lxw_error e = workbook_close(book);
        book = nullptr;
        return e;
    }
};

QByteArray moneyFormat()
{
    // The currency's symbol after the number, as the Russian locale writes it.
    const QString symbol = QLocale().currencySymbol(QLocale::CurrencySymbol);
    if (symbol.isEmpty())
        return "#,##0.00";
    return (QStringLiteral("#,##0.00\\ \"%1\"").arg(symbol)).toUtf8();
}

} // namespace

void XlsxExporter::write(const PreparedReport &report, const QString &path) const
{
    const CellGrid grid(report);
    // libxlsxwriter writes the file itself: into a temporary folder beside it, then moved over.
    const QFileInfo target(path);
    // Lying beside the target keeps the final rename on one file system. The folder removes itself
    // on every way out.
    QTemporaryDir scratch(target.absolutePath() + QStringLiteral("/.xlsx-XXXXXX"));
    if (!scratch.isValid())
        cannotWrite(path, scratch.errorString());
    const QString temporary = scratch.filePath(QStringLiteral("book.xlsx"));
    {
        Workbook book(QFile::encodeName(temporary));
        if (!book.book)
            cannotWrite(path, QStringLiteral("не удалось создать книгу"));
        // Excel allows 31 characters in a sheet name and none of those listed below. Each is
        // replaced by one space, so the length still holds.
        QString sheetName = report.title().left(31);
        static const QString forbidden = QStringLiteral("[]:*?/\\");
        for (QChar &c : sheetName)
            if (forbidden.contains(c))
                c = QLatin1Char(' ');
        if (sheetName.trimmed().isEmpty())
            sheetName = QStringLiteral("Отчет");
        lxw_worksheet *sheet = workbook_add_worksheet(book.book, sheetName.toUtf8().constData());
        // With a null name the library picks its own default, for a title it refuses.
        if (!sheet)
            sheet = workbook_add_worksheet(book.book, nullptr);
        lxw_format *money = workbook_add_format(book.book);
        format_set_num_format(money, moneyFormat().constData());
        lxw_format *date = workbook_add_format(book.book);
        format_set_num_format(date, "dd.mm.yyyy");

        // The library takes widths in characters, counted here as 2 mm each: a 50 mm column
        // becomes 25.
        for (int c = 0; c < grid.columnCount(); ++c)
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), grid.columnWidthMm(c) / 2.0,
                                 nullptr);
        lxw_row_t r = 0;
        for (const CellGrid::Row &row : grid.rows()) {
            for (const CellGrid::Cell &cell : row.cells) {
                const TextItem &t = *cell.item;
                const lxw_col_t c = lxw_col_t(cell.column);
                const QVariant value = t.value();
                const bool typed = value.isValid() && !value.isNull() &&
                                   cell.text == t.resolvedText(report.pageCount());
                if (typed && (t.cellKind == CellKind::Number || t.cellKind == CellKind::Money)) {
                    // A value that does not convert falls through to the text below.
                    bool ok = false;
                    const double v = value.toDouble(&ok);
                    if (ok) {
                        worksheet_write_number(sheet, r, c, v,
                                               t.cellKind == CellKind::Money ? money : nullptr);
                        continue;
                    }
                }
                if (typed && t.cellKind == CellKind::Date) {
                    const QDate d = value.toDate();
                    if (d.isValid()) {
                        lxw_datetime when{d.year(), d.month(), d.day(), 0, 0, 0};
                        worksheet_write_datetime(sheet, r, c, &when, date);
                        continue;
                    }
                }
                worksheet_write_string(sheet, r, c, cell.text.toUtf8().constData(), nullptr);
            }
            ++r;
        }
        const lxw_error e = book.close();
        if (e != LXW_NO_ERROR)
            cannotWrite(path, QString::fromUtf8(lxw_strerror(e)));
    }
    // QFile::rename does not overwrite, so an existing file has to go first.
    QFile::remove(path);
    if (!QFile::rename(temporary, path))
        cannotWrite(path, QStringLiteral("не удалось переместить файл на место"));
}

} // namespace report
