/*
 * Runs the zint library on one piece of data and turns its bitmap row into alternating bar and
 * space widths. Errors come back in the Result, with the runs left empty.
 */
#include "platform/barcode/ZintEncoder.h"

#include <memory>
#include <zint.h>

namespace barcode {

namespace {

// The symbol is allocated by zint and must be released by zint, on the early returns too.
struct SymbolDeleter
{
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};

bool moduleIsSet(const zint_symbol &s, int row, int column)
{
    // Eight modules share a byte, lowest bit first: column 10 is bit 2 of byte 1.
    return (s.encoded_data[row][column / 8] >> (column % 8)) & 1;
}

} // namespace

ZintEncoder::Result ZintEncoder::encode(int zintSymbology, const QByteArray &data, int option2)
{
    Result result;
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol) {
        result.error = ZINT_ERROR_MEMORY;
        result.errorText = QStringLiteral("zint: out of memory");
        return result;
    }
    symbol->symbology = zintSymbology;
    // DATA_MODE takes the bytes as they are, without UTF-8 decoding.
    symbol->input_mode = DATA_MODE;
    symbol->option_2 = option2;
    const int rc = ZBarcode_Encode(
        symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()));
    // Codes below ZINT_ERROR are warnings; the symbol exists and is used.
    if (rc >= ZINT_ERROR) {
        result.error = rc;
        result.errorText = QString::fromUtf8(symbol->errtxt);
        result.tooLong = rc == ZINT_ERROR_TOO_LONG;
        return result;
    }
    result.text = QString::fromUtf8(reinterpret_cast<const char *>(symbol->text));
    // Linear symbols have one row (EAN and UPC without add-on or composite parts too).
    if (symbol->rows < 1 || symbol->width < 1) {
        result.error = ZINT_ERROR_ENCODING_PROBLEM;
        result.errorText = QStringLiteral("zint: empty symbol");
        return result;
    }
    bool bar = true;
    int run = 0;
    // A run grows while the colour holds and is stored when it changes: modules 1101 give 2, 1, 1.
    for (int column = 0; column < symbol->width; ++column) {
        if (moduleIsSet(*symbol, 0, column) == bar) {
            ++run;
            continue;
        }
        if (run > 0 || !bar)
            result.runs.append(run);
        bar = !bar;
        run = 1;
    }
    // Codabar's row ends on the gap between characters, which is no part of the symbol.
    if (bar)
        result.runs.append(run);
    return result;
}

} // namespace barcode
